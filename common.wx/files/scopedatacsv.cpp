// The CSV export of the scope model lives here, beside the CSV tables it
// writes with, because the core library below cannot use them.

#include "core/scopedata.h"
#include "files/csvtable.h"

namespace mvx {

wxString ScopeData::ToCsvText(const wxString& fieldSeparator, const wxString& recordSeparator) const {
    CsvTableSequential table(fieldSeparator, recordSeparator, DefaultCsvQuote());
    if (GetSampleCount() > 0) {
        const uint32_t last = GetLastIndex();
        for (uint32_t s = GetFirstIndex(); s <= last; ++s) {
            table.AddField(wxString::Format("%f", GetSampleTime(s)));
            for (uint32_t c : m_valid)
                table.AddField(wxString::Format("%f", GetSampleValue(c, s)));
            table.EndRecord();
        }
    }
    return table.GetText();
}

}  // namespace mvx
