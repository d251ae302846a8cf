#include "shell/configkey.h"

wxString MakeConfigKeyPart(const wxString& text) {
    wxString key = text;
    key.Replace("/", "_");
    key.Replace("\\", "_");
    return key;
}
