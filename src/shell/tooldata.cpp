#include "shell/tooldata.h"

#include "documents/shellservices.h"
#include "files/guiservices.h"
#include "files/libtexts.h"
#include "files/restext.h"
#include "texts/apptexts.h"

#include <wx/filefn.h>

#include <iterator>

namespace {

mvx::ResText UnknownTool(L"ToolData", L"unknown", L"Unknown");

struct ToolRow {
    const wchar_t* name;
    int id;
    const wchar_t* bitmap;
    const mvx::ResText* label;
    const mvx::ResText* shortHelp;
    const mvx::ResText* longHelp;
};

// Row 0 stands for a tool the table does not know; the read and write
// pairs share ids and bitmaps and differ in their help texts.
const ToolRow kRows[] = {
    {L"", 0, L"", &UnknownTool, &UnknownTool, &UnknownTool},
    {L"save", 5003, L"resources/save.png", &mvx::libtext::MenuToolSave, &mvx::libtext::HelpToolSave,
     &mvx::libtext::HelpFileSave},
    {L"export", 6010, L"resources/export.png", &apptext::MenuToolExport, &apptext::MenuHelpToolExport,
     &apptext::MenuHelpFileExport},
    {L"read", 6003, L"resources/read.png", &apptext::MenuToolRead, &apptext::MenuHelpToolRead,
     &apptext::MenuHelpDeviceRead},
    {L"write", 6004, L"resources/write.png", &apptext::MenuToolWrite, &apptext::MenuHelpToolWrite,
     &apptext::MenuHelpDeviceWrite},
    {L"readPAR", 6003, L"resources/read.png", &apptext::MenuToolRead, &apptext::MenuHelpToolReadParameter,
     &apptext::MenuHelpDeviceReadParameter},
    {L"writePAR", 6004, L"resources/write.png", &apptext::MenuToolWrite, &apptext::MenuHelpToolWriteParameter,
     &apptext::MenuHelpDeviceWriteParameter},
    {L"readMMI", 6003, L"resources/read.png", &apptext::MenuToolRead, &apptext::MenuHelpToolReadMMI,
     &apptext::MenuHelpDeviceReadMMI},
    {L"writeMMI", 6004, L"resources/write.png", &apptext::MenuToolWrite, &apptext::MenuHelpToolWriteMMI,
     &apptext::MenuHelpDeviceWriteMMI},
};

const ToolRow& Row(int32_t row) { return kRows[row]; }

}  // namespace

ToolData::ToolData(const wxString& name) {
    for (int32_t row = 1; row < static_cast<int32_t>(std::size(kRows)); ++row)
        if (name == kRows[row].name) {
            m_row = row;
            return;
        }
}

int ToolData::GetId() const { return Row(m_row).id; }

wxString ToolData::GetBitmapFileName() const { return GetProgramFilePath(Row(m_row).bitmap); }

wxBitmap ToolData::GetBitmap() const {
    if (!IsKnown())
        return wxBitmap();
    const wxString path = GetBitmapFileName();
    if (!wxFileExists(path)) {
        mvx::ShowError(nullptr, apptext::ErrorE1101.GetText(Row(m_row).name, GetLabel(), path));
        return wxBitmap();
    }
    wxBitmap bitmap(path, wxBITMAP_TYPE_ANY);
    if (!bitmap.IsOk()) {
        mvx::ShowError(nullptr, apptext::ErrorE1102.GetText(Row(m_row).name, GetLabel(), path));
        return wxBitmap();
    }
    return bitmap;
}

wxSize ToolData::GetBitmapSize() const {
    const wxBitmap bitmap = GetBitmap();
    return bitmap.IsOk() ? bitmap.GetSize() : wxSize(0, 0);
}

wxString ToolData::GetLabel() const {
    const wxString& text = Row(m_row).label->GetText();
    return text.empty() ? wxString(L" ") : text;
}

wxString ToolData::GetShortHelp() const { return Row(m_row).shortHelp->GetText(); }

wxString ToolData::GetLongHelp() const { return Row(m_row).longHelp->GetText(); }

void ToolData::AddTo(wxToolBarBase* toolBar, wxItemKind kind) const {
    if (!toolBar || !IsKnown())
        return;
    const wxBitmap bitmap = GetBitmap();
    if (!bitmap.IsOk())
        return;
    toolBar->AddTool(GetId(), GetLabel(), bitmap, wxNullBitmap, kind, GetShortHelp(), GetLongHelp());
}
