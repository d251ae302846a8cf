#pragma once

// The parameter menu of a parameter view (the parameter frame, the
// parameter pane): it fills the view's menus with the export, data-set and
// compare entries and serves the three compare commands. Its handlers live
// on the view's top-level window, where the grid also binds the export and
// copy commands it serves.

#include "documents/commandids.h"
#include "documents/inverterdocument.h"

#include <wx/event.h>
#include <wx/weakref.h>
#include <wx/window.h>

class InverterDocument;
class mvxEncodedFile;
class wxMenu;

class ParameterMenu : public wxEvtHandler {
public:
    // Its entries' ids (documents/commandids.h).
    using enum CommandId;

    // Binds its handlers on the window's top-level window.
    ParameterMenu(wxWindow* window, InverterDocument* document);
    ~ParameterMenu() override;

    void SetDocument(InverterDocument* document) { m_document = document; }
    InverterDocument* GetDocument() const { return m_document; }

    // Appends the entries; nothing for a null menu.
    void FillMenu(wxMenu* menu, bool withCompare, bool withDataSets) const;
    // The menu given, or a new one, filled for the document.
    static wxMenu* CreateMenu(InverterDocument* document, wxMenu* menu);

    void OnCompareWithFile(wxCommandEvent& event);
    void OnCompareWithFactorySettings(wxCommandEvent& event);
    void OnCompareOff(wxCommandEvent& event);
    void OnUpdateCompareWithFactorySettings(wxUpdateUIEvent& event);
    void OnUpdateCompareOff(wxUpdateUIEvent& event);

private:
    static void FillEntries(wxMenu* menu, bool withCompare, bool withDataSets);

    wxWindow* m_window;
    wxWeakRef<InverterDocument> m_document;
    // The window the handlers are bound on, while it lives.
    wxWeakRef<wxWindow> m_boundOn;
};

// Asks for a parameter file of the document's family and loads it as the
// document's compare values.
void CompareWithFile(wxWindow* window, InverterDocument* document);
void CompareWithFactorySettings(wxWindow* window, InverterDocument* document);
// The document's compare values from the file; they stay as they were when
// the file cannot be read.
void LoadCompareFile(wxWindow* window, InverterDocument* document, const wxString& path,
                     const mvxEncodedFile& format);
