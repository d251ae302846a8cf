#pragma once

// The parameter editor's own window: a grid of the document's parameters
// under a tool bar with the group selector, a menu bar and a status bar.
// It comes in four kinds (values, administration, selection, MMI
// administration); the kind decides the grid's columns, the menus and tools
// offered and which transfer read and write start. The frame is created
// hidden and builds its tool bar, picks the stored group and fills the grid
// on its first idle call.

#include "documents/commandids.h"
#include "shell/inverterdocviewframe.h"
#include "shell/manualsmenu.h"

#include <wx/arrstr.h>

#include <cstdint>
#include <memory>
#include <string>

class InverterDocument;
class ParameterGrid;
class ParameterMenu;
class wxCheckBox;
class wxPanel;
class wxToolBar;
namespace mvx {
class ComboBox;
}

// The text of a configuration list: UTF-8 with or without byte-order mark
// when it decodes as such, else Windows-1252.
wxString DecodeConfigListText(const std::string& bytes);
// Adds the E604 line of a refused property to the collected errors.
void AppendImportError(wxString& errors, const wxString& indexText, uint32_t line, uint32_t column,
                       int32_t resultCode);

class ParameterFrame : public InverterDocViewFrame {
public:
    // Not numbered like the grid's own modes: each kind calls its grid set-up
    // by name.
    enum FrameType : int32_t {
        ParValue = 0,
        ParAdmin = 1,
        ParSelect = 2,
        MMIAdmin = 3,
    };

    // The frame's command and window ids (documents/commandids.h).
    using enum CommandId;

    // The view passes its kind, the group to show (-1 all parameters), its
    // document, itself, its parent, an empty title and the name "frame".
    ParameterFrame(int32_t kind, int32_t filterGroup, wxDocument* document, wxView* view, wxWindow* parent,
                   const wxString& title, const wxPoint& pos = wxDefaultPosition, const wxSize& size = wxDefaultSize,
                   const wxString& name = wxASCII_STR(wxFrameNameStr));
    ~ParameterFrame() override;

    // Hands the document on to the grid and the parameter menu.
    void SetDocument(wxDocument* document) override;
    // The view's refresh on every document update.
    void OnViewActivated() override;

    // The window name and title text of a kind; empty outside 0..3.
    static wxString GetKindWindowName(int32_t kind);
    static wxString GetKindTitle(int32_t kind);

    int32_t GetKind() const { return m_kind; }
    int32_t GetFilterGroup() const { return m_filterGroup; }
    ParameterGrid* GetGrid() const { return m_grid; }
    mvx::ComboBox* GetGroupSelector() const { return m_groupSelector; }
    wxCheckBox* GetAutoWriteCheckBox() const { return m_autoWriteCheckBox; }
    const wxArrayString& GetManualList() const { return m_manuals.GetFiles(); }
    bool IsInitializationPending() const { return m_initializationPending; }

    // The work of the new-entry command after its text was entered: the
    // index is checked, the entry created and appended to the grid. False
    // (with the error shown) when it was refused.
    bool AddNewEntry(const wxString& indexText);

    void RefreshGroupChoices();
    void RefreshGrid();

    // The group whose entries a kind imports; 0: the kind imports none.
    static int32_t GetImportGroup(int32_t kind);
    // Creates the entries of a configuration list in the document; the
    // rows it refuses are reported together at the end.
    void ImportFile(const wxString& path);

protected:
    void OnInternalIdle() override;

private:
    void BuildMenuBar();
    wxMenu* BuildFileMenu(InverterDocument* document);
    wxMenu* BuildDeviceMenu(InverterDocument* document);
    wxMenu* BuildHelpMenu();
    void BuildPanel();
    void BuildToolBar();
    void Initialize();
    void RestoreGroupSelection();
    void WidenForColumns();
    void SaveSettings();
    // The kind's grid set-up with the document and the selected group.
    bool SetupGrid(InverterDocument* document);
    void SetAutoWriteMarks(bool autoWrite);

    void OnExit(wxCommandEvent& event);
    void OnSave(wxCommandEvent& event);
    void OnSaveAs(wxCommandEvent& event);
    bool CanSave(int id) const;
    void OnUpdateSave(wxUpdateUIEvent& event);
    void OnRead(wxCommandEvent& event);
    void OnWrite(wxCommandEvent& event);
    void OnAutoWriteMenu(wxCommandEvent& event);
    void OnAutoWriteCheckBox(wxCommandEvent& event);
    void OnNewEntry(wxCommandEvent& event);
    void OnImport(wxCommandEvent& event);
    void OnGroupSelected(wxCommandEvent& event);
    void OnManual(wxCommandEvent& event);
    void OnDocumentNotification(wxCommandEvent& event);

    std::unique_ptr<ParameterMenu> m_parameterMenu;
    // The entries stop short of the frame's next fixed id.
    ManualsMenu m_manuals{ID_PARAMETER_FIRST_MANUAL, ID_PARAMETER_FRAME_NOTIFICATION - ID_PARAMETER_FIRST_MANUAL};
    bool m_initializationPending = true;
    wxPanel* m_panel = nullptr;
    ParameterGrid* m_grid = nullptr;
    int32_t m_kind;
    mvx::ComboBox* m_groupSelector = nullptr;
    int32_t m_filterGroup;
    wxCheckBox* m_autoWriteCheckBox = nullptr;

    wxDECLARE_ABSTRACT_CLASS(ParameterFrame);
    wxDECLARE_EVENT_TABLE();
};
