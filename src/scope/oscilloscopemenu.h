#pragma once

// The commands on a document's recording: save it as an oscilloscope file,
// export the samples as CSV and edit the comment (the picture command is
// the diagram's own). The handler binds them on the top-level window of
// the diagram that owns it, so they work from every menu of that window.

#include <wx/event.h>
#include <wx/string.h>

class InverterDocument;
class wxMenu;
class wxWindow;

class OscilloscopeMenu : public wxEvtHandler {
public:
    OscilloscopeMenu(wxWindow* window, InverterDocument* document);
    ~OscilloscopeMenu() override;

    // Appends the items to `menu`, or to a new menu when none is given.
    static wxMenu* CreateMenu(InverterDocument* document, wxMenu* menu = nullptr);

    void OnSaveScopeData(wxCommandEvent& event);
    void OnExportData(wxCommandEvent& event);
    void OnAddComment(wxCommandEvent& event);
    void OnUpdateRecordingStopped(wxUpdateUIEvent& event);

    // The export after the dialog: the file, and TAB or comma by the
    // chosen filter. A failure is shown to the user; false then.
    bool ExportDataTo(const wxString& path, int filterIndex);

private:
    wxWindow* m_window;
    wxWindow* m_topLevel;
    InverterDocument* m_document;
};
