#pragma once

// The built-in table of tool bar tools: for a tool name the command id, the
// bitmap beside the program, the label and the two help texts, and adding
// the tool to a tool bar. A value is one row of the table, looked up on the
// stack for one use.
//
// For now the table holds the tools of the parameter editor's frame.

#include <wx/bitmap.h>
#include <wx/string.h>
#include <wx/toolbar.h>

#include <cstdint>

class ToolData {
public:
    // The first row of that name (letter case counts); row 0 when none.
    explicit ToolData(const wxString& name);

    bool IsKnown() const { return m_row != 0; }
    int GetId() const;
    // The program folder joined with the row's bitmap path.
    wxString GetBitmapFileName() const;
    // Shows E1101 for a missing file and E1102 for one that does not load
    // (no message for row 0), and answers an empty bitmap then.
    wxBitmap GetBitmap() const;
    wxSize GetBitmapSize() const;
    // A single blank for a row without a label.
    wxString GetLabel() const;
    wxString GetShortHelp() const;
    wxString GetLongHelp() const;
    // Adds nothing for an unknown tool or one without a valid bitmap.
    void AddTo(wxToolBarBase* toolBar, wxItemKind kind = wxITEM_NORMAL) const;

private:
    int32_t m_row = 0;
};
