#pragma once

// The parameter menu of a parameter view (the parameter frame, the
// parameter pane): it fills the view's menus with the export, data-set and
// compare entries. Its handlers live on the view's top-level window, where
// the grid also binds the export and copy commands it serves.
//
// For now it offers the entries; the commands whose work is not part of the
// program yet stay disabled.

#include "documents/commandids.h"

#include <wx/event.h>
#include <wx/weakref.h>
#include <wx/window.h>

class InverterDocument;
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

private:
    void OnUpdateNotBuilt(wxUpdateUIEvent& event);

    wxWindow* m_window;
    InverterDocument* m_document;
    // The window the handlers are bound on, while it lives.
    wxWeakRef<wxWindow> m_boundOn;
};
