/*
 * Builds the pages of the motor identification wizard and moves the wizard between them as drive
 * values and command replies come in. On entry a page labels the wizard's buttons, disables those
 * the user may not press yet and subscribes to drive values; on leaving, the subscriptions go and
 * a held button is enabled again. A notification carries only the id of a value, so the handlers
 * read the value from the document and mostly let a selfcom function turn it into a Step. The run
 * starts on entering the activation page, goes on when the paused page is left, and is stopped by
 * Cancel.
 */
#include "dialogs/selfcommissioningpages.h"

#include "comm/driveids.h"
#include "comm/replyevents.h"
#include "dialogs/selfcommissioningtexts.h"
#include "documents/commandids.h"
#include "documents/inverterdocument.h"
#include "documents/propertynames.h"
#include "documents/shellservices.h"
#include "files/libtexts.h"
#include "gui/textwrapper.h"
#include "paramedit/parametergrid.h"
#include "shell/controlitem.h"
#include "shell/controlitemfactory.h"
#include "texts/defaultcase.h"

#include <wx/button.h>
#include <wx/filefn.h>
#include <wx/image.h>
#include <wx/sizer.h>
#include <wx/statbmp.h>
#include <wx/statbox.h>
#include <wx/stattext.h>
#include <wx/textctrl.h>
#include <wx/utils.h>

#include <algorithm>

using selfcom::Family;
using selfcom::Step;

namespace {

constexpr int kCancelButton = wxID_CANCEL;  // 5101
constexpr int kNextButton = wxID_FORWARD;   // 5106
constexpr int kBackButton = wxID_BACKWARD;  // 5107

// Where the unexpected-case report says it comes from.
constexpr const wchar_t* kSourceName = L"selfcommissioning";
// Fixed numbers that tell a reader of the report which place met the unexpected case; they are not
// positions in this source and must not be renumbered when code moves. The active and the paused
// page use one number for both their state and their confirmation handling.
constexpr int kStartNotificationLine = 1752;
constexpr int kActiveEntryLine = 1988;
constexpr int kActiveNotificationLine = 2104;
constexpr int kPausedNotificationLine = 480;
constexpr int kResetNotificationLine = 2246;

// The state texts of the families: 0-7 of the main family (7 names an
// enabled drive whose motor carries current), 0-8 of the second.
constexpr int32_t kLastKestroStateText = 7;
constexpr int32_t kLastPendaroStateText = 8;

// The config page's controls: the motor-type selections, then the basic
// parameters A to E and the ones always shown.
constexpr uint32_t kBasicParameters[] = {SPF::Id::kRatedVoltage,
                                         SPF::Id::kRatedCurrent,
                                         SPF::Id::kMotorDataExtra,
                                         SPF::Id::kRatedPower,
                                         SPF::Id::kPowerFactor,
                                         SPF::Id::kRatedSpeed,
                                         SPF::Id::kRatedFrequency,
                                         SPF::Id::kCommissioningParameterD,
                                         SPF::Id::kCommissioningParameterE};

// The buttons belong to the wizard, the parent of the page, and not to the page itself. FindWindow
// searches the wizard's descendants by id; a missing page, wizard or button gives null, which the
// callers test.
wxWindow* WizardButton(wxWindow* page, int id) {
    wxWindow* wizard = page ? page->GetParent() : nullptr;
    return wizard ? wizard->FindWindow(id) : nullptr;
}

void EnableButton(wxWindow* page, int id, bool enable) {
    if (wxWindow* button = WizardButton(page, id))
        button->Enable(enable);
}

void Report(int line) { ShowDefaultCaseError(0, kSourceName, line); }

// Without a document the state is 0, which is also a number with a state text of its own, so the
// result alone does not tell the two apart.
uint32_t DriveState(const InverterDocument* document) {
    return document ? document->GetParameterUInt(SPF::Id::kDriveState, prop::kValue, 0) : 0;
}

int32_t AccessLevel() { return KESTROpc::GetAccessLevel(); }

bool IsMpOrMpm(const InverterDocument* document) {
    return document && (document->IsProcessorMP() || document->IsProcessorMPM());
}

// The wizard's own way of ending a run that the drive is part of: the
// stop command, answered to the thread's default handler.
void SendStop(InverterDocument* document) {
    if (document)
        document->StopSelfCommissioning(nullptr);
}

// Guards the handlers that jump: a page that is no longer the shown one must not move the wizard
// away from the page that replaced it.
bool IsCurrent(const SelfCommissioning* wizard, const wxWizardPage* page) {
    return wizard && wizard->GetCurrentPage() == page;
}

wxSizer* Wrapped(wxWindow* page, const wxString& text) { return mvx::CreateWrappedTextSizer(page, text); }

// The lines of a wrapped text block, joined again.
wxString TextOf(wxSizer* sizer) {
    wxString text;
    if (!sizer)
        return text;
    // Looks only at the direct items of the sizer. A spacer or nested sizer has no window, the
    // cast then gives null and the item is passed over. The line break goes in only once there is
    // text: the labels "a", "", "b" give "a", an empty line and "b", while an empty first label
    // leaves no trace.
    for (wxSizerItem* item : sizer->GetChildren()) {
        if (auto* label = dynamic_cast<wxStaticText*>(item->GetWindow())) {
            if (!text.empty())
                text += L"\n";
            text += label->GetLabel();
        }
    }
    return text;
}

}  // namespace

namespace selfcom {

wxColour WaitingColour() { return wxColour(255, 215, 0, 255); }
wxColour NotPossibleColour() { return wxColour(255, 64, 64, 255); }

namespace {

// `label`, and every other text the button takes on its pages
// (`alsoShown`), fit the button: sized only for the text it has now, a
// button that the toolkit labels and lays out again after us may be left
// at the width of a shorter text ("Weiter >") while it shows ours
// ("Fertig stellen").
void SetButtonLabel(wxWindow* page, int id, const wxString& label, const std::vector<wxString>& alsoShown = {}) {
    wxWindow* window = WizardButton(page, id);
    if (!window)
        return;
    window->SetLabel(label);
    // A label that is the program's stock text of the button's id makes
    // the toolkit show its own stock text instead (for Next: "Forward");
    // given as markup, the button shows ours.
    if (auto* button = dynamic_cast<wxButton*>(window))
        button->SetLabelMarkup(label);
    // The best size is cached by the window, so it is dropped first; otherwise the measurement
    // below could still be that of the previous label.
    window->InvalidateBestSize();
    wxSize least = window->GetBestSize();
    // The button's padding, whatever its text.
    const int padding = least.x - window->GetTextExtent(wxStripMenuCodes(label)).x;
    // Example: the label shown is 60 wide and the best size 90, so the padding is 30; another text
    // of 100 then asks for 130, and that becomes the least width. The menu codes are stripped
    // because the ampersand of a shortcut takes no room on the button.
    for (const wxString& text : alsoShown)
        least.x = std::max(least.x, padding + window->GetTextExtent(wxStripMenuCodes(text)).x);
    // The least size can only grow: a page with shorter texts keeps the width that an earlier one
    // needed, so the button row does not jump from page to page.
    least.IncTo(window->GetMinSize());
    // The row is laid out again only when the least size has changed or the button is still
    // narrower than it. The second test catches a button that was given its minimum before but was
    // laid out smaller since.
    if (least != window->GetMinSize() || least.x > window->GetSize().x) {
        window->SetMinSize(least);
        if (wxWindow* row = window->GetParent())
            row->Layout();
    }
}

void ApplyButtonLabels(wxWizardPage* page) {
    SetButtonLabel(page, kCancelButton, mvx::libtext::ButtonCancel.GetText());
    const wxString next = mvx::libtext::ButtonNext.GetText();
    const wxString finish = mvx::libtext::ButtonFinish.GetText();
    // A page without a successor ends the wizard with this button, so it reads Finish there. Both
    // texts are measured on every page, which keeps the button equally wide whichever of them it
    // shows.
    SetButtonLabel(page, kNextButton, page->GetNext() ? next : finish, {next, finish});
    SetButtonLabel(page, kBackButton, mvx::libtext::ButtonBack.GetText());
}

}  // namespace

void SetWizardButtonLabels(wxWizardPage* page) {
    ApplyButtonLabels(page);
    // The toolkit labels its buttons again once the page is shown; ours
    // follow after it. A page destroyed first drops the call.
    page->CallAfter([page] { ApplyButtonLabels(page); });
}

}  // namespace selfcom

