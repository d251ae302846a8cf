// The side bar's value log: a CSV file (UTF-16LE with byte-order mark, CR LF
// records) with a header row and one row per arrival of the drive's state
// value, which the main frame's refresh reads after the items' values.

#include "documents/commandids.h"
#include "shell/sidebarlog.h"
#include "shell/sidebarpanel.h"

#include "comm/driveids.h"
#include "core/valuetext.h"
#include "documents/inverterdocument.h"
#include "files/filedialogwildcard.h"
#include "files/guiservices.h"
#include "files/libtexts.h"
#include "gui/windowhelpers.h"
#include "shell/controlitem.h"
#include "texts/apptexts.h"

#include <wx/app.h>
#include <wx/button.h>
#include <wx/datetime.h>
#include <wx/filedlg.h>
#include <wx/filename.h>
#include <wx/intl.h>

#include <cmath>

namespace {

// The texts are kept as objects and read through GetText() at each use, never copied at start-up.
mvx::ResText g_openLogFile(L"SideBar", L"openCSVFile", L"Open log file");
mvx::ResText g_timestamp(L"SideBar", L"timestamp", L"Timestamp");
mvx::ResText g_value1(L"SideBar", L"log label value 1", L" (Value 1)");
mvx::ResText g_value2(L"SideBar", L"log label value 2", L" (Value 2)");
mvx::ResText g_logStopped(L"SideBar", L"log stopped", L"The value log to '$1' has stopped.");

// The list lives in a function-local static, so it exists from its first use on. An entry stays in
// it between DetachDocument() of the side bar that goes and ResumeLog() of the one that follows.
std::vector<sidebarlog::RunningLog>& HandedOver() {
    static std::vector<sidebarlog::RunningLog> logs;
    return logs;
}

// Closes what no side bar took; only a document that is still open is
// worth a word: closing it ends its log as the user meant.
void CloseUnclaimedLogs() {
    // The shared list is emptied before any message is shown. A log handed over while a message is
    // up then starts a new list and gets a closing call of its own.
    std::vector<sidebarlog::RunningLog> logs;
    logs.swap(HandedOver());
    for (sidebarlog::RunningLog& log : logs) {
        // The name is read while the file object is still open, as the message below needs it
        // after the close.
        const wxString path = log.file ? log.file->GetFileName() : wxString();
        if (log.file)
            log.file->Close();
        if (log.document)
            mvx::ShowMessage(g_logStopped.GetText(path), nullptr, wxTheApp ? wxTheApp->GetAppDisplayName() : wxString(),
                             mvx::mvxMD_ICON_INFORMATION | mvx::mvxMD_OK);
    }
}
}  // namespace

namespace sidebarlog {
mvx::ResTextButton StartLogLabel(L"start log", L"Start log");
mvx::ResTextButton StopLogLabel(L"stop log", L"Stop log");
}  // namespace sidebarlog

// Returns the id to ask the document for and names the property to read there. Header and rows
// both go through here, so a column's label, unit and values come from the same parameter.
uint32_t ResolveItemValueId(uint32_t itemId, wxString& valueProperty) {
    if (SPF::GroupOf(itemId) == SPF::Group::kParameterAlias) {
        valueProperty = L"value_2";
        return SPF::Value2IdToNativeId(itemId);
    }
    valueProperty = L"value";
    return itemId;
}

