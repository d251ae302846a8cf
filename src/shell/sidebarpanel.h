#pragma once

// The side bar pane of the main window ("My Controls"): the user's own
// column of parameter items for the frame's document, docked at the right.
// The set is kept in the configuration per window name and, for the second
// family, per product text; below the items sit the value log's button and
// the drive's error list. Items arrive by "add2sidebar", by a drop or as the
// default set, and are moved and removed by the context menu or by
// dragging. The value log lives in sidebarlog.cpp, dragging in
// sidebardrag.cpp.

#include "files/csvfile.h"
#include "files/restext.h"

#include <wx/dnd.h>
#include <wx/scrolwin.h>
#include <wx/weakref.h>

#include <cstdint>
#include <memory>
#include <vector>

class ControlItem;
class InverterDocument;
class wxButton;
class wxBoxSizer;
class wxContextMenuEvent;

namespace shelltext {
extern mvx::ResText SideBarTitle;
}

// The parameter that supplies an item's value: an id of the second data
// set's group names the parameter's "value_2", any other id its "value".
uint32_t ResolveItemValueId(uint32_t itemId, wxString& valueProperty);

class SideBarPanel : public wxScrolledWindow {
public:
    SideBarPanel();
    SideBarPanel(InverterDocument* document, wxWindow* parent, wxWindowID id = wxID_ANY,
                 const wxPoint& pos = wxDefaultPosition, const wxSize& size = wxDefaultSize,
                 const wxString& name = L"SideBar");
    SideBarPanel(InverterDocument* document, wxWindow* parent, const wxString& name)
        : SideBarPanel(document, parent, wxID_ANY, wxDefaultPosition, wxDefaultSize, name) {}
    ~SideBarPanel() override;

    // Names the item set the panel shows and shows that set; each name
    // keeps its own set.
    void SetName(const wxString& name) override;
    // Appends an item for the id; false for 0, an id already shown, while
    // logging or when no item can be made.
    bool AddItem(uint32_t id);
    // Every item and the error list ask for fresh values, then the drive's
    // state value, whose arrival paces the value log.
    void RequestValues();
    // Saves the set and leaves the document; the panel shows nothing after.
    void DetachDocument();
    void UpdateLayout();

    InverterDocument* GetDocument() const { return m_document.get(); }
    const std::vector<ControlItem*>& GetItems() const { return m_items; }
    ControlItem* GetErrorItem() const { return m_errorItem; }
    wxButton* GetLogButton() const { return m_logButton; }
    // The width the log button takes at the panel's left, with its border,
    // its caption broken between two words where it has them, as it shows
    // beside the captions of a panel narrowed below a one-line button; 0
    // without one.
    int GetNarrowLogButtonRoom() const;
    // Sets the log button's caption, on two lines while the panel is
    // narrowed below the button on one.
    void SetLogButtonLabel(const wxString& text);
    bool IsLogging() const { return m_logging; }
    int GetDragPosition() const { return m_dragPosition; }
    int GetDragSource() const { return m_dragSource; }
    // The index of the item carrying this "valueid", or -1.
    int FindItem(uint32_t id) const;
    // The first item whose rows hold y, or -1 (x is not looked at).
    int ItemAt(const wxPoint& point) const;
    void MoveItem(int from, int to);
    void RemoveItemAt(int index);

    // The context menu's commands for the item at `index`.
    void MoveUpAt(int index);
    void MoveDownAt(int index);
    void MoveTopAt(int index);
    void MoveBottomAt(int index);
    bool HasKnownItemBefore(int index) const;
    bool HasKnownItemAfter(int index) const;

    // The value log; a log that cannot be written is reported once and
    // stops. StartLogToFile skips the file dialog (filter index 0: TAB).
    void StartLog();
    bool StartLogToFile(const wxString& path, int filterIndex);
    void StopLog();

    // The drop target's calls (sidebardrag.cpp).
    void OnDragOver(const wxPoint& point);
    void EndDrag(bool restore);
    wxDragResult OnDrop(uint32_t id, int x, int y, wxDragResult suggested);

protected:
    wxSize DoGetBestSize() const override;

private:
    void BuildControls();
    wxString GetKeyPrefix() const;
    void LoadConfiguration();
    void SaveConfiguration();
    ControlItem* CreateItem(uint32_t id);
    bool HasKnownItem() const;
    void EnableLogButton();
    void RemoveAllItems();
    void AfterRemove();
    void FitPaneWidth();
    void RefreshDataSetItems();
    void InstallDropTarget();
    void WriteLogLine();
    void WriteLogHeader();
    bool IsLogged(const ControlItem* item) const;
    void FailLog();
    // Goes on with a log that a side bar of the same document handed over
    // as it went (the window was rebuilt), when this one may log.
    void ResumeLog();
    // Whether the drag of an own item ended by a release outside the side
    // bar (and not by Escape or inside it): only then it leaves the set.
    bool EndedOutside(const ControlItem* item) const;

    void AlignLogButton();
    // The log button's width with its border, showing `caption`.
    int LogButtonRoomFor(const wxString& caption) const;
    void OnContextMenu(wxContextMenuEvent& event);
    void OnMoveUp(wxCommandEvent& event);
    void OnMoveDown(wxCommandEvent& event);
    void OnMoveTop(wxCommandEvent& event);
    void OnMoveBottom(wxCommandEvent& event);
    void OnRemove(wxCommandEvent& event);
    void OnDocumentNotify(wxCommandEvent& event);
    void OnLogButton(wxCommandEvent& event);
    void OnMouse(wxMouseEvent& event);
    void OnItemDraggedOut(wxCommandEvent& event);
    void OnItemDragEnded(wxCommandEvent& event);

    wxWeakRef<InverterDocument> m_document;
    std::vector<ControlItem*> m_items;
    wxBoxSizer* m_itemSizer = nullptr;
    int m_contextIndex = -1;
    bool m_layoutSuspended = false;
    bool m_logging = false;
    // The log button's caption as given, shown on one line or two.
    wxString m_logLabel;
    std::unique_ptr<mvx::CsvFileSequential> m_logFile;
    // The value ids of the log's columns, fixed by its header.
    std::vector<uint32_t> m_logColumns;
    wxButton* m_logButton = nullptr;
    ControlItem* m_errorItem = nullptr;
    int m_dragPosition = -1;
    int m_dragSource = -1;
    wxString m_keyPrefix;

    wxDECLARE_DYNAMIC_CLASS_NO_COPY(SideBarPanel);
    wxDECLARE_EVENT_TABLE();
};
