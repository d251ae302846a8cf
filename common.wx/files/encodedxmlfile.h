#pragma once

// One XML document in the document container: the root element of the
// file kind with its type attribute, stored without XML declaration as
// the kit's indented text.

#include "files/encodedfile.h"
#include "platform/xmlnode.h"

#include <cstdint>

class mvxEncodedXMLFile : public mvxEncodedFile {
public:
    explicit mvxEncodedXMLFile(const mvxEncodedFile& descriptor);

    // Replaces the document by an empty one of the file kind.
    void New();
    // On any failure the document is a new empty one of its kind, except
    // for a parse failure, where the root is what the reader delivered.
    Result Load(const wxString& fileName);
    Result Save(const wxString& fileName);

    static wxString GetErrorText(const wxString& fileName, int32_t code, uint32_t extra);
    static wxString GetErrorText(const wxString& fileName, const Result& result) {
        return GetErrorText(fileName, result.code, result.extra);
    }

    xmlkit::XmlNode root;
    int32_t parseErrorLine = 0;
    int32_t parseErrorColumn = 0;
};
