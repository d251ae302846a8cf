/*
 * Shows a drive's setpoints and its settable inputs, outputs and relays as control items in five
 * groups, with a button that resets manual control. BuildGroups forms the groups and leaves
 * creating the items to a callback, which in the frame adds them to the panel with m_items as the
 * list. The constructor builds the panel first and then calls OnViewActivated to show the
 * connection state. The button's handler goes straight to the document.
 */
#include "views/controlframe.h"

#include "comm/driveids.h"
#include "comm/pendaronativeid.h"
#include "documents/inverterdocument.h"
#include "files/restext.h"
#include "gui/flowsizer.h"
#include "gui/windowhelpers.h"
#include "shell/controlitem.h"
#include "shell/inverterview.h"
#include "texts/defaultcase.h"
#include "views/viewframeparts.h"

#include <wx/button.h>
#include <wx/panel.h>
#include <wx/sizer.h>

namespace {

mvx::ResTextMenu FileMenuTitle(L"ControlFrame", L"File", L"&Control");
mvx::ResTextButton ResetButtonText(L"ControlFrame", L"&Reset manual control");

// There is no resize border and no maximize box, so the user cannot change the size and the frame
// has to be fitted to its content.
constexpr long kControlFrameStyle = wxCAPTION | wxSYSTEM_MENU | wxMINIMIZE_BOX | wxCLOSE_BOX | wxCLIP_CHILDREN;

}  // namespace

namespace controlview {

void BuildGroups(wxSizer* grid, InverterDocument* document, wxWindow* measure, wxWindow* buttonParent,
                 const std::function<void(wxSizer*, uint32_t)>& add) {
    // Called once per group when its items are in. The grid owns the group from then on.
    auto close = [grid](wxSizer* group) { grid->Add(group, 0, wxEXPAND | wxALL, 10); };

    auto* a = new wxBoxSizer(wxVERTICAL);
    add(a, SPF::Id::kSetpoint);
    if (document && document->HasParameter(SPF::Id::kSecondSetpoint)) {
        // The item that goes with the second setpoint differs by drive family, and the first match
        // wins.
        if (document->IsKestroFamily())
            add(a, SPF::Id::kStartSource);
        else if (document->IsPendaroVariantA())
            add(a, Pendaro::Id::kVariantASetpointSetting);
        else if (document->IsPendaroVariantB())
            add(a, Pendaro::Id::kVariantBSetpointSetting);
        else
            ShowDefaultCaseError(-1, __FILE__, __LINE__);
        // Added for every drive that has the parameter, even after the unexpected case above has
        // been reported.
        add(a, SPF::Id::kSecondSetpoint);
        a->AddSpacer(20);
    }
    if (document && document->HasParameter(SPF::Id::kRemoteOnOff)) {
        // Only the Kestro family gets the source item ahead of the remote switch.
        if (document->IsKestroFamily())
            add(a, SPF::Id::kSetpointSource);
        add(a, SPF::Id::kRemoteOnOff);
    }
    close(a);

    auto* b = new wxBoxSizer(wxVERTICAL);
    // From here on the ids go to `add` without a HasParameter test, and also when there is no
    // document, so the callback decides what becomes of them.
    for (uint32_t id : {SPF::Id::kSetDigitalInput1, SPF::Id::kSetDigitalInput2, SPF::Id::kSetDigitalInput3,
                        SPF::Id::kSetDigitalInput4})
        add(b, id);
    close(b);

    auto* c = new wxBoxSizer(wxVERTICAL);
    add(c, SPF::Id::kSetAnalogInput1);
    add(c, SPF::Id::kSetAnalogInput2);
    // Leaves a gap between the two analog inputs and the output, its height taken from the
    // `measure` window.
    const int spacer = viewparts::TextFieldSpacerHeight(measure);
    c->Add(spacer, spacer);
    add(c, SPF::Id::kSetAnalogOutput1);
    close(c);

    auto* d = new wxBoxSizer(wxVERTICAL);
    for (uint32_t id :
         {SPF::Id::kSetDigitalOutput1, SPF::Id::kSetDigitalOutput2, SPF::Id::kSetRelay1, SPF::Id::kSetRelay2})
        add(d, id);
    close(d);

    auto* e = new wxBoxSizer(wxVERTICAL);
    add(e, SPF::Id::kResetManualControl);
    // The PC's manual control can always be handed back from here, also
    // when the drive has no reset item.
    if (document) {
        // The parent must be the window whose sizer holds the grid, since wxWidgets expects a
        // sizer's controls to be children of that window. ControlFrame passes m_panel.
        auto* reset = new wxButton(buttonParent, ID_RESET_MANUAL_CONTROL, ResetButtonText.GetText(),
                                   wxDefaultPosition, wxDefaultSize, 0, wxDefaultValidator, L"button");
        e->Add(reset, 0, wxALL, 5);
    }
    close(e);
}

}  // namespace controlview

