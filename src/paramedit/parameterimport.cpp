// The administration frames' import of a configuration list: one entry of
// the frame's group per data row of a ";" separated file.

#include "paramedit/parameterframe.h"

#include "comm/driveids.h"
#include "core/numberparse.h"
#include "core/stringtools.h"
#include "core/value.h"
#include "documents/inverterdocument.h"
#include "files/filedialogwildcard.h"
#include "files/filehelpers.h"
#include "files/guiservices.h"
#include "files/mvxcsvstring.h"
#include "gui/windowhelpers.h"
#include "platform/textencoding.h"
#include "texts/apptexts.h"
#include "texts/defaultcase.h"

#include <wx/filedlg.h>
#include <wx/filename.h>

#include <algorithm>
#include <array>

namespace {

mvx::ResText ParaCsvFilter(L"ParameterFrame", L"fileparacsv.filter", L"Paraconfig files");
mvx::ResText MmiCsvFilter(L"ParameterFrame", L"fileMMIcsv.filter", L"HMI config files");
mvx::ResText ImportParaTitle(L"ParameterFrame", L"importParaconfigFile", L"Select Paraconfig file");
mvx::ResText ImportMmiTitle(L"ParameterFrame", L"importMMIFile", L"Select HMI config file");

// A record with fewer fields is a title, a comment or an empty line.
constexpr size_t kRecordFields = 14;
constexpr uint64_t kLastIndex = 0xFFFF;

// Columns 1 to 13 of a data record.
constexpr std::array<const wchar_t*, 13> kParaColumns = {
    L"group", L"pwl_rd",   L"pwl_wr",   L"ucsel",   L"status", L"group_index", L"def_name",
    L"usr_name", L"unit", L"limit_lo", L"limit_hi", L"value_2", L"value"};
constexpr std::array<const wchar_t*, 13> kMmiColumns = {
    L"group",    L"pwl_rd", L"pwl_wr",       L"ucsel",        L"status",        L"group_index", L"def_name",
    L"usr_name", L"unit",   L"mmi_limit_lo", L"mmi_limit_hi", L"mmi_value_def", L"mmi_value"};
// From this column on an HMI list holds numbers.
constexpr size_t kFirstMmiNumberColumn = 10;

// Windows-1252 at 0x80..0x9F; the five unassigned bytes keep their code.
constexpr std::array<wchar_t, 32> kCp1252High = {
    0x20AC, 0x0081, 0x201A, 0x0192, 0x201E, 0x2026, 0x2020, 0x2021, 0x02C6, 0x2030, 0x0160,
    0x2039, 0x0152, 0x008D, 0x017D, 0x008F, 0x0090, 0x2018, 0x2019, 0x201C, 0x201D, 0x2022,
    0x2013, 0x2014, 0x02DC, 0x2122, 0x0161, 0x203A, 0x0153, 0x009D, 0x017E, 0x0178};

wxString TrimRight(wxString text) { return text.Trim(true); }

}  // namespace

// The lists come from spreadsheets saved on Windows, in its Western code
// page or, by newer tools, in UTF-8. A list is read as UTF-8 when it starts
// with the UTF-8 byte-order mark or is valid UTF-8 throughout, and as
// Windows-1252 otherwise: a code-page text with accented letters is almost
// never valid UTF-8, while plain ASCII reads the same either way.
wxString DecodeConfigListText(const std::string& bytes) {
    if (mvx::HasUtf8Bom(bytes.data(), bytes.size()))
        return wxString::FromUTF8(bytes.data() + 3, bytes.size() - 3);
    if (bytes.empty())
        return wxString();
    if (textenc::IsStrictUtf8(bytes))
        return textenc::FromUtf8(bytes);
    std::wstring text;
    text.reserve(bytes.size());
    for (unsigned char c : bytes)
        text.push_back(c >= 0x80 && c < 0xA0 ? kCp1252High[c - 0x80] : static_cast<wchar_t>(c));
    return wxString(text);
}

int32_t ParameterFrame::GetImportGroup(int32_t kind) {
    switch (kind) {
    case ParAdmin: return static_cast<int32_t>(SPF::Group::kParameter);
    case MMIAdmin: return static_cast<int32_t>(SPF::Group::kMmi);
    case ParValue:
    case ParSelect: return 0;
    default: break;
    }
    ShowDefaultCaseError(kind, __FILE__, __LINE__);
    return 0;
}