namespace sidebarlog {

wxString FormatTimestamp(const wxDateTime& when) {
    // The number category's decimal point is used, so the milliseconds read as a fraction of the
    // second: 14:03:09 and 7 ms give "14:03:09,007" where the locale writes a comma.
    const wxString point = wxLocale::GetInfo(wxLOCALE_DECIMAL_POINT, wxLOCALE_CAT_NUMBER);
    return wxString::Format(L"%s%s%03d", when.Format(L"%x %H:%M:%S"), point, static_cast<int>(when.GetMillisecond()));
}

wxString HeaderField(const InverterDocument& document, uint32_t itemId) {
    wxString property;
    const uint32_t id = ResolveItemValueId(itemId, property);
    wxString field = document.GetParameterString(id, L"label", wxString());
    // The group is tested on the resolved id, so only the property still tells which of the
    // parameter's two values the column holds.
    if (SPF::GroupOf(id) == SPF::Group::kParameter)
        field += property == L"value_2" ? g_value2.GetText() : g_value1.GetText();
    const wxString unit = document.GetDisplayUnit(id, property);
    if (!unit.empty())
        field += L" [" + unit + L"]";
    return field;
}

// Takes the log by value, so the file changes owner here. A log without a file is dropped, as
// there is nothing to go on with.
void HandOver(RunningLog log) {
    if (!log.file)
        return;
    HandedOver().push_back(std::move(log));
    // The new side bar is made before the toolkit idles again.
    if (HandedOver().size() == 1 && wxTheApp)
        wxTheApp->CallAfter(&CloseUnclaimedLogs);
}

bool TakeOver(const InverterDocument* document, RunningLog& log) {
    std::vector<RunningLog>& logs = HandedOver();
    for (auto it = logs.begin(); it != logs.end(); ++it) {
        // A null document matches nothing. Without that test it would match an entry whose
        // document has been destroyed, since its weak reference reads null too.
        if (it->document.get() != document || !document)
            continue;
        log = std::move(*it);
        // Erasing makes the iterator invalid, so the loop is left at once.
        logs.erase(it);
        return true;
    }
    return false;
}

wxString ValueField(const InverterDocument& document, uint32_t itemId) {
    wxString property;
    const uint32_t id = ResolveItemValueId(itemId, property);
    const mv::Value value = document.GetParameterValue(id, property, mv::Value(L""));
    if (value.GetType() == mv::ValueType::TypeDouble) {
        const double number = value.GetDouble(0.0);
        if (std::isnan(number))
            return wxString();
        // No unit text is passed, as HeaderField() has already put the unit into the column's
        // heading.
        return mvx::FormatValueWithUnit(wxString(), document.GetParameterInt(id, L"prec", -1), -1, wxString(),
                                   wxString(), wxString(), number);
    }
    return value.ToString(wxString());
}

}  // namespace sidebarlog

// Decides at the start of a log which items get a column. Only the id matters here; the property
// name is filled in and dropped.
bool SideBarPanel::IsLogged(const ControlItem* item) const {
    InverterDocument* document = GetDocument();
    if (!document || !item->IsKnownType())
        return false;
    wxString property;
    return document->HasParameter(ResolveItemValueId(item->GetAttributes().GetULong("valueid", 0), property));
}

void SideBarPanel::StartLog() {
    if (m_logging || !GetDocument())
        return;
    FileDialogWildcard filter;
    filter.AddExcelCsv();
    filter.AddCsv();
    filter.AddText();
    wxString folder;
    int32_t filterIndex = 0;
    mvx::ReadWindowSetting(this, L"LogPath", &folder);
    mvx::ReadWindowSetting(this, L"LogFilter", &filterIndex);
    wxFileDialog dialog(this, g_openLogFile.GetText(), folder, wxString(), filter.GetText(),
                        wxFD_SAVE | wxFD_OVERWRITE_PROMPT, wxDefaultPosition, wxDefaultSize, L"filedlg");
    dialog.SetFilterIndex(filterIndex);
    if (dialog.ShowModal() != wxID_OK)
        return;
    // Folder and filter are remembered only after OK, so a cancelled dialog leaves the earlier
    // choice. They are kept even when the file then cannot be made.
    mvx::WriteWindowSetting(this, L"LogPath", dialog.GetDirectory());
    mvx::WriteWindowSetting(this, L"LogFilter", static_cast<int32_t>(dialog.GetFilterIndex()));
    StartLogToFile(dialog.GetPath(), dialog.GetFilterIndex());
}

