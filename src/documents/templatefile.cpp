#include "documents/templatefile.h"

#include "files/guiservices.h"
#include "files/libtexts.h"
#include "texts/apptexts.h"

#include <wx/convauto.h>
#include <wx/filename.h>

#include <limits>

namespace templatefile {

bool Open(wxWindow* parent, const wxString& path, mvx::CsvTextFile& csv) {
    if (!wxFileName::FileExists(path)) {
        mvx::ShowError(parent, mvx::libtext::LangErrorFileNotFound.GetText(path));
        return false;
    }
    if (!csv.Open(path, wxConvAuto())) {
        mvx::ShowError(parent, apptext::ErrorE1003.GetText(path));
        return false;
    }
    wxArrayString header;
    if (!csv.Eof())
        csv.ReadRecord(header);
    return true;
}

wxString LineText(size_t line) { return wxString::Format(L"%zu", line); }

void ShowErrors(wxWindow* parent, const wxString& path, const wxArrayString& errors) {
    if (!errors.empty())
        mvx::ShowError(parent, mvx::libtext::LangErrorFile.GetText(path), &errors);
}

bool ParseNonNegative(const wxString& text, int32_t& value) {
    long number = 0;
    if (!text.ToLong(&number, 10) || number < 0 || number > std::numeric_limits<int32_t>::max())
        return false;
    value = static_cast<int32_t>(number);
    return true;
}

}  // namespace templatefile