void AppendImportError(wxString& errors, const wxString& indexText, uint32_t line, uint32_t column,
                       int32_t resultCode) {
    if (resultCode == 0)
        return;
    if (!errors.empty())
        errors += L"\n";
    wxString reason;
    InverterDocument::GetParameterErrorText(reason, resultCode, wxString());
    errors += apptext::ErrorE604.GetText(wxString::Format("%u", line), wxString::Format("%u", column), indexText,
                                        reason);
}

void ParameterFrame::OnImport(wxCommandEvent&) {
    FileDialogWildcard filter;
    const bool para = m_kind == ParAdmin;
    filter.Add((para ? ParaCsvFilter : MmiCsvFilter).GetText(), L"csv", 0);
    wxString folder;
    mvx::ReadWindowSetting(this, L"ImportPath", &folder);
    wxFileDialog dialog(this, (para ? ImportParaTitle : ImportMmiTitle).GetText(), folder, wxString(),
                        filter.GetText(), wxFD_OPEN | wxFD_FILE_MUST_EXIST, wxDefaultPosition, wxDefaultSize,
                        L"filedlg");
    if (dialog.ShowModal() != wxID_OK)
        return;
    mvx::WriteWindowSetting(this, L"ImportPath", dialog.GetDirectory());
    ImportFile(dialog.GetPath());
    RefreshGroupChoices();
}

void ParameterFrame::ImportFile(const wxString& path) {
    const int32_t group = GetImportGroup(m_kind);
    InverterDocument* document = GetInverterDocument();
    if (!document || group == 0)
        return;
    std::string bytes;
    if (!wxFileName::FileExists(path) || !mvx::ReadFileBytes(path, bytes)) {
        mvx::ShowError(this, apptext::ErrorE1003.GetText(path));
        return;
    }
    const std::vector<wxString> lines = mvx::SplitLines(DecodeConfigListText(bytes));
    if (lines.empty()) {
        mvx::ShowError(this, apptext::ErrorE603.GetText(path));
        return;
    }
    const bool mmi = group == static_cast<int32_t>(SPF::Group::kMmi);
    const auto& names = mmi ? kMmiColumns : kParaColumns;
    const wxString quote = mvx::DefaultCsvQuote();
    bool searching = true;
    wxString errors;
    auto appendIndexError = [&errors](const wxString& indexText, uint32_t line) {
        if (!errors.empty())
            errors += L"\n";
        errors += apptext::ErrorE602.GetText(indexText, wxString::Format("%u", line));
    };
    for (size_t i = 0; i < lines.size(); ++i) {
        const auto line = static_cast<uint32_t>(i + 1);
        wxArrayString fields;
        mvx::CsvString::Split(lines[i], fields, L";", quote);
        if (fields.size() < kRecordFields)
            continue;
        const wxString first = TrimRight(fields[0]);
        if (searching) {
            if (line == 1 && !first.StartsWith(L"PLK")) {
                mvx::ShowError(this, apptext::ErrorE601.GetText(path));
                return;
            }
            if (first != L"0")
                continue;
            searching = false;
        }
        if (first.empty())
            continue;
        // Decimal digits only: a row whose index reads as another number
        // ("0x10", "10H") would create an entry the list does not name.
        const bool digits = std::all_of(first.begin(), first.end(), [](wxUniChar c) { return c >= '0' && c <= '9'; });
        const mv::UInt64ParseResult index = mv::ParseUInt64(first.ToStdWstring(), 10, 0);
        // The drive numbers its parameters from 1: an entry 0 would stand
        // beside the first one under its number and fail every read. MMI
        // entries count from 0.
        if (!digits || index.error || !index.atEnd || index.value > kLastIndex || (!mmi && index.value == 0)) {
            appendIndexError(first, line);
            continue;
        }
        const uint32_t id =
            document->AddTemplateParameter(static_cast<uint32_t>(group), static_cast<uint32_t>(index.value), true);
        if (id == 0) {
            appendIndexError(first, line);
            continue;
        }
        for (size_t c = 0; c < names.size(); ++c) {
            const wxString& field = fields[c + 1];
            const mv::Value value = mmi && c + 1 >= kFirstMmiNumberColumn ? mv::Value(mv::ParseLong(field))
                                                                          : mv::Value(field);
            const int32_t code = document->SetParameterProperty(id, names[c], value, false, nullptr, 0);
            AppendImportError(errors, first, line, static_cast<uint32_t>(c + 1), code);
        }
    }
    if (searching) {
        mvx::ShowError(this, apptext::ErrorE603.GetText(path));
        return;
    }
    if (!errors.empty())
        mvx::ShowError(this, errors);
    RefreshGrid();
}
