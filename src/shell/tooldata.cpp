/*
 * Describes the program's tools in one constant table and hands out their ids, pictures and texts.
 * A ToolData holds only a row index, found by name on construction, and its getters read the row
 * through RowOf, where an index out of range falls back to the unknown tool in row 0. AddTo
 * combines the getters into a toolbar button. LoadToolBitmap stands apart from the table, so that
 * other windows can load pictures with the same error messages.
 */
#include "shell/tooldata.h"

#include "documents/commandids.h"
#include "documents/shellservices.h"
#include "files/guiservices.h"
#include "files/libtexts.h"
#include "files/restext.h"
#include "texts/apptexts.h"

#include <wx/filefn.h>
#include <wx/image.h>
#include <wx/log.h>
#include <wx/toolbar.h>

namespace {

mvx::ResTextMenu UnknownTool(L"ToolData", L"unknown", L"Unknown");

// The texts are pointers to objects that must outlive the table. A null label marks a row without
// texts: GetLabel then gives a blank and both helps are empty. The table's length is fixed by
// kRowCount, so a row added or removed needs that constant changed too; too few rows would leave
// null pointers at the end.
struct Row {
    const wchar_t* name;
    int id;
    const wchar_t* bitmap;
    const mvx::ResText* label;
    const mvx::ResText* shortHelp;
    const mvx::ResText* longHelp;
};

using namespace apptext;
using namespace mvx::libtext;

// Rows 12 to 15 share the command and the picture of "read" and "write"
// and differ in their help only; the parameter editor uses them.
const Row kRows[ToolData::kRowCount] = {
    {L"", 0, L"", &UnknownTool, &UnknownTool, &UnknownTool},
    {L"dummy", wxID_ANY, L"resources/transparent.png", nullptr, nullptr, nullptr},
    {L"open", wxID_OPEN, L"resources/open.png", &MenuToolOpen, &HelpToolOpen, &HelpFileOpen},
    {L"save", wxID_SAVE, L"resources/save.png", &MenuToolSave, &HelpToolSave, &HelpFileSave},
    {L"connect", ID_CONNECT, L"resources/connect.png", &MenuToolConnect, &MenuHelpToolConnect, &MenuHelpDeviceConnect},
    {L"disconnect", ID_DISCONNECT_TOOL, L"resources/disconnect.png", &MenuToolDisconnect, &MenuHelpToolDisconnect,
     &MenuHelpDeviceDisconnect},
    {L"import", ID_IMPORT_TOOL, L"resources/import.png", &MenuToolImport, &MenuHelpToolImport, &MenuHelpFileImport},
    {L"export", ID_EXPORT, L"resources/export.png", &MenuToolExport, &MenuHelpToolExport, &MenuHelpFileExport},
    {L"download", ID_DOWNLOAD_DATA, L"resources/download.png", &MenuToolDownload, &MenuHelpToolDownload,
     &MenuHelpDeviceDownload},
    {L"fdownload", ID_FILE_DOWNLOAD, L"resources/fdownload.png", &MenuToolDownloadFile, &MenuHelpToolDownloadFile,
     &MenuHelpDeviceDownloadFile},
    {L"read", ID_READ_FROM_DEVICE, L"resources/read.png", &MenuToolRead, &MenuHelpToolRead, &MenuHelpDeviceRead},
    {L"write", ID_WRITE_TO_DEVICE, L"resources/write.png", &MenuToolWrite, &MenuHelpToolWrite, &MenuHelpDeviceWrite},
    {L"readPAR", ID_READ_FROM_DEVICE, L"resources/read.png", &MenuToolRead, &MenuHelpToolReadParameter,
     &MenuHelpDeviceReadParameter},
    {L"writePAR", ID_WRITE_TO_DEVICE, L"resources/write.png", &MenuToolWrite, &MenuHelpToolWriteParameter,
     &MenuHelpDeviceWriteParameter},
    {L"readMMI", ID_READ_FROM_DEVICE, L"resources/read.png", &MenuToolRead, &MenuHelpToolReadMMI,
     &MenuHelpDeviceReadMMI},
    {L"writeMMI", ID_WRITE_TO_DEVICE, L"resources/write.png", &MenuToolWrite, &MenuHelpToolWriteMMI,
     &MenuHelpDeviceWriteMMI},
    {L"help", wxID_HELP, L"resources/help.png", &MenuToolHelp, &HelpToolHelp, &HelpHelpHelp},
    {L"para", ID_SHOW_PARAMETERS, L"resources/parameter.png", &MenuToolParameter, &MenuHelpToolParameter,
     &MenuHelpTasksParameter},
    {L"actval", ID_SHOW_ACTUAL_VALUES, L"resources/actualvalues.png", &MenuToolActualValues, &MenuHelpToolActualValues,
     &MenuHelpTasksActualValues},
    {L"error", ID_SHOW_ERROR_STATE, L"resources/error.png", &MenuToolErrorState, &MenuHelpToolErrorState,
     &MenuHelpTasksErrorState},
    {L"control", ID_SHOW_CONTROL, L"resources/control.png", &MenuToolControl, &MenuHelpToolControl,
     &MenuHelpTasksControl},
    {L"oscilloscope", ID_SHOW_OSCILLOSCOPE, L"resources/oscilloscope.png", &MenuToolOscilloscope,
     &MenuHelpToolOscilloscope, &MenuHelpTasksOscilloscope},
    {L"custom1", ID_CUSTOM_TOOL1, L"resources/custom1.png", &MenuToolCustom1, &MenuHelpToolCustom1, &MenuHelpCustom1},
    {L"custom2", ID_CUSTOM_TOOL2, L"resources/custom2.png", &MenuToolCustom2, &MenuHelpToolCustom2, &MenuHelpCustom2},
    {L"custom3", ID_CUSTOM_TOOL3, L"resources/custom3.png", &MenuToolCustom3, &MenuHelpToolCustom3, &MenuHelpCustom3},
    {L"custom4", ID_CUSTOM_TOOL4, L"resources/custom4.png", &MenuToolCustom4, &MenuHelpToolCustom4, &MenuHelpCustom4},
    {L"developer", ID_SHOW_DEVELOPER, L"resources/developer.png", &MenuToolDeveloper, &MenuHelpToolDeveloper,
     &MenuHelpTasksDeveloper},
    {L"deviceutilization", ID_SHOW_DEVICE_UTILIZATION, L"resources/deviceutilization.png", &MenuToolDeviceutilization,
     &MenuHelpToolDeviceutilization, &MenuHelpTasksDeviceutilization},
    {L"multipump", ID_SHOW_MULTI_PUMP, L"resources/multipump.png", &MenuToolMultipump, &MenuHelpToolMultipump,
     &MenuHelpTasksMultipump},
};

// Makes any index usable: -1 or kRowCount gives row 0, so the getters need no range check of their
// own.
const Row& RowOf(int32_t index) { return kRows[index >= 0 && index < ToolData::kRowCount ? index : 0]; }

}  // namespace

