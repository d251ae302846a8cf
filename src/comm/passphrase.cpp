#include "comm/passphrase.h"

#include <wx/config.h>

namespace SPF {
namespace {

// The factory pass phrase of the drives, kept in this one place.
const wchar_t* const kDefaultPassPhrase = L"QUINTA";

}  // namespace

wxString GetConfiguredPassPhrase() {
    wxString phrase = kDefaultPassPhrase;
    // Only an existing configuration is read: creating one here would
    // leave a configuration object behind that the shell did not set up.
    if (wxConfigBase* config = wxConfigBase::Get(false))
        config->Read(kPassPhraseKey, &phrase, kDefaultPassPhrase);
    return phrase;
}

}  // namespace SPF