// --- what the pages share

SelfComPage::SelfComPage(InverterDocument* document, SelfCommissioning* wizard, int heldButton)
    : wxWizardPageSimple(wizard), m_document(document), m_wizard(wizard), m_heldButton(heldButton) {
    // Bound, not in a table: a bound handler runs before the page's own
    // table, and skipping lets the page's entry handler follow.
    Bind(wxEVT_WIZARD_PAGE_CHANGED, &SelfComPage::OnEntered, this);
}

// The document is told here at the latest, so it must outlive its pages. The call is harmless
// after OnLeave has already dropped the subscriptions.
SelfComPage::~SelfComPage() { Unsubscribe(); }

// The notification comes back to the page as a command event whose GetInt is this id; the value
// itself is not in it and has to be read from the document.
void SelfComPage::Subscribe(uint32_t id) {
    if (m_document)
        m_document->Subscribe(this, ID_SELF_COMMISSIONING_NOTIFICATION, id);
}

// Names no id: it ends the page's subscriptions as a whole. A page that wants to go on with
// another value has to subscribe again afterwards, as the error page does.
void SelfComPage::Unsubscribe() {
    if (m_document)
        m_document->Unsubscribe(this);
}

void SelfComPage::OnEntered(wxWizardEvent& event) {
    selfcom::SetWizardButtonLabels(this);
    event.Skip();
}

// Undoes what entering the page did. The held button is enabled again because the next page shares
// it and would otherwise start with it disabled. Only one button is given back: the activation
// page disables Back and Next but holds Next, and the pages that follow it in the run disable Back
// on entry themselves.
void SelfComPage::OnLeave(wxWizardEvent&) {
    Unsubscribe();
    if (m_heldButton != wxID_NONE)
        EnableButton(this, m_heldButton, true);
}

// Sends the stop whichever page the user cancels from, even if the run has not started yet. The
// intro and error pages do not route Cancel here, and the done page routes it to OnLeave, so none
// of those three sends a stop.
void SelfComPage::OnCancel(wxWizardEvent& event) {
    SendStop(m_document);
    OnLeave(event);
}

// --- intro

wxBEGIN_EVENT_TABLE(SelfComPageIntro, SelfComPage)
    EVT_WIZARD_PAGE_CHANGED(wxID_ANY, SelfComPageIntro::OnChanged)
wxEND_EVENT_TABLE()

SelfComPageIntro::SelfComPageIntro(SelfCommissioning* wizard) : SelfComPage(nullptr, wizard) {
    // The base gets no document, so this page neither subscribes to values nor sends commands.
    SetSizer(Wrapped(this, selfcomtext::Intro.GetText(selfcomtext::Brand())));
}

SelfComPageIntro::~SelfComPageIntro() = default;

// The labels are all the intro page sets on entry; handled here, the
// notice goes no further than the page.
void SelfComPageIntro::OnChanged(wxWizardEvent&) {}

// --- config

wxBEGIN_EVENT_TABLE(SelfComPageConfig, SelfComPage)
    EVT_WIZARD_PAGE_CHANGED(wxID_ANY, SelfComPageConfig::OnChanged)
    EVT_WIZARD_PAGE_CHANGING(wxID_ANY, SelfComPageConfig::OnLeave)
    EVT_WIZARD_CANCEL(wxID_ANY, SelfComPageConfig::OnCancel)
    EVT_COMMAND_ENTER(ID_SELF_COMMISSIONING_NOTIFICATION, SelfComPageConfig::OnNotification)
wxEND_EVENT_TABLE()

SelfComPageConfig::SelfComPageConfig(InverterDocument* document, SelfCommissioning* wizard)
    : SelfComPage(document, wizard, kNextButton) {
    // The two motor-type selections stand above the box and the basic parameters inside it. All
    // controls are created here, and later changes of the motor type only show or hide them.
    m_main = new wxBoxSizer(wxVERTICAL);
    AddControl(m_main, SPF::Id::kMotorTypeSelection);
    AddControl(m_main, SPF::Id::kMotorType);
    m_basic = new wxStaticBoxSizer(wxVERTICAL, this, selfcomtext::ConfigBasic.GetText());
    for (uint32_t id : kBasicParameters)
        AddControl(m_basic, id);
    m_main->Add(m_basic, 0, wxEXPAND);
    SetSizer(m_main);
    // The wizard sizes its page area once, from its pages' sizes before the
    // first one shows; the rows this page shows follow the motor type later.
    // It asks for the room of every row it can show.
    SetMinSize(GetBestSize());
    // Hidden only after the minimum size was taken, so that their room is already counted. For the
    // main family RefreshVisibility decides on entry what appears. For the second family it
    // returns at once, so these three rows stay hidden for the life of the page.
    for (uint32_t id : {SPF::Id::kMotorType, SPF::Id::kRatedVoltage, SPF::Id::kPowerFactor})
        if (ControlItem* item = GetControl(id))
            item->Hide();
}

SelfComPageConfig::~SelfComPageConfig() = default;

// Creates the control as a child of the page, which destroys it, and files it under its id;
// m_controls owns nothing. Without a document, or when the factory gives no control, nothing is
// added, and GetControl later returns null for that id.
ControlItem* SelfComPageConfig::AddControl(wxSizer* sizer, uint32_t id) {
    ControlItem* item = m_document ? ControlItemFactory::CreateForParameter(id, m_document, PropertyMap(), this,
                                                                             wxID_ANY, wxDefaultPosition,
                                                                             wxDefaultSize, 0, L"ControlItem")
                                   : nullptr;
    if (!item)
        return nullptr;
    sizer->Add(item, 0, wxEXPAND);
    m_controls.emplace_back(id, item);
    return item;
}

