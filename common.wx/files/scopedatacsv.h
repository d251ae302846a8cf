#pragma once

// The CSV export of the scope model. It lives in this library, beside the
// CSV tables it writes with, because the core library that holds the model
// cannot use them.

#include "core/scopedata.h"

#include <wx/string.h>

namespace mvx {

// The recording as CSV: per sample its time and the valid channels'
// values, "%f" each.
wxString ScopeDataToCsvText(const ScopeData& data, const wxString& fieldSeparator, const wxString& recordSeparator);

}  // namespace mvx
