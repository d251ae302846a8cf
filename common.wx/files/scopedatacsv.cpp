/*
 * Writes a scope recording as CSV text, one record per sample, through a sequential CSV table.
 */
#include "files/scopedatacsv.h"

#include "files/csvtable.h"

namespace mvx {

wxString ScopeDataToCsvText(const ScopeData& data, const wxString& fieldSeparator, const wxString& recordSeparator) {
    CsvTableSequential table(fieldSeparator, recordSeparator, DefaultCsvQuote());
    // The loop includes its last index and so cannot express an empty range; without samples no
    // record is written.
    if (data.GetSampleCount() > 0) {
        const uint32_t last = data.GetLastIndex();
        for (uint32_t s = data.GetFirstIndex(); s <= last; ++s) {
            table.AddField(wxString::Format("%f", data.GetSampleTime(s)));
            for (uint32_t c : data.GetValidChannels())
                table.AddField(wxString::Format("%f", data.GetSampleValue(c, s)));
            table.EndRecord();
        }
    }
    return table.GetText();
}

}  // namespace mvx