ControlItem* SelfComPageConfig::GetControl(uint32_t id) const {
    for (const auto& [controlId, item] : m_controls)
        if (controlId == id)
            return item;
    return nullptr;
}

// Chooses the visible rows from the motor type the drive holds now. Rated current, power, speed
// and frequency are not touched and so stay visible. Runs on entry and again with every
// notification of one of the two motor-type parameters.
void SelfComPageConfig::RefreshVisibility() {
    if (selfcom::FamilyOf(m_document) != Family::Kestro || !m_main || !m_basic)
        return;
    auto show = [this](uint32_t id, bool shown) {
        if (ControlItem* item = GetControl(id))
            item->Show(shown);
    };
    // The flags stand for rated voltage, extra motor data, power factor, parameter D and parameter
    // E, in this order; the calls below depend on it.
    auto showMotorData = [&](bool a, bool b, bool c, bool d, bool e) {
        show(SPF::Id::kRatedVoltage, a);
        show(SPF::Id::kMotorDataExtra, b);
        show(SPF::Id::kPowerFactor, c);
        show(SPF::Id::kCommissioningParameterD, d);
        show(SPF::Id::kCommissioningParameterE, e);
    };
    // MCPC drives keep the motor type in another parameter, with a numbering of its own. The
    // selection that does not apply is hidden, so that the user never sees both.
    if (m_document->IsProcessorMCPC()) {
        show(SPF::Id::kMotorTypeSelection, false);
        show(SPF::Id::kMotorType, true);
        const int32_t v = m_document->GetParameterInt(SPF::Id::kMotorType, prop::kValue, 0);
        // A value other than 1 or 2 changes no motor data row: the rows stay as the last known
        // type left them.
        if (v == 1)
            showMotorData(true, false, true, false, false);
        else if (v == 2)
            showMotorData(false, false, false, false, false);
    } else {
        show(SPF::Id::kMotorTypeSelection, true);
        show(SPF::Id::kMotorType, false);
        const int32_t v = m_document->GetParameterInt(SPF::Id::kMotorTypeSelection, prop::kValue, 0);
        // Types 10, 20 and 30 show voltage and power factor. Of the others, 100 shows D alone, 110
        // the extra motor data with D and E, and 210 the extra motor data with E; any further
        // value hides all five rows.
        if (v == 10 || v == 20 || v == 30)
            showMotorData(true, false, true, false, false);
        else
            showMotorData(false, v == 110 || v == 210, false, v == 100 || v == 110, v == 110 || v == 210);
    }
    // Hidden windows take no room in a sizer, but the rows below move up or down only when the
    // layout is done again.
    m_main->Layout();
}

void SelfComPageConfig::OnChanged(wxWizardEvent&) {
    RefreshVisibility();
    Subscribe(SPF::Id::kMotorTypeSelection);
    Subscribe(SPF::Id::kMotorType);
}

void SelfComPageConfig::OnNotification(wxCommandEvent& event) {
    if (m_wizard->ShowLostConnection())
        return;
    const auto id = static_cast<uint32_t>(event.GetInt());
    if (id == SPF::Id::kMotorTypeSelection || id == SPF::Id::kMotorType)
        RefreshVisibility();
}

// --- release

wxBEGIN_EVENT_TABLE(SelfComPageRelease, SelfComPage)
    EVT_WIZARD_PAGE_CHANGED(wxID_ANY, SelfComPageRelease::OnChanged)
    EVT_WIZARD_PAGE_CHANGING(wxID_ANY, SelfComPageRelease::OnLeave)
    EVT_WIZARD_CANCEL(wxID_ANY, SelfComPageRelease::OnCancel)
    EVT_COMMAND_ENTER(ID_SELF_COMMISSIONING_NOTIFICATION, SelfComPageRelease::OnNotification)
wxEND_EVENT_TABLE()

SelfComPageRelease::SelfComPageRelease(InverterDocument* document, SelfCommissioning* wizard)
    : SelfComPage(document, wizard, kNextButton) {
    // The text of the page quotes a state in the drive's own words, state 3 for the main family
    // and state 0 for the second. The question marks stand in when the family is not known.
    wxString stateName = L"???";
    switch (selfcom::FamilyOf(document)) {
    case Family::Kestro: document->GetStateText(stateName, 3); break;
    case Family::Pendaro: document->GetStateText(stateName, 0); break;
    case Family::None: break;
    }
    auto* main = new wxBoxSizer(wxVERTICAL);
    main->Add(Wrapped(this, selfcomtext::Release.GetText(stateName)));
    auto* row = new wxBoxSizer(wxHORIZONTAL);
    const wxString label = document ? document->GetParameterLabel(SPF::Id::kDriveState) : wxString();
    row->Add(new wxStaticText(this, wxID_ANY, label, wxDefaultPosition, wxDefaultSize, 0, L"staticText"), 0,
             wxALIGN_CENTER_VERTICAL | wxTOP | wxBOTTOM, 20);
    m_stateField = new wxTextCtrl(this, wxID_ANY, wxString(), wxDefaultPosition, wxDefaultSize, wxTE_READONLY,
                                  wxDefaultValidator, L"text");
    // Wide enough for every name the drive's state may have, so that the
    // one it shows is whole.
    int width = m_stateField->GetSize().x;
    // Without a known family the limit is -1 and the loop does not run at all; that matters
    // because the loop uses the document without testing it. The limit is inclusive: 7 gives eight
    // names and 8 gives nine.
    const int32_t lastState = selfcom::FamilyOf(document) == Family::Kestro ? kLastKestroStateText
                              : selfcom::FamilyOf(document) == Family::Pendaro ? kLastPendaroStateText
                                                                                : -1;
    for (int32_t state = 0; state <= lastState; ++state) {
        wxString name;
        document->GetStateText(name, state);
        width = std::max(width, m_stateField->GetSizeFromTextSize(m_stateField->GetTextExtent(name)).x);
    }
    m_stateField->SetMinSize(wxSize(width, -1));
    row->Add(m_stateField, 0, wxALIGN_CENTER_VERTICAL | wxALL, 20);
    main->Add(row);
    m_status = new wxStaticText(this, wxID_ANY, wxString(), wxDefaultPosition, wxDefaultSize, 0, L"staticText");
    main->Add(m_status, 0, wxEXPAND | wxTOP | wxBOTTOM, 20);
    SetSizer(main);
}

SelfComPageRelease::~SelfComPageRelease() = default;

// The text stands for the colour too: when the text is unchanged, nothing is set or drawn again,
// which spares the line a repaint on repeated notifications. This holds as long as each text is
// used with one colour only; the same text with a new colour would be ignored.
void SelfComPageRelease::SetStatus(const wxString& text, const wxColour& colour) {
    if (m_status->GetLabel() == text)
        return;
    m_status->SetLabel(text);
    m_status->SetBackgroundColour(colour);
    m_status->Refresh();
}