bool SideBarPanel::StartLogToFile(const wxString& path, int filterIndex) {
    InverterDocument* document = GetDocument();
    if (m_logging || !document)
        return false;
    // The file is opened in a local first; when that fails, the panel's own state and its button
    // are unchanged.
    auto file = std::make_unique<mvx::CsvFileSequential>();
    if (!file->Create(path))
        return false;
    m_logFile = std::move(file);
    // The columns are fixed here in the order of the items. While m_logging is set, AddItem() and
    // the context menu refuse, which keeps the rows in step with the header.
    m_logColumns.clear();
    for (const ControlItem* item : m_items)
        if (IsLogged(item))
            m_logColumns.push_back(item->GetAttributes().GetULong("valueid", 0));
    // Set before the header is written: a failed header goes through FailLog() to StopLog(), which
    // clears the flag again. The test below and the return value rely on that.
    m_logging = true;
    SetDropTarget(nullptr);
    SetLogButtonLabel(sidebarlog::StopLogLabel.GetText());
    // Must come before the header, or the first record would not use the separator of the rows.
    // Filter index 0 gives tabs, any other index commas.
    m_logFile->SetSeparator(filterIndex == 0 ? L"\t" : L",");
    WriteLogHeader();
    if (m_logging)
        document->Subscribe(this, ID_SIDE_BAR_NOTIFY, SPF::Id::kStateWord);
    return m_logging;
}

void SideBarPanel::WriteLogHeader() {
    InverterDocument* document = GetDocument();
    // The call stands to the left of "&& ok" in the lines that follow, so each field is still
    // written after one has failed and the failure is handled once, after the record's end.
    bool ok = m_logFile->WriteField(g_timestamp.GetText());
    for (uint32_t column : m_logColumns)
        ok = m_logFile->WriteField(sidebarlog::HeaderField(*document, column)) && ok;
    ok = m_logFile->EndRecord() && ok;
    if (!ok)
        FailLog();
}

// Called for each state value that arrives while logging. With the connection closed no row is
// written, but the log stays on and continues with the next value after it opens.
void SideBarPanel::WriteLogLine() {
    InverterDocument* document = GetDocument();
    if (!document || !m_logging || !document->IsConnectionOpen())
        return;
    bool ok = m_logFile->WriteField(sidebarlog::FormatTimestamp(wxDateTime::UNow()));
    for (uint32_t column : m_logColumns)
        ok = m_logFile->WriteField(sidebarlog::ValueField(*document, column)) && ok;
    ok = m_logFile->EndRecord() && ok;
    if (!ok)
        FailLog();
}

// A full disk or a vanished folder would otherwise fail on every row
// without a word: the user hears of it once, and the log ends.
void SideBarPanel::FailLog() {
    // The path is taken first because StopLog() drops the file. The log is stopped before the
    // message, so a state value arriving while it is up writes no row and raises no second error.
    const wxString path = m_logFile ? m_logFile->GetFileName() : wxString();
    StopLog();
    mvx::ShowError(this, mvx::libtext::ErrorFileWrite.GetText(path));
}

void SideBarPanel::ResumeLog() {
    sidebarlog::RunningLog log;
    // The button is tested first: a side bar without one leaves the log in the list, where
    // CloseUnclaimedLogs() finds it.
    if (!m_logButton || !sidebarlog::TakeOver(GetDocument(), log))
        return;
    m_logFile = std::move(log.file);
    // The columns come from the old side bar and not from the present items, because the file
    // already has its header; none is written again.
    m_logColumns = std::move(log.columns);
    m_logging = true;
    SetDropTarget(nullptr);
    SetLogButtonLabel(sidebarlog::StopLogLabel.GetText());
    // Enabled directly, since EnableLogButton() does nothing while logging and the user needs the
    // button to stop.
    m_logButton->Enable();
    GetDocument()->Subscribe(this, ID_SIDE_BAR_NOTIFY, SPF::Id::kStateWord);
}

void SideBarPanel::StopLog() {
    // Cleared first, as RefreshDataSetItems() below returns at once while it is set. The
    // subscription to the state value stays; OnDocumentNotify() passes over it while no log runs.
    m_logging = false;
    SetLogButtonLabel(sidebarlog::StartLogLabel.GetText());
    if (m_logFile)
        m_logFile->Close();
    m_logFile.reset();
    InstallDropTarget();
    // Catches up on changes of the compared values that were passed over while the log ran.
    RefreshDataSetItems();
}
