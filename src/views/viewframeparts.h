#pragma once

// What the view frames and panels share: the frames' menus (the first
// menu with "E&xit" and the Help menu with the manuals), the status bar's
// connection and drive state, the spacer as tall as a text field, the
// items' "Add to sidebar" context menu, and the base of the view frames.

#include "documents/commandids.h"
#include "shell/inverterdocviewframe.h"
#include "views/viewframelayout.h"

#include <wx/gdicmn.h>
#include <wx/string.h>

#include <cstdint>
#include <functional>
#include <vector>

class ControlItem;
class InverterDocument;
class ManualsMenu;
class wxFrame;
class wxMenuBar;
class wxPanel;
class wxTextCtrl;
class wxMenu;
class wxSizer;
class wxWindow;

namespace mvx {
class ResText;
}

namespace viewparts {

// The status bar with the connection state of the document.
void CreateStatusBar(wxFrame* frame, InverterDocument* document);
void ShowConnectionState(wxFrame* frame, InverterDocument* document);

// The height of a single-line text field plus 10, measured on `parent`.
int TextFieldSpacerHeight(wxWindow* parent);

// The item for the parameter on `parent`, added to the sizer and the list.
ControlItem* AddItemForParameter(wxWindow* parent, InverterDocument* document, wxSizer* sizer, uint32_t id,
                                 std::vector<ControlItem*>& items);

// The first item whose rectangle (in its parent) holds the point; -1 for
// none.
int ItemAt(const std::vector<ControlItem*>& items, const wxPoint& point);

// Shows the "&Add to sidebar" menu for the item at the point of `owner`:
// at `menuPosition` (wxDefaultPosition: the mouse). The item's index, or
// -1 when no item is there.
int ShowItemMenu(wxWindow* owner, const std::vector<ControlItem*>& items, const wxPoint& clientPoint,
                 const wxPoint& menuPosition);
// Posts "add2sidebar" with the item's "valueid" to the main window.
void AddToSidebar(wxWindow* owner, const std::vector<ControlItem*>& items, int index);

}  // namespace viewparts

// The base of the view frames: the program's icon, "E&xit", the Help menu
// with the manuals, the status bar's connection and drive state, the
// activity light, and the document handed on to the frame's content. The
// frames keep their own toolkit class information under the base
// InverterDocViewFrame, and store their own geometry: the configuration
// path follows the class name, which a base destructor no longer sees.
class ToolViewFrame : public InverterDocViewFrame {
public:
    // What "E&xit" does before the close request that the frame may refuse.
    enum class ExitMode { CloseOnly, DetachThenClose };

    // The base, then the content with the frame's current document.
    void SetDocument(wxDocument* document) override;
    // For a device connection: the connection state, then the drive state.
    void OnViewActivated() override;

protected:
    ToolViewFrame(InverterDocument* document, wxView* view, wxWindow* parent, const wxString& title,
                  const wxPoint& pos, const wxSize& size, long style, const wxString& name, ExitMode exit);

    // Hands the document on to the content (the control items by default).
    virtual void AttachContent(InverterDocument* document);

    // The menu bar: `file` under `fileTitle`, then the Help menu with the
    // manuals (none without manuals).
    void SetMenus(wxMenu* file, const wxString& fileTitle, ManualsMenu& manuals, int submenuId);
    // The status bar with the connection state and, for a device
    // connection, the drive state in field `stateFieldId`, which follows
    // the document's notices under `driveStateId`.
    void CreateStateStatusBar(int stateFieldId, int driveStateId);
    // The drive state in its status field, for a device connection.
    void ShowDriveState();
    // Blinks the status bar's activity light while the connection is open.
    void SignalActivity();

    std::vector<ControlItem*> m_items;

private:
    void OnExit(wxCommandEvent& event);
    void OnDriveState(wxCommandEvent& event);
    void OnManual(wxCommandEvent& event);

    ExitMode m_exitMode;
    ManualsMenu* m_manuals = nullptr;
    wxTextCtrl* m_stateField = nullptr;
};

// A view frame whose content is one panel of the view, inside the content
// panel, that follows the frame's document.
template <class Panel>
class PanelViewFrame : public ToolViewFrame {
protected:
    using ToolViewFrame::ToolViewFrame;

    // Places the panel that `make` creates on the content panel.
    void PlaceContent(const std::function<Panel*(wxWindow* parent)>& make) {
        m_contentPanel = viewframe::PlaceContent(this, [this, &make](wxWindow* parent) {
            m_panel = make(parent);
            return m_panel;
        });
    }
    // A frame of a panel (document, parent, name "panel") under the one
    // menu with "E&xit": the content, then `size`, then the stored
    // geometry.
    void BuildWithFileMenu(const wxString& fileTitle, const wxSize& size) {
        viewframe::SetFileMenuBar(this, fileTitle);
        PlaceContent([this](wxWindow* parent) { return new Panel(GetInverterDocument(), parent, "panel"); });
        SetSize(size);
        viewframe::RestoreGeometry(this);
    }
    void AttachContent(InverterDocument* document) override {
        if (m_panel)
            m_panel->SetDocument(document);
    }

    wxPanel* m_contentPanel = nullptr;
    Panel* m_panel = nullptr;
};
