#include "shell/configkey.h"

wxString MakeConfigKeyPart(const wxString& text) {
    wxString key;
    key.reserve(text.length());
    for (wxUniChar c : text) {
        // A line break would end the entry in the file; other control
        // characters have no business in a key either.
        if (c < 0x20 || c == 0x7F)
            continue;
        key += c == '/' || c == '\\' ? wxUniChar('_') : c;
    }
    return key;
}
