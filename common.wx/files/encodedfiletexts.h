#pragma once

// The messages of the document container's result codes.

#include "files/restext.h"

#include <wx/string.h>

#include <cstdint>

namespace encodedtexts {

// Domain "mvxEncodedFile".
extern mvx::ResTextError ErrorZipEntry;
extern mvx::ResTextError ErrorZipSize;
extern mvx::ResTextError ErrorSetBufSize;
// Domain "mvxEncodedXMLFile".
extern mvx::ResTextError ErrorXmlParser;

// The message of a container code with "$1" = the file name; "Internal
// error." for a code without one, the empty text for 0.
wxString Message(int32_t code, const wxString& fileName);
// "E10601 XML decode failure ($1). File = '$2'" with the reader's error
// number as "$1" (decimal, followed by "d").
wxString XmlMessage(uint32_t readerError, const wxString& fileName);
// "System error #$1 - '$2'."
wxString SystemError(const wxString& number, const wxString& systemText);

}  // namespace encodedtexts