// Next is enabled only while the drive is released, and is taken back when the release goes. If it
// is not released, a missing release is tested before a fault, so that a state matching both would
// ask for the release; what matches neither is shown as unknown. The state field is updated in all
// cases.
void SelfComPageRelease::RefreshStatus() {
    if (selfcom::IsReleased(m_document)) {
        EnableButton(this, kNextButton, true);
        // The band is cleared directly and not through SetStatus, because it returns to the page's
        // own background. An already empty band is left alone.
        if (!m_status->GetLabel().empty()) {
            m_status->SetLabel(wxString());
            m_status->SetBackgroundColour(GetBackgroundColour());
            m_status->Refresh();
        }
    } else {
        EnableButton(this, kNextButton, false);
        if (selfcom::IsReleaseMissing(m_document))
            SetStatus(L" " + selfcomtext::AssertRelease.GetText() + L" ", selfcom::WaitingColour());
        else if (selfcom::IsFaulted(m_document))
            SetStatus(L" " + selfcomtext::ErrorRelease.GetText() + L" ", selfcom::NotPossibleColour());
        else
            SetStatus(L" " + selfcomtext::UnknownState.GetText() + L" ", selfcom::NotPossibleColour());
    }
    if (m_document)
        m_document->UpdateStateDisplay(m_stateField);
}

// The state the document already holds is judged at once, so that the button and the text are
// right before the first notification.
void SelfComPageRelease::OnChanged(wxWizardEvent&) {
    Subscribe(SPF::Id::kDriveState);
    RefreshStatus();
}

void SelfComPageRelease::OnNotification(wxCommandEvent& event) {
    if (m_wizard->ShowLostConnection())
        return;
    if (static_cast<uint32_t>(event.GetInt()) == SPF::Id::kDriveState)
        RefreshStatus();
}

// --- standstill

wxBEGIN_EVENT_TABLE(SelfComPageStandstill, SelfComPage)
    EVT_WIZARD_PAGE_CHANGED(wxID_ANY, SelfComPageStandstill::OnChanged)
    EVT_WIZARD_PAGE_CHANGING(wxID_ANY, SelfComPageStandstill::OnLeave)
    EVT_WIZARD_CANCEL(wxID_ANY, SelfComPageStandstill::OnCancel)
    EVT_COMMAND_ENTER(ID_SELF_COMMISSIONING_NOTIFICATION, SelfComPageStandstill::OnNotification)
wxEND_EVENT_TABLE()

SelfComPageStandstill::SelfComPageStandstill(InverterDocument* document, SelfCommissioning* wizard)
    : SelfComPage(document, wizard, kNextButton) {
    auto* main = new wxBoxSizer(wxVERTICAL);
    main->Add(Wrapped(this, selfcomtext::Standstill.GetText(selfcomtext::Brand())));
    m_status = new wxStaticText(this, wxID_ANY, wxString(), wxDefaultPosition, wxDefaultSize, 0, L"staticText");
    main->Add(m_status, 0, wxEXPAND | wxTOP | wxBOTTOM, 20);
    SetSizer(main);
}

SelfComPageStandstill::~SelfComPageStandstill() = default;

// Keeps Next and the text in step: the button is enabled exactly while the standstill text is
// shown, and the waiting colour marks the time until then.
void SelfComPageStandstill::RefreshStatus() {
    if (selfcom::IsAtStandstill(m_document)) {
        EnableButton(this, kNextButton, true);
        m_status->SetLabel(selfcomtext::StandstillOk.GetText());
        m_status->SetBackgroundColour(GetBackgroundColour());
    } else {
        EnableButton(this, kNextButton, false);
        m_status->SetLabel(L" " + selfcomtext::AssertStandstill.GetText() + L" ");
        m_status->SetBackgroundColour(selfcom::WaitingColour());
    }
    m_status->Refresh();
}

void SelfComPageStandstill::OnChanged(wxWizardEvent&) {
    Subscribe(SPF::Id::kMotorVoltage);
    Subscribe(SPF::Id::kDriveState);
    RefreshStatus();
}

// Only a voltage notification renews the display. Either value then goes to the transition
// function, which may send the wizard back to the release page; that jump needs the page to be the
// current one, the display does not.
void SelfComPageStandstill::OnNotification(wxCommandEvent& event) {
    if (m_wizard->ShowLostConnection())
        return;
    const auto id = static_cast<uint32_t>(event.GetInt());
    if (id == SPF::Id::kMotorVoltage)
        RefreshStatus();
    if (!IsCurrent(m_wizard, this))
        return;
    if (selfcom::OnStandstillNotification(selfcom::FamilyOf(m_document), id, DriveState(m_document)) ==
        Step::Release)
        m_wizard->JumpTo(m_wizard->GetReleasePage());
}

// --- start

wxBEGIN_EVENT_TABLE(SelfComPageStart, SelfComPage)
    EVT_WIZARD_PAGE_CHANGED(wxID_ANY, SelfComPageStart::OnChanged)
    EVT_WIZARD_PAGE_CHANGING(wxID_ANY, SelfComPageStart::OnLeave)
    EVT_WIZARD_CANCEL(wxID_ANY, SelfComPageStart::OnCancel)
    EVT_COMMAND_ENTER(ID_SELF_COMMISSIONING_NOTIFICATION, SelfComPageStart::OnNotification)
wxEND_EVENT_TABLE()

SelfComPageStart::SelfComPageStart(InverterDocument* document, SelfCommissioning* wizard)
    : SelfComPage(document, wizard) {
    // The text names the Next button by the label it really carries, so both come from the same
    // library text and stay equal in every language.
    SetSizer(Wrapped(this, selfcomtext::Start.GetText(selfcomtext::Brand(), mvx::libtext::ButtonNext.GetText())));
}

SelfComPageStart::~SelfComPageStart() = default;

// Next is not disabled here, because the user starts the run with it. Until then the page only
// watches whether the conditions checked by the two pages before still hold.
void SelfComPageStart::OnChanged(wxWizardEvent&) {
    Subscribe(SPF::Id::kMotorVoltage);
    Subscribe(SPF::Id::kDriveState);
}

void SelfComPageStart::OnNotification(wxCommandEvent& event) {
    if (!IsCurrent(m_wizard, this) || m_wizard->ShowLostConnection())
        return;
    const auto id = static_cast<uint32_t>(event.GetInt());
    if (id != SPF::Id::kDriveState && id != SPF::Id::kMotorVoltage)
        return;
    // The fallback of -1.0 keeps an absent voltage apart from a measured 0, which would look like
    // a motor at rest.
    const double voltage =
        m_document ? m_document->GetParameterDouble(SPF::Id::kMotorVoltage, prop::kValue, -1.0) : -1.0;
    // A condition that no longer holds leads back to the page that checks it, and the user has to
    // pass that page again before the start. Stay falls to the default and leaves the page as it
    // is.
    switch (selfcom::OnStartNotification(selfcom::FamilyOf(m_document), id, DriveState(m_document), voltage)) {
    case Step::Release: m_wizard->JumpTo(m_wizard->GetReleasePage()); break;
    case Step::Standstill: m_wizard->JumpTo(m_wizard->GetStandstillPage()); break;
    case Step::Unexpected: Report(kStartNotificationLine); break;
    default: break;
    }
}

