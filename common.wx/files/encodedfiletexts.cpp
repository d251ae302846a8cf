/*
 * Turns the document container's numeric result codes into user-readable messages. Message filters
 * out the codes that need special treatment and leaves the others to the table in MessageOf, which
 * mixes the library's shared file errors with the container's own texts. XML failures go through
 * XmlMessage, because their text takes two parameters instead of one.
 */
#include "files/encodedfiletexts.h"

#include "files/libtexts.h"

namespace encodedtexts {

mvx::ResTextError ErrorZipEntry(L"mvxEncodedFile", L"error.zipentry", L"E10501 Unable to decrypt file '$1'!");
mvx::ResTextError ErrorZipSize(L"mvxEncodedFile", L"error.zipsize", L"E10502 Unable to decrypt file '$1'!");
mvx::ResTextError ErrorSetBufSize(L"mvxEncodedFile", L"error.setbufsize", L"E10503 Unable to decrypt file '$1'!");
mvx::ResTextError ErrorXmlParser(L"mvxEncodedXMLFile", L"XMLParserErr", L"E10601 XML decode failure ($1). File = '$2'");

namespace {

// Returns null for a code outside 1 to 12, which Message turns into the unknown-error text. A new
// container code needs a case here or that text appears for it.
const mvx::ResText* MessageOf(int32_t code) {
    using namespace mvx::libtext;
    switch (code) {
    case 1: return &ErrorFileCreate;
    case 2: return &ErrorFileWrite;
    case 3: return &ErrorFileOpen;
    case 4: return &ErrorFileRead;
    case 5: return &ErrorFileNotFound;
    case 6: return &ErrorFileNotAFile;
    case 7: return &ErrorFileSize;
    case 8: return &ErrorFileType;
    case 9: return &ErrorFileHeader2;
    case 10: return &ErrorZipEntry;
    case 11: return &ErrorZipSize;
    case 12: return &ErrorSetBufSize;
    default: return nullptr;
    }
}

}  // namespace

wxString Message(int32_t code, const wxString& fileName) {
    // Success must leave first: 0 has no case in MessageOf and would otherwise read as an unknown
    // error.
    if (code == 0)
        return wxString();
    // Only the code arrives here, not the reader's error number, so 0 stands in for it.
    if (code == 13)
        return XmlMessage(0, fileName);
    const mvx::ResText* text = MessageOf(code);
    return text ? text->GetText(fileName) : mvx::libtext::ErrorUnknown.GetText();
}

wxString XmlMessage(uint32_t readerError, const wxString& fileName) {
    return ErrorXmlParser.GetText(wxString::Format("%ud", readerError), fileName);
}

wxString SystemError(const wxString& number, const wxString& systemText) {
    return mvx::libtext::ErrorSystem.GetText(number, systemText);
}

}  // namespace encodedtexts
