/*
 * Keeps one XML document in memory as a node tree and moves it in and out of the container as
 * UTF-16 text. Load has the base class read the text and then parses it into root; Save hands the
 * base class a writer that serialises root.
 */
#include "files/encodedxmlfile.h"

#include "files/encodedfiletexts.h"

mvxEncodedXMLFile::mvxEncodedXMLFile(const mvxEncodedFile& descriptor) : mvxEncodedFile(descriptor) { New(); }

// The constructor runs this too, so root has its typed element before the first Load or Save.
void mvxEncodedXMLFile::New() {
    xmlkit::XmlNode top = xmlkit::XmlNode::CreateTop(GetRootName());
    top.AddAttribute(wxS("type"), GetTypeValue());
    root = top;
}

mvxEncodedFile::Result mvxEncodedXMLFile::Load(const wxString& fileName) {
    std::string utf16;
    const Result r = ReadUtf16(fileName, *this, utf16);
    if (!r.IsOk()) {
        New();
        return r;
    }
    xmlkit::XmlResults results;
    root = xmlkit::XmlNode::ParseUtf16LE(utf16.data(), utf16.size(), GetRootName(), &results);
    if (results.error != xmlkit::XmlErrorNone) {
        // The position is written only on this path, so it describes the last failed parse and
        // means something only after an XmlDecodeFailure result. The reader's error number travels
        // in the result's extra field, from where GetErrorText puts it into the message.
        parseErrorLine = results.line;
        parseErrorColumn = results.column;
        return Result{XmlDecodeFailure, uint32_t(results.error)};
    }
    return MakeResult(Ok);
}

mvxEncodedFile::Result mvxEncodedXMLFile::Save(const wxString& fileName) {
    // Streamed into the archive: the whole text is never held at once.
    return WriteUtf16(fileName, *this, [this](const ByteSink& sink) { root.WriteUtf16LE(true, sink); });
}

wxString mvxEncodedXMLFile::GetErrorText(const wxString& fileName, int32_t code, uint32_t extra) {
    if (code == XmlDecodeFailure)
        return encodedtexts::XmlMessage(extra, fileName);
    return mvxEncodedFile::GetErrorText(fileName, code, extra);
}
