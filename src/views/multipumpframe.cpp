/*
 * Hosts the multi-pump panel in a separate frame and keeps the frame's place between uses. The
 * constructor builds the bars, then the panel, and only then sets the size and subscribes. The end
 * of each error state read pass comes back as a command event and is passed on as activity of the
 * frame.
 */
#include "views/multipumpframe.h"

#include "documents/inverterdocument.h"
#include "files/guiservices.h"
#include "files/restext.h"
#include "gui/windowhelpers.h"
#include "shell/inverterview.h"
#include "texts/apptexts.h"
#include "views/multipumppanel.h"
#include "views/viewframelayout.h"


wxIMPLEMENT_ABSTRACT_CLASS(MultiPumpFrame, InverterDocViewFrame);

namespace {

// Entries of the manuals submenu, so that they never reach another id.
constexpr size_t kMostManuals = 40;

}  // namespace

InverterDocViewFrame* MultiPumpFrame::Make(InverterDocument* document, InverterView* view, wxWindow* parent,
                                           const wxString& title, const wxString& name) {
    return new MultiPumpFrame(document, view, parent, title, wxDefaultPosition, wxDefaultSize,
                              wxDEFAULT_FRAME_STYLE, name);
}

// The position, size and style asked for give way to the defaults.
MultiPumpFrame::MultiPumpFrame(InverterDocument* document, wxView* view, wxWindow* parent, const wxString& title,
                               const wxPoint&, const wxSize&, long, const wxString& name)
    : PanelViewFrame(document, view, parent, title, wxDefaultPosition, wxDefaultSize, wxDEFAULT_FRAME_STYLE, name,
                     ExitMode::DetachThenClose),
      m_manuals(ID_MULTI_PUMP_FIRST_MANUAL, kMostManuals) {
    // m_manuals is already constructed here, as the menu building needs it.
    CreateBars();
    PlaceContent([this](wxWindow* parent) {
        return new MultiPumpPanel(GetInverterDocument(), parent, wxDefaultPosition, wxDefaultSize, 0, "panel");
    });
    // The default size comes first, so that restored geometry can replace it.
    SetSize(wxSize(kWidth, kHeight));
    viewframe::RestoreGeometry(this);
    Bind(wxEVT_COMMAND_ENTER, &MultiPumpFrame::OnActivity, this, ID_MULTI_PUMP_ACTIVITY);
    // The frame may be made without a document; it then gets no activity notifications.
    if (InverterDocument* doc = GetInverterDocument())
        doc->Subscribe(this, ID_MULTI_PUMP_ACTIVITY, SPF::Id::kErrorStateBatchEnd);
}

// Runs before the base destructors, while the window still has its position and size to save.
MultiPumpFrame::~MultiPumpFrame() { mvx::SaveWindowGeometry(this); }

void MultiPumpFrame::CreateBars() {
    CreateStateStatusBar(ID_STATUS_DRIVE_STATE, ID_MULTI_PUMP_DRIVE_STATE);
    // The menu is named as the main window's menu names the view.
    SetMenus(viewframe::NewFileMenu(), apptext::MenuTasksMultipump.GetText(), m_manuals, ID_MULTI_PUMP_MANUALS);
}

void MultiPumpFrame::OnActivity(wxCommandEvent&) { SignalActivity(); }
