#include "files/encodedfiletexts.h"

namespace encodedtexts {

namespace {

// One pass, so that a "$2" inside the first argument stays as it is.
wxString Fill(const wxString& pattern, const wxString& a1, const wxString& a2 = wxString()) {
    wxString out;
    for (size_t i = 0; i < pattern.length(); ++i) {
        if (pattern[i] == '$' && i + 1 < pattern.length() && (pattern[i + 1] == '1' || pattern[i + 1] == '2')) {
            out << (pattern[i + 1] == '1' ? a1 : a2);
            ++i;
        } else {
            out << pattern[i];
        }
    }
    return out;
}

const wxChar* Pattern(int32_t code) {
    switch (code) {
    case 1: return wxS("E10202 Unable to create file '$1'!");
    case 2: return wxS("E10205 Unable to write to file '$1'!");
    case 3: return wxS("E10203 Unable to open file '$1'!");
    case 4: return wxS("E10204 Unable to read from file '$1'!");
    case 5: return wxS("E10200 File '$1' not found!");
    case 6: return wxS("E10211 Incorrect file system object. '$1' is not a file!");
    case 7: return wxS("E10207 Invalid size. File = '$1'!");
    case 8: return wxS("E10208 Invalid type. File = '$1'!");
    case 9: return wxS("E10210 Invalid file header. File = '$1'!");
    case 10: return wxS("E10501 Unable to decrypt file '$1'!");
    case 11: return wxS("E10502 Unable to decrypt file '$1'!");
    case 12: return wxS("E10503 Unable to decrypt file '$1'!");
    default: return nullptr;
    }
}

}  // namespace

wxString Message(int32_t code, const wxString& fileName) {
    if (code == 0)
        return wxString();
    if (code == 13)
        return XmlMessage(0, fileName);
    const wxChar* p = Pattern(code);
    return p ? Fill(p, fileName) : wxString(wxS("Internal error."));
}

wxString XmlMessage(uint32_t readerError, const wxString& fileName) {
    return Fill(wxS("E10601 XML decode failure ($1). File = '$2'"), wxString::Format("%ud", readerError), fileName);
}

wxString SystemError(const wxString& number, const wxString& systemText) {
    return Fill(wxS("System error #$1 - '$2'."), number, systemText);
}

}  // namespace encodedtexts
