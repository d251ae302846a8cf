#pragma once

// The "Tasks" pane beside the main window's centre: one collapsible group
// per task its document supports. Opening a group asks the main window,
// by a command string, for that task's page; the Parameter group lists the
// document's parameter groups, each of which asks for the parameter page
// of its group; the group itself asks for its first item's page. The
// oscilloscope's online control panel can be hosted below the groups.

#include <wx/scrolwin.h>

#include <cstdint>
#include <vector>

class InverterDocument;
namespace mvx {
class TaskBar;
}

class TaskBarPanel : public wxScrolledWindow {
public:
    TaskBarPanel() = default;
    TaskBarPanel(InverterDocument* document, wxWindow* parent, const wxString& name);
    ~TaskBarPanel() override;

    // The pane's title, "Tasks".
    static wxString GetPaneTitle();

    // Opens or closes the Oscilloscope group without asking for a page.
    void ExpandScopeGroup(bool open);
    // Opens the Parameter group without asking for a page, unless it is the
    // group opened last.
    void ExpandParameterGroup();
    // Hosts the window below the groups; false when one is hosted already.
    bool AttachControlPanel(wxWindow* window);
    // Destroys the hosted window; false when there is none.
    bool DetachControlPanel(bool relayout);
    void DetachDocument();
    void SetConfigName(const wxString& name) { m_configName = name; }
    const wxString& GetConfigName() const { return m_configName; }
    void Relayout();

    mvx::TaskBar* GetTaskBar() const { return m_taskBar; }
    InverterDocument* GetDocument() const { return m_document; }
    wxWindow* GetHostedPanel() const { return m_hostedPanel; }
    // The narrowest the pane shows its groups whole at (each group's
    // button and items at their best width) and the hosted panel at its
    // least, with a vertical scroll bar when it scrolls.
    int GetLeastWidth() const;
    // The group numbers of the task bar; 0 for a group not offered.
    int GetGroupNumber(int windowId) const;
    int GetLastGroup() const { return m_lastGroup; }
    // What each Parameter item stands for: a group number, or -1 for all.
    const std::vector<int32_t>& GetParameterItemValues() const { return m_parameterItemValues; }

protected:
    wxSize DoGetBestSize() const override;

private:
    void BuildGroups();
    void AddCockpitGroup();
    void AddGroup(int windowId, int& number);
    void UpdateParameterItems();
    wxBitmap LoadBitmap(const wxString& fileName, bool reportMissing);
    void FitPane();
    // The command string of the page the group asks for; empty when the
    // centre keeps its page.
    wxString CommandOf(int group) const;
    void PostToRoot(const wxString& command);

    void OnParameterItem(wxCommandEvent& event);
    void OnGroupExpanded(wxCommandEvent& event);
    void OnSize(wxSizeEvent& event);
    void OnDocumentNotify(wxCommandEvent& event);

    InverterDocument* m_document = nullptr;
    mvx::TaskBar* m_taskBar = nullptr;
    int m_lastGroup = 0;
    int m_cockpitGroup = 0;
    int m_oscilloscopeGroup = 0;
    int m_actualValuesGroup = 0;
    int m_errorGroup = 0;
    int m_controlGroup = 0;
    int m_parameterGroup = 0;
    int m_developerGroup = 0;
    int m_deviceUtilizationGroup = 0;
    int m_multipumpGroup = 0;
    wxWindow* m_hostedPanel = nullptr;
    // The groups were taller than the pane at the last size.
    bool m_scrolledDown = false;
    wxString m_configName;
    std::vector<int32_t> m_parameterItemValues;

    wxDECLARE_DYNAMIC_CLASS(TaskBarPanel);
    wxDECLARE_EVENT_TABLE();
};