// --- activation

wxBEGIN_EVENT_TABLE(SelfComPageProcessActivate, SelfComPage)
    EVT_WIZARD_PAGE_CHANGED(wxID_ANY, SelfComPageProcessActivate::OnChanged)
    EVT_WIZARD_PAGE_CHANGING(wxID_ANY, SelfComPageProcessActivate::OnLeave)
    EVT_WIZARD_CANCEL(wxID_ANY, SelfComPageProcessActivate::OnCancel)
wxEND_EVENT_TABLE()

SelfComPageProcessActivate::SelfComPageProcessActivate(InverterDocument* document, SelfCommissioning* wizard)
    : SelfComPage(document, wizard, kNextButton), m_relay(this) {
    SetSizer(Wrapped(this, selfcomtext::Activating.GetText()));
    // The answer to the start comes as an event, of a type that depends on the family. The main
    // family's type is known here; the second family's is registered by the program at run time
    // and is wxEVT_NULL if nobody did, in which case there is nothing to bind.
    Bind(KestroStartSelfComReplyWxEventType, &SelfComPageProcessActivate::OnStartReply, this);
    if (const wxEventType type = selfcom::GetSecondFamilyStartReplyType(); type != wxEVT_NULL)
        Bind(wxEventTypeTag<wxCommandEvent>(type), &SelfComPageProcessActivate::OnSecondFamilyReply, this);
}

// Entering the page is what starts the run, so every entry sends the start command. Both buttons
// are disabled before it goes out: the user can only wait for the answer or cancel. The answer is
// addressed to the relay and ends in ApplyStartResult.
void SelfComPageProcessActivate::OnChanged(wxWizardEvent&) {
    EnableButton(this, kBackButton, false);
    EnableButton(this, kNextButton, false);
    if (m_document)
        m_document->StartSelfCommissioning(m_relay.Get());
}

void SelfComPageProcessActivate::OnStartReply(wxCommandEvent& event) {
    // The cast relies on the binding in the constructor: this handler is bound to that one event
    // type only and must not be bound to another.
    ApplyStartResult(static_cast<KestroStartSelfComReplyWxEvent&>(event).GetResult());
}

void SelfComPageProcessActivate::OnSecondFamilyReply(wxEvent& event) {
    ApplyStartResult(selfcom::GetSecondFamilyStartReplyResult(event));
}

void SelfComPageProcessActivate::ApplyStartResult(int32_t result) {
    // Only the page that waits for the start acts on its answer: after a
    // jump to the error page the run is over, and a late answer must not
    // bring it back to life.
    if (!IsCurrent(m_wizard, this))
        return;
    // Zero means that the drive accepted the start. For any other result the link is asked first,
    // so that a start that failed because the connection went is shown as a lost connection and
    // not as a refusal by the drive.
    if (result == 0)
        m_wizard->JumpTo(m_wizard->GetActivePage());
    else if (!m_wizard->ShowLostConnection())
        m_wizard->JumpToError(selfcomtext::ErrorActivate.GetText(selfcomtext::Brand()));
}

// --- active

wxBEGIN_EVENT_TABLE(SelfComPageProcessActive, SelfComPage)
    EVT_WIZARD_PAGE_CHANGED(wxID_ANY, SelfComPageProcessActive::OnChanged)
    EVT_WIZARD_PAGE_CHANGING(wxID_ANY, SelfComPageProcessActive::OnLeave)
    EVT_WIZARD_CANCEL(wxID_ANY, SelfComPageProcessActive::OnCancel)
    EVT_COMMAND_ENTER(ID_SELF_COMMISSIONING_NOTIFICATION, SelfComPageProcessActive::OnNotification)
wxEND_EVENT_TABLE()

SelfComPageProcessActive::SelfComPageProcessActive(InverterDocument* document, SelfCommissioning* wizard)
    : SelfComPage(document, wizard, kNextButton) {
    SetSizer(Wrapped(this, selfcomtext::Active.GetText()));
}

SelfComPageProcessActive::~SelfComPageProcessActive() = default;

// Next and Back stay disabled while the drive measures; the page is left through notifications or
// Cancel. Without a known family the case is reported and nothing is subscribed. That early return
// also guarantees the document used below it.
void SelfComPageProcessActive::OnChanged(wxWizardEvent&) {
    EnableButton(this, kBackButton, false);
    EnableButton(this, kNextButton, false);
    const Family family = selfcom::FamilyOf(m_document);
    if (family == Family::None) {
        Report(kActiveEntryLine);
        return;
    }
    Subscribe(SPF::Id::kDriveState);
    // An MCPC drive gets no subscription to the confirmation request, so on such a drive the drive
    // state alone moves this page on.
    if (family == Family::Kestro && !m_document->IsProcessorMCPC())
        Subscribe(SPF::Id::kCommissioningConfirmation);
    // The counter runs on across entries; the flag starts again.
    const int counter = m_progress.counter;
    // EnterActive returns a whole new structure, so the counter saved above has to be put back
    // after the assignment, not before it.
    m_progress = selfcom::EnterActive(family, DriveState(m_document));
    m_progress.counter = counter;
}

// Turns the result of a transition function into the jump. The paused page may not exist, and then
// the wizard stays where it is. Stay falls to the default; the line is used only for the report of
// an unexpected value.
void SelfComPageProcessActive::Go(Step step, int line) {
    switch (step) {
    case Step::Error: m_wizard->JumpToFailure(); break;
    case Step::Reset: m_wizard->JumpTo(m_wizard->GetResetPage()); break;
    case Step::Paused:
        if (m_wizard->GetPausedPage())
            m_wizard->JumpTo(m_wizard->GetPausedPage());
        break;
    case Step::Unexpected: Report(line); break;
    default: break;
    }
}

void SelfComPageProcessActive::OnNotification(wxCommandEvent& event) {
    // The order matters: the link is asked only while this page is shown, since the question
    // itself may move the wizard to the error page.
    if (!IsCurrent(m_wizard, this) || m_wizard->ShowLostConnection())
        return;
    const auto id = static_cast<uint32_t>(event.GetInt());
    const Family family = selfcom::FamilyOf(m_document);
    if (id == SPF::Id::kDriveState)
        Go(selfcom::OnActiveState(family, DriveState(m_document), m_progress), kActiveNotificationLine);
    else if (id == SPF::Id::kCommissioningConfirmation && family == Family::Kestro)
        Go(selfcom::OnActiveConfirmation(
               family, m_document->GetParameterUInt(SPF::Id::kCommissioningConfirmation, prop::kValue, 0)),
           kActiveNotificationLine);
}

// --- paused

wxBEGIN_EVENT_TABLE(SelfComPageProcessPaused, SelfComPage)
    EVT_WIZARD_PAGE_CHANGED(wxID_ANY, SelfComPageProcessPaused::OnChanged)
    EVT_WIZARD_PAGE_CHANGING(wxID_ANY, SelfComPageProcessPaused::OnChanging)
    EVT_WIZARD_CANCEL(wxID_ANY, SelfComPageProcessPaused::OnCancel)
    EVT_COMMAND_ENTER(ID_SELF_COMMISSIONING_NOTIFICATION, SelfComPageProcessPaused::OnNotification)
