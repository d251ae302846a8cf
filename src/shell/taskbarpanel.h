#pragma once

// The task pane of the main window ("Tasks"), docked at the left: the
// frame so far, without its task groups. It knows its document, keeps the
// name under which the main window stores the pane's layout, and can host
// one control panel below the groups.

#include <wx/scrolwin.h>
#include <wx/weakref.h>

class InverterDocument;

class TaskBarPanel : public wxScrolledWindow {
public:
    TaskBarPanel(InverterDocument* document, wxWindow* parent, const wxString& name);
    ~TaskBarPanel() override;

    // The pane's caption, "Tasks" in the current language.
    static wxString GetPaneTitle();

    void ExpandScopeGroup(bool open);
    void ExpandParameterGroup();
    // False when a window is hosted already.
    bool AttachControlPanel(wxWindow* window);
    // False when none is hosted; the hosted window is destroyed.
    bool DetachControlPanel(bool relayout);
    void DetachDocument();
    void SetConfigName(const wxString& name) { m_configName = name; }
    const wxString& GetConfigName() const { return m_configName; }
    wxWindow* GetHostedPanel() const { return m_hosted; }
    InverterDocument* GetDocument() const { return m_document.get(); }
    void Relayout();

protected:
    wxSize DoGetBestSize() const override;

private:
    wxWeakRef<InverterDocument> m_document;
    wxWindow* m_hosted = nullptr;
    wxString m_configName;
};