wxIMPLEMENT_CLASS(ControlFrame, InverterDocViewFrame);

// clang-format off
wxBEGIN_EVENT_TABLE(ControlFrame, InverterDocViewFrame)
    EVT_CONTEXT_MENU(ControlFrame::OnContextMenu)
    EVT_MENU(ID_ADD_TO_SIDEBAR, ControlFrame::OnAddToSidebar)
    EVT_BUTTON(ID_RESET_MANUAL_CONTROL, ControlFrame::OnResetManualControl)
wxEND_EVENT_TABLE()
// clang-format on

ControlFrame::ControlFrame(InverterDocument* document, wxView* view, wxWindow* parent, const wxString& title,
                           const wxPoint& pos, const wxSize& size, const wxString& name)
    : ToolViewFrame(document, view, parent, title, pos, size, kControlFrameStyle, name, ExitMode::CloseOnly) {
    // The bar is created without a document; the OnViewActivated call at the end of the
    // constructor supplies the state.
    viewparts::CreateStatusBar(this, nullptr);
    SetMenus(viewframe::NewFileMenu(), FileMenuTitle.GetText(), m_manuals, ID_CONTROL_MANUALS);
    mvx::RestoreWindowPosition(this);
    BuildPanel(document);
    // Inside the constructor this runs ControlFrame's own version, even if a derived class
    // overrides it. It has to come after the status bar has been created.
    OnViewActivated();
}

ControlFrame::~ControlFrame() { mvx::SaveWindowGeometry(this); }

void ControlFrame::BuildPanel(InverterDocument* document) {
    m_panel = new wxPanel(this, wxID_ANY, wxDefaultPosition, wxDefaultSize, wxTAB_TRAVERSAL | wxNO_BORDER, L"panel");
    m_panel->SetFocus();
    auto* frameSizer = new wxBoxSizer(wxVERTICAL);
    frameSizer->Add(m_panel, 0, wxEXPAND);
    SetSizer(frameSizer);
    auto* grid = new mvx::FlowSizer(2);
    // The frame serves for measuring and m_panel as the button's parent. The document is captured
    // by value as a pointer and may be null.
    controlview::BuildGroups(grid, document, this, m_panel, [this, document](wxSizer* group, uint32_t id) {
        viewparts::AddItemForParameter(m_panel, document, group, id, m_items);
    });
    m_panel->SetSizer(grid);
    // Fits the frame to the groups, so the panel must have its sizer by now.
    frameSizer->SetSizeHints(this);
    Layout();
}

void ControlFrame::OnViewActivated() {
    InverterDocument* document = GetInverterDocument();
    if (!document)
        return;
    viewparts::ShowConnectionState(this, document);
    document->UpdateRemoteControlState(this);
}

// Only clears the flag; unlike ActualValuesFrame, no values are requested here.
void ControlFrame::OnInternalIdle() {
    InverterDocViewFrame::OnInternalIdle();
    m_firstIdlePending = false;
}

void ControlFrame::OnContextMenu(wxContextMenuEvent& event) {
    if (!m_panel)
        return;
    const int index = viewparts::ItemAt(m_items, m_panel->ScreenToClient(event.GetPosition()));
    if (index < 0)
        return;
    // Remembered for OnAddToSidebar, which gets no position. A click that hits no item returns
    // above, so no menu opens and the earlier index stays.
    m_contextItem = index;
    viewparts::ShowItemMenu(this, m_items, m_panel->ScreenToClient(event.GetPosition()), wxDefaultPosition);
}

void ControlFrame::OnAddToSidebar(wxCommandEvent&) { viewparts::AddToSidebar(this, m_items, m_contextItem); }

void ControlFrame::OnResetManualControl(wxCommandEvent&) {
    // Without a document the button does nothing.
    if (InverterDocument* document = GetInverterDocument())
        document->ResetManualControl(nullptr, -1);
}

InverterDocViewFrame* MakeControlFrame(InverterDocument* document, InverterView* view, wxWindow* parent,
                                      const wxString& title, const wxString& name) {
    return new ControlFrame(document, view, parent, title, wxDefaultPosition, wxDefaultSize, name);
}
