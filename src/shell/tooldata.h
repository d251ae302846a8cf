#pragma once

// The program's built-in table of tool-bar tools: for a tool name its
// command id, its bitmap beside the program and its label and help texts.
// The main frame's tool bar and the tool frames build their tools from it,
// so a tool is the same command as the menu entry of its id. A value is one
// row of the table, looked up once on the stack.

#include <wx/bitmap.h>
#include <wx/defs.h>
#include <wx/string.h>

#include <cstdint>

class wxToolBar;
class wxToolBarToolBase;

class ToolData {
public:
    static constexpr int32_t kRowCount = 29;

    // The first row whose name is exactly this one (letter case counts);
    // the unknown row 0 when none is.
    explicit ToolData(const wxString& name);

    bool IsKnown() const { return m_index != 0; }
    int32_t GetIndex() const { return m_index; }
    wxString GetName() const;
    int GetId() const;
    // The row's bitmap path joined to the program folder.
    wxString GetBitmapFileName() const;
    // Invalid for the unknown row (silently) and for a file that is missing
    // (E1101) or no picture (E1102).
    wxBitmap GetBitmap() const;
    wxSize GetBitmapSize() const;
    // " " for a row without texts: the tool bar wants a label.
    wxString GetLabel() const;
    wxString GetShortHelp() const;
    wxString GetLongHelp() const;

    // Adds the tool with its id, texts and bitmap; null (and nothing added)
    // for an unknown tool or one whose bitmap cannot be had.
    wxToolBarToolBase* AddTo(wxToolBar* toolBar, wxItemKind kind = wxITEM_NORMAL) const;

private:
    int32_t m_index = 0;
};

class wxWindow;

// A tool or task bar picture from a file: invalid when the file is missing
// (E1101, unless `reportMissing` is false) or holds no picture (E1102).
// `name` and `label` say in the message which tool wanted it.
wxBitmap LoadToolBitmap(const wxString& path, const wxString& name, const wxString& label, wxWindow* parent,
                        bool reportMissing = true);