wxEND_EVENT_TABLE()

SelfComPageProcessPaused::SelfComPageProcessPaused(InverterDocument* document, SelfCommissioning* wizard)
    : SelfComPage(document, wizard, kBackButton), m_relay(this) {
    m_main = new wxBoxSizer(wxVERTICAL);
    m_main->Add(Wrapped(this, selfcomtext::Pause.GetText()));
    m_blockA = Wrapped(this, selfcomtext::Standstill.GetText() + L"\n" + selfcomtext::StandstillOk.GetText());
    m_main->Add(m_blockA);
    m_blockB = Wrapped(this, selfcomtext::PausePmaSynRm.GetText());
    m_main->Add(m_blockB);
    // The third block sets the warning picture beside its text. The file is looked up before it is
    // loaded, because the toolkit would log an error for a missing one; without the picture the
    // text stands alone.
    m_blockC = new wxBoxSizer(wxHORIZONTAL);
    const wxString warning = GetResourceFilePath(L"warning.png");
    wxImage image;
    if (wxFileExists(warning) && image.LoadFile(warning, wxBITMAP_TYPE_ANY))
        m_blockC->Add(new wxStaticBitmap(this, wxID_ANY, wxBitmap(image), wxDefaultPosition, wxDefaultSize, 0,
                                         L"staticBitmap"),
                      0, wxALIGN_CENTER_VERTICAL | wxLEFT, 10);
    m_blockC->Add(Wrapped(this, selfcomtext::PausePmaSynRmWarning.GetText()), 0, wxALIGN_CENTER_VERTICAL | wxLEFT,
                  10);
    m_main->Add(m_blockC);
    SetSizer(m_main);
    // The page starts with the standstill block alone. It must be hidden or shown as whole sizers,
    // which the sizer applies to every label in them.
    m_main->Hide(m_blockB);
    m_main->Hide(m_blockC);
    Bind(KestroContinueSelfComReplyWxEventType, &SelfComPageProcessPaused::OnContinueReply, this);
}

// The value 3 shows the second and third block and hides the first; every other value does the
// opposite. So exactly one of the two views is visible, and the layout closes the gap of the
// hidden one.
void SelfComPageProcessPaused::ShowBlocks(uint32_t confirmation) {
    if (!m_blockA || !m_blockB || !m_blockC)
        return;
    const bool warning = confirmation == 3;
    m_main->Show(m_blockA, !warning);
    m_main->Show(m_blockB, warning);
    m_main->Show(m_blockC, warning);
    Layout();
}

// The second block speaks for the third as well, as ShowBlocks always switches them together.
bool SelfComPageProcessPaused::IsWarningShown() const { return m_main->IsShown(m_blockB); }

// Next stays enabled, as it is the user's confirmation. The blocks are not renewed here: a further
// pause first shows the view of the one before, until the confirmation value is notified.
void SelfComPageProcessPaused::OnChanged(wxWizardEvent&) {
    EnableButton(this, kBackButton, false);
    Subscribe(SPF::Id::kDriveState);
    if (IsMpOrMpm(m_document))
        Subscribe(SPF::Id::kCommissioningConfirmation);
}

// Next has no handler of its own: leaving the page is what sends the confirmation to the drive.
// Cancel does not pass here; it goes to OnCancel, which sends the stop instead.
void SelfComPageProcessPaused::OnChanging(wxWizardEvent& event) {
    // The confirmation is the user's: a wizard that gives up on a lost
    // link must not give it in the user's place to a drive that answers
    // again.
    if (m_document && !m_wizard->HasLostConnection())
        m_document->ContinueSelfCommissioning(m_relay.Get());
    OnLeave(event);
}

void SelfComPageProcessPaused::OnNotification(wxCommandEvent& event) {
    if (!IsCurrent(m_wizard, this) || m_wizard->ShowLostConnection())
        return;
    const auto id = static_cast<uint32_t>(event.GetInt());
    const Family family = selfcom::FamilyOf(m_document);
    // The two values have separate tasks: the drive state can only end the run as a failure, while
    // the confirmation value either returns to the active page or, when it asks for neither a jump
    // nor a report, selects the blocks to show.
    if (id == SPF::Id::kDriveState) {
        switch (selfcom::OnPausedState(family, DriveState(m_document))) {
        case Step::Error: m_wizard->JumpToFailure(); break;
        case Step::Unexpected: Report(kPausedNotificationLine); break;
        default: break;
        }
    } else if (id == SPF::Id::kCommissioningConfirmation) {
        const uint32_t value = m_document->GetParameterUInt(SPF::Id::kCommissioningConfirmation, prop::kValue, 0);
        switch (selfcom::OnPausedConfirmation(family, value)) {
        case Step::Active: m_wizard->JumpTo(m_wizard->GetActivePage()); break;
        case Step::Unexpected: Report(kPausedNotificationLine); break;
        default: ShowBlocks(value); break;
        }
    }
}

// The request goes out while this page is being left, so its answer usually finds another page
// shown. That is why the test here is not whether this page is the current one, as it is for the
// answer to the start.
void SelfComPageProcessPaused::OnContinueReply(wxCommandEvent& event) {
    // A refusal ends the run from whichever page the measurement has
    // reached, but one that comes after the run ended changes nothing.
    wxWizardPage* current = m_wizard->GetCurrentPage();
    if (!current || current == m_wizard->GetErrorPage() || current == m_wizard->GetDonePage())
        return;
    // An accepted confirmation needs nothing more. For a refusal the link is asked first, so that
    // a lost connection is named as the reason where it is one.
    if (static_cast<KestroContinueSelfComReplyWxEvent&>(event).GetResult() != 0 && !m_wizard->ShowLostConnection())
        m_wizard->JumpToError(selfcomtext::ErrorActivate.GetText(selfcomtext::Brand()));
}

// --- reset

wxBEGIN_EVENT_TABLE(SelfComPageProcessReset, SelfComPage)
    EVT_WIZARD_PAGE_CHANGED(wxID_ANY, SelfComPageProcessReset::OnChanged)
    EVT_WIZARD_PAGE_CHANGING(wxID_ANY, SelfComPageProcessReset::OnLeave)
    EVT_WIZARD_CANCEL(wxID_ANY, SelfComPageProcessReset::OnCancel)
    EVT_COMMAND_ENTER(ID_SELF_COMMISSIONING_NOTIFICATION, SelfComPageProcessReset::OnNotification)
wxEND_EVENT_TABLE()

SelfComPageProcessReset::SelfComPageProcessReset(InverterDocument* document, SelfCommissioning* wizard)
    : SelfComPage(document, wizard, kNextButton) {
    SetSizer(Wrapped(this, selfcomtext::Init.GetText()));
}

SelfComPageProcessReset::~SelfComPageProcessReset() = default;