// Returns an invalid bitmap on failure, so callers test IsOk. reportMissing silences only the
// absent file; a file that exists but cannot be read is reported either way.
wxBitmap LoadToolBitmap(const wxString& path, const wxString& name, const wxString& label, wxWindow* parent,
                        bool reportMissing) {
    if (!wxFileExists(path)) {
        if (reportMissing)
            mvx::ShowError(parent, apptext::ErrorE1101.GetText(name, label, path));
        return wxBitmap();
    }
    wxImage image;
    {
        // A damaged file is reported by our own message, not the toolkit's.
        wxLogNull quiet;
        // The format is detected from the content, which works only for formats whose wxImage
        // handler has been registered.
        image.LoadFile(path, wxBITMAP_TYPE_ANY);
    }
    // The log guard has gone out of scope here, so only the loading was silenced. The image's own
    // state tells of failure, in place of LoadFile's result.
    if (!image.IsOk()) {
        mvx::ShowError(parent, apptext::ErrorE1102.GetText(name, label, path));
        return wxBitmap();
    }
    return wxBitmap(image);
}

// Matches the whole name, case included, and the first match wins: "save" gives index 3. The name
// is the key because ids repeat, as with "read" and "readPAR". The search skips row 0, and a name
// not found leaves m_index at its initial value.
ToolData::ToolData(const wxString& name) {
    for (int32_t i = 1; i < kRowCount; ++i) {
        if (name == kRows[i].name) {
            m_index = i;
            return;
        }
    }
}

wxString ToolData::GetName() const { return RowOf(m_index).name; }

int ToolData::GetId() const { return RowOf(m_index).id; }

// The table holds paths relative to the program's folder, which are completed here on each call.
wxString ToolData::GetBitmapFileName() const { return GetProgramFilePath(RowOf(m_index).bitmap); }

// Reads the file anew on each call, as nothing is cached. The unknown tool is turned away first,
// since its row has no picture and would only raise an error message.
wxBitmap ToolData::GetBitmap() const {
    if (!IsKnown())
        return wxBitmap();
    return LoadToolBitmap(GetBitmapFileName(), GetName(), GetLabel(), nullptr);
}

// Loads the whole picture to measure it, so a failure can show the same message as GetBitmap; the
// size is then 0 by 0.
wxSize ToolData::GetBitmapSize() const {
    const wxBitmap bitmap = GetBitmap();
    return bitmap.IsOk() ? bitmap.GetSize() : wxSize(0, 0);
}

// A row without a label, such as "dummy", gives a single space instead of an empty string.
wxString ToolData::GetLabel() const {
    const Row& row = RowOf(m_index);
    return row.label ? row.label->GetText() : wxString(" ");
}

// The label is checked too, so a row without one has no help even if a help text were set.
wxString ToolData::GetShortHelp() const {
    const Row& row = RowOf(m_index);
    return row.label && row.shortHelp ? row.shortHelp->GetText() : wxString();
}

wxString ToolData::GetLongHelp() const {
    const Row& row = RowOf(m_index);
    return row.label && row.longHelp ? row.longHelp->GetText() : wxString();
}

// Returns null and leaves the toolbar unchanged for a null toolbar, an unknown tool or a picture
// that fails to load. The toolbar owns the returned tool, and the caller has to call Realize once
// its tools are added. No disabled picture is given, so the toolkit provides that look itself.
wxToolBarToolBase* ToolData::AddTo(wxToolBar* toolBar, wxItemKind kind) const {
    if (!toolBar || !IsKnown())
        return nullptr;
    const wxBitmap bitmap = GetBitmap();
    if (!bitmap.IsOk())
        return nullptr;
    return toolBar->AddTool(GetId(), GetLabel(), bitmap, wxNullBitmap, kind, GetShortHelp(), GetLongHelp());
}
