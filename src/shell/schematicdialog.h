#pragma once

// A schematic page in a modal dialog of its own. The page's items send
// command strings up the window tree; the dialog opens the parameter
// dialogs and further pages they ask for and keeps every other command
// from reaching the main window.

#include <wx/dialog.h>

class InverterDocument;
class SchematicMainPanel;

class SchematicDialog : public wxDialog {
public:
    // The page file is relative to the program's "schematics" folder; an
    // empty title is made of the document's name, the page's name and the
    // program's name.
    SchematicDialog(InverterDocument* document, const wxString& pageFile, wxWindow* parent, wxWindowID id = wxID_ANY,
                    const wxString& title = wxString(), const wxPoint& pos = wxDefaultPosition,
                    const wxSize& size = wxDefaultSize, long style = wxDEFAULT_DIALOG_STYLE,
                    const wxString& name = wxASCII_STR(wxDialogNameStr));
    ~SchematicDialog() override;

    // Opens the page a command string names (relative to the "schematics"
    // folder) modally over the parent, as the main window and the pages
    // do; a name that leads out of that folder or to no file in it is
    // refused with E1003 naming it, and no dialog opens. False then.
    static bool ShowPage(InverterDocument* document, const wxString& pageFile, wxWindow* parent);

    SchematicMainPanel* GetPagePanel() const { return m_panel; }

private:
    void OnCommandString(wxCommandEvent& event);

    InverterDocument* m_document = nullptr;
    SchematicMainPanel* m_panel = nullptr;

    // Its own class name: the geometry it keeps is its own, not that of
    // every dialog named "frame".
    wxDECLARE_CLASS(SchematicDialog);
    wxDECLARE_EVENT_TABLE();
};
