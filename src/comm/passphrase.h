#pragma once

// The pass phrase with which connections log in to a drive. It is a
// setting of the configuration, never shown and never logged; without one
// the drive family's factory pass phrase serves.

#include <wx/string.h>

namespace SPF {

// Configuration key of the device pass phrase.
constexpr const wchar_t* kPassPhraseKey = L"/Connection/DevicePassPhrase";

// The configured pass phrase, or the factory default.
wxString GetConfiguredPassPhrase();

}  // namespace SPF