void SelfComPageProcessReset::OnChanged(wxWizardEvent&) {
    EnableButton(this, kBackButton, false);
    EnableButton(this, kNextButton, false);
    Subscribe(SPF::Id::kDriveState);
}

void SelfComPageProcessReset::OnNotification(wxCommandEvent& event) {
    // The link is asked last, so only a drive-state notification that reaches the shown page can
    // lead to the lost-connection page from here.
    if (!IsCurrent(m_wizard, this) || static_cast<uint32_t>(event.GetInt()) != SPF::Id::kDriveState ||
        m_wizard->ShowLostConnection())
        return;
    switch (selfcom::OnResetState(selfcom::FamilyOf(m_document), DriveState(m_document))) {
    case Step::Done: m_wizard->JumpTo(m_wizard->GetDonePage()); break;
    case Step::Unexpected: Report(kResetNotificationLine); break;
    default: break;
    }
}

// --- done

wxBEGIN_EVENT_TABLE(SelfComPageDone, SelfComPage)
    EVT_WIZARD_PAGE_CHANGED(wxID_ANY, SelfComPageDone::OnChanged)
    EVT_WIZARD_PAGE_CHANGING(wxID_ANY, SelfComPageDone::OnLeave)
    EVT_WIZARD_CANCEL(wxID_ANY, SelfComPageDone::OnLeave)
    EVT_COMMAND_ENTER(ID_SELF_COMMISSIONING_NOTIFICATION, SelfComPageDone::OnNotification)
wxEND_EVENT_TABLE()

namespace {

// A row of the score box: label, stretch, value.
wxStaticText* AddScoreRow(wxWindow* page, wxSizer* box, const wxString& label) {
    // The stretch spacer pushes the value to the right edge, which works only because the row is
    // added with wxEXPAND. The dash stays until a score arrives; the returned label belongs to the
    // page and is kept to be filled later.
    auto* row = new wxBoxSizer(wxHORIZONTAL);
    row->Add(new wxStaticText(page, wxID_ANY, label), 0, wxBOTTOM, 10);
    row->AddStretchSpacer(1);
    auto* value = new wxStaticText(page, wxID_ANY, L"-");
    row->Add(value, 0, wxBOTTOM, 10);
    box->Add(row, 0, wxEXPAND);
    return value;
}

// The identified parameters' box with its grid, showing an empty list.
wxStaticBoxSizer* AddResultBox(wxWindow* page, InverterDocument* document, wxSizer* main, ParameterGrid*& grid) {
    // Hands back two things: the box as the result and the grid through the reference. The grid is
    // a child of the page; the box takes the height left over in the main sizer.
    auto* box = new wxStaticBoxSizer(wxVERTICAL, page, selfcomtext::SelfComResults.GetText());
    grid = new ParameterGrid(page, L"panel");
    box->Add(grid, 1, wxEXPAND);
    main->Add(box, 1, wxEXPAND);
    if (document)
        grid->ShowParameterList(document, {}, false);
    return box;
}

}  // namespace

SelfComPageDone::SelfComPageDone(InverterDocument* document, SelfCommissioning* wizard)
    : SelfComPage(document, wizard) {
    m_main = new wxBoxSizer(wxVERTICAL);
    m_main->Add(Wrapped(this, selfcomtext::Done.GetText(selfcomtext::Brand())), 0, wxBOTTOM, 20);
    m_scoreBox = new wxStaticBoxSizer(wxVERTICAL, this, selfcomtext::Score.GetText());
    m_score = AddScoreRow(this, m_scoreBox, selfcomtext::Score.GetText());
    m_saliency = AddScoreRow(this, m_scoreBox, selfcomtext::SaliencyRatio.GetText());
    m_harmonics = AddScoreRow(this, m_scoreBox, selfcomtext::Harmonics.GetText());
    m_main->Add(m_scoreBox, 0, wxEXPAND);
    m_resultBox = AddResultBox(this, document, m_main, m_grid);
    SetSizer(m_main);
    // The score is hidden until ShowScore has a value from the drive.
    m_main->Hide(m_scoreBox);
    const bool oldMp = document && !selfcom::IsVersion130OrLater(document->GetDeviceVersion()) && IsMpOrMpm(document);
    // Decided once, at construction: the result box is hidden without a document, for MCPC drives,
    // for the second family and for MP or MPM drives before firmware 1.30. OnChanged and
    // OnNotification later ask the box itself instead of repeating these tests.
    if (!document || document->IsProcessorMCPC() || selfcom::FamilyOf(document) == Family::Pendaro || oldMp)
        m_main->Hide(m_resultBox);
    // Comes after the hiding, so that the hidden boxes do not count in the minimum size of the
    // page.
    m_main->SetSizeHints(this);
}

SelfComPageDone::~SelfComPageDone() = default;

bool SelfComPageDone::IsScoreBoxShown() const { return m_main->IsShown(m_scoreBox); }
// The box itself: what the user sees.
bool SelfComPageDone::IsResultBoxShown() const { return m_resultBox->GetStaticBox()->IsShown(); }
wxString SelfComPageDone::GetScoreText() const { return m_score->GetLabel(); }
wxString SelfComPageDone::GetSaliencyText() const { return m_saliency->GetLabel(); }
wxString SelfComPageDone::GetHarmonicsText() const { return m_harmonics->GetLabel(); }

void SelfComPageDone::ShowScore() {
    if (!m_document || AccessLevel() < KESTROpc::AccessApplication || !m_score || !m_saliency || !m_harmonics ||
        !m_scoreBox)
        return;
    const int32_t score = m_document->GetParameterInt(SPF::Id::kCommissioningScore, prop::kValue, 0);
    // A score of 0 means that there is nothing to rate, and the box goes again even if it was
    // shown before. From 1 to 5 the box appears; any other value renews the labels but leaves the
    // box as it was.
    if (score == 0) {
        m_main->Hide(m_scoreBox);
        Layout();
        return;
    }
    if (score >= 1 && score <= 5)
        m_main->Show(m_scoreBox);
    m_score->SetLabel(selfcom::ScoreText(score));
    // The drive gives a fraction and the page shows a percentage: 0.125 becomes " 12.50%". The
    // same goes for the harmonics below.
    m_saliency->SetLabel(
        selfcom::PercentText(m_document->GetParameterDouble(SPF::Id::kSaliencyRatio, prop::kValue, 0.0)));
    m_harmonics->SetLabel(selfcom::PercentText(m_document->GetParameterDouble(SPF::Id::kHarmonics, prop::kValue, 0.0)));
    Layout();
}

// The list is built anew from the values the document holds now, so a repeated notification
// replaces the list and does not add to it.
void SelfComPageDone::ShowResults() {
    if (!m_document)
        return;
    m_results = selfcom::BuildResultList(*m_document);
    m_grid->ShowParameterList(m_document, m_results, false);
    Layout();
}

void SelfComPageDone::OnChanged(wxWizardEvent&) {
    EnableButton(this, kBackButton, false);
    // The run is over and there is nothing left to cancel, so the button is hidden and Finish
    // remains.
    if (wxWindow* cancel = WizardButton(this, kCancelButton))
        cancel->Hide();
    if (!m_document)
        return;
    if (IsMpOrMpm(m_document) && AccessLevel() >= KESTROpc::AccessUser) {
        // The subscription comes before the read, so that the answer finds the page already
        // listening; the value is shown from OnNotification, not here.
        Subscribe(SPF::Id::kCommissioningScore);
        m_document->ReadParameter(SPF::Id::kCommissioningScore);
    }
    // The box is filled whenever it is shown, not only on MP and MPM
    // drives: a drive whose processor has no name here (the built-in
    // simulator is one) shows it too, and an empty box would say that the
    // run identified nothing.
    if (IsResultBoxShown()) {
        Subscribe(SPF::Id::kIdentifiedParameters);
        m_document->ReadParameter(SPF::Id::kIdentifiedParameters);
    }
    // Read on every drive, whether or not a box is shown, since the run may have changed the motor
    // parameters that the document still holds with their old values.
    m_document->ReadMotorParameters();
}

void SelfComPageDone::OnNotification(wxCommandEvent& event) {
    const auto id = static_cast<uint32_t>(event.GetInt());
    if (id == SPF::Id::kIdentifiedParameters && IsResultBoxShown())
        ShowResults();
    else if (id == SPF::Id::kCommissioningScore && AccessLevel() >= KESTROpc::AccessApplication)
        ShowScore();
}

// --- error

wxBEGIN_EVENT_TABLE(SelfComPageError, SelfComPage)
    EVT_WIZARD_PAGE_CHANGED(wxID_ANY, SelfComPageError::OnChanged)
    EVT_COMMAND_ENTER(ID_SELF_COMMISSIONING_NOTIFICATION, SelfComPageError::OnNotification)
wxEND_EVENT_TABLE()

SelfComPageError::SelfComPageError(InverterDocument* document, SelfCommissioning* wizard)
    : SelfComPage(document, wizard) {
    m_main = new wxBoxSizer(wxVERTICAL);
    // Remembers the text that the block was made from; ShowMessage compares with it to see whether
    // a new block is needed.
    m_shownMessage = selfcomtext::SelfComError.GetText();
    m_message = Wrapped(this, m_shownMessage);
    m_main->Add(m_message, 0, wxBOTTOM, 20);
    m_resultBox = AddResultBox(this, document, m_main, m_grid);
    SetSizer(m_main);
    // Stays hidden until ShowResults, because a failed run need not have identified anything.
    m_main->Hide(m_resultBox);
    m_main->SetSizeHints(this);
}

SelfComPageError::~SelfComPageError() {
    // Before the compare values go: their notice must not reach a page
    // half destroyed.
    Unsubscribe();
    if (m_document && AccessLevel() >= KESTROpc::AccessUser && selfcom::IsVersion130OrLater(m_document->GetDeviceVersion()))
        m_document->ClearCompareValues();
}

bool SelfComPageError::IsResultBoxShown() const { return m_resultBox->GetStaticBox()->IsShown(); }

wxString SelfComPageError::GetMessage() const { return TextOf(m_message); }

// Shows the box as well, unlike its counterpart on the done page, where the box is visible from
// the start or not at all.
void SelfComPageError::ShowResults() {
    if (!m_document)
        return;
    m_results = selfcom::BuildResultList(*m_document);
    m_grid->ShowParameterList(m_document, m_results, true);
    m_main->Show(m_resultBox);
    Layout();
}

void SelfComPageError::ShowMessage() {
    // The wizard's text is the base. Only a failure reported by the drive gets the drive's reasons
    // added, so the text can still grow as the error words arrive.
    wxString text = m_wizard->GetErrorText();
    if (m_wizard->IsDriveFailure() && m_document)
        text = selfcom::FailureText(text, *m_document);
    // Every notification of an error word asks again: the block is made
    // anew only when its text changes.
    if (m_message && text == m_shownMessage)
        return;
    if (m_message) {
        // Both steps are needed, in this order: Clear destroys the label windows, and Remove then
        // destroys the emptied sizer. With Remove alone the old labels would remain on the page as
        // its children, under the new text.
        m_message->Clear(true);
        m_main->Remove(m_message);
    }
    m_shownMessage = text;
    m_message = Wrapped(this, text);
    // Position 0 keeps the message above the result box, where the first block stood.
    m_main->Insert(0, m_message, 0, wxBOTTOM, 20);
    Layout();
}

// A failed run with identified values: the drive tells so in its error
// words, from firmware 1.30 of the MP and MPM processors.
bool SelfComPageError::WatchesForResults() const {
    return m_document && AccessLevel() >= KESTROpc::AccessUser &&
           selfcom::IsVersion130OrLater(m_document->GetDeviceVersion()) && IsMpOrMpm(m_document);
}

void SelfComPageError::OnChanged(wxWizardEvent&) {
    EnableButton(this, kBackButton, false);
    EnableButton(this, kNextButton, false);
    ShowMessage();
    if (!m_document)
        return;
    // Two separate reasons to follow the error words: they may announce identified values, and
    // they name the causes of a failure. With neither, the message is final and the page
    // subscribes to nothing.
    const bool results = WatchesForResults();
    const bool failure = m_wizard->IsDriveFailure();
    if (!results && !failure)
        return;
    Subscribe(SPF::Id::kErrorWord2);
    Subscribe(SPF::Id::kErrorWord1);
    // The second family reports its error with its state, which the
    // wizard's timer reads.
    if (results || selfcom::FamilyOf(m_document) == Family::Kestro) {
        m_document->ReadParameter(SPF::Id::kErrorWord2);
        m_document->ReadParameter(SPF::Id::kErrorWord1);
    }
}

void SelfComPageError::OnNotification(wxCommandEvent& event) {
    if (!m_document)
        return;
    const auto id = static_cast<uint32_t>(event.GetInt());
    if (id == SPF::Id::kErrorWord1 || id == SPF::Id::kErrorWord2) {
        // The message is renewed before the test for results, so the reasons also appear on drives
        // for which no results are watched.
        if (m_wizard->IsDriveFailure())
            ShowMessage();
        if (!WatchesForResults())
            return;
        const int32_t value = m_document->GetParameterInt(id, prop::kValue, 0);
        (id == SPF::Id::kErrorWord1 ? m_lastWord1 : m_lastWord2) = value;
        // The two words arrive in separate notifications, so the last value of each is kept and
        // the pair is tested each time. The comparison is for equality: word 1 must have bit 24
        // and no other, and word 2 must be 0, so one further error means that no results are
        // fetched.
        if (m_lastWord1 == selfcom::kFailedRunWithResults && m_lastWord2 == 0) {
            // Ends the watch on the error words, so the results are requested once and the message
            // stays as it is from here on. The new subscription has to follow, because Unsubscribe
            // would drop it too.
            Unsubscribe();
            Subscribe(SPF::Id::kIdentifiedParameters);
            m_document->ReadParameter(SPF::Id::kIdentifiedParameters);
            m_document->ReadMotorParameters();
        }
    } else if (id == SPF::Id::kIdentifiedParameters) {
        ShowResults();
    }
}
