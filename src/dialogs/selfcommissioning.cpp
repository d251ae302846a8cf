/*
 * Guides a drive through its self-commissioning measurement in a wizard. The functions in selfcom
 * hold the rules: they turn a family, a drive state or a confirmation value into a Step, and read
 * errors and results from the document, without showing a page themselves. The wizard class
 * creates and links the pages, asks the drive for its state on each timer tick and jumps to the
 * error page when the connection is lost. RunSelfCommissioning keeps the wizard alive for one
 * modal run.
 */
#include "dialogs/selfcommissioning.h"

#include "comm/firmwareversions.h"
#include "comm/replyevents.h"
#include "comm/spfnativeid.h"
#include "dialogs/selfcommissioningpages.h"
#include "dialogs/selfcommissioningtexts.h"
#include "documents/commandids.h"
#include "documents/inverterdocument.h"
#include "documents/propertynames.h"
#include "documents/shellservices.h"
#include "shell/makerregistry.h"

#include <wx/app.h>
#include <wx/filefn.h>
#include <wx/image.h>
#include <wx/sizer.h>

#include <algorithm>
#include <memory>

namespace selfcom {

namespace {

constexpr uint32_t kIdentifiedGroup = 33;
constexpr uint32_t kIdentifiedEntries = 16;
constexpr uint32_t kParameterGroup = 2;

// Main family: 2 waits for the release, 3 released, 4 measuring, 5 fault.
constexpr uint32_t kKestroReleaseMissing = 2;
constexpr uint32_t kKestroReleased = 3;
constexpr uint32_t kKestroMeasuring = 4;
constexpr uint32_t kKestroFault = 5;
// Error words 1 and 2 hold errors 1-31 and 32-62.
constexpr int32_t kErrorsPerWord = 31;
// Second family: 0 released and at rest, 2 fault, 3 waits for the release,
// 5 measuring, 7 not ready for a measurement.
constexpr uint32_t kPendaroReleased = 0;
constexpr uint32_t kPendaroFault = 2;
constexpr uint32_t kPendaroReleaseMissing = 3;
constexpr uint32_t kPendaroMeasuring = 5;
constexpr uint32_t kPendaroState7 = 7;
// A second-family drive reports its measuring state within this many polls
// after the start, or it has not measured.
constexpr int kPendaroPollsWithoutMeasuring = 4;

// Needs a document; the callers test the pointer before they get here.
uint32_t StateOf(const InverterDocument* document) {
    return document->GetParameterUInt(SPF::Id::kDriveState, prop::kValue, 0);
}

}  // namespace

// A missing document counts as Family::None, for which the state tests below give false and most
// step functions give Step::Unexpected.
Family FamilyOf(const InverterDocument* document) {
    if (!document)
        return Family::None;
    if (document->IsKestroFamily())
        return Family::Kestro;
    if (document->IsPendaroFamily())
        return Family::Pendaro;
    return Family::None;
}

// Compared as unsigned, so a negative version passes: -1 becomes 4294967295. OnTimer therefore
// rules out -1 on its own.
bool IsVersion130OrLater(int32_t version) { return static_cast<uint32_t>(version) >= SPF::Firmware::kVersion1_30; }

// The number alone says nothing without the family: 3 is the released state in the main family but
// the wait for the release in the second.
bool IsReleasedState(Family family, uint32_t state) {
    return (family == Family::Kestro && state == kKestroReleased) ||
           (family == Family::Pendaro && state == kPendaroReleased);
}

bool IsReleaseMissingState(Family family, uint32_t state) {
    return (family == Family::Kestro && state == kKestroReleaseMissing) ||
           (family == Family::Pendaro && state == kPendaroReleaseMissing);
}

bool IsFaultedState(Family family, uint32_t state) {
    return (family == Family::Kestro && state == kKestroFault) ||
           (family == Family::Pendaro && state == kPendaroFault);
}

// The main family is judged by the motor voltage alone, which has to be exactly 0, and the second
// by its state alone, so the other argument is ignored in each case.
bool IsAtStandstillValue(Family family, uint32_t state, double motorVoltage) {
    if (family == Family::Kestro)
        return motorVoltage == 0.0;
    return family == Family::Pendaro && state == kPendaroReleased;
}

bool IsReleased(const InverterDocument* document) {
    return document && IsReleasedState(FamilyOf(document), StateOf(document));
}

bool IsReleaseMissing(const InverterDocument* document) {
    return document && IsReleaseMissingState(FamilyOf(document), StateOf(document));
}

bool IsFaulted(const InverterDocument* document) {
    return document && IsFaultedState(FamilyOf(document), StateOf(document));
}

bool IsState7(const InverterDocument* document) {
    return document && FamilyOf(document) == Family::Pendaro && StateOf(document) == kPendaroState7;
}

bool IsAtStandstill(const InverterDocument* document) {
    if (!document)
        return false;
    // The fallback of -1.0 differs from 0, so a main-family drive without a known voltage does not
    // count as standing still.
    return IsAtStandstillValue(FamilyOf(document), StateOf(document),
                               document->GetParameterDouble(SPF::Id::kMotorVoltage, prop::kValue, -1.0));
}

// Decides whether the start page may stay after a parameter has changed. Step::Release sends the
// user back to the release and Step::Standstill back to waiting for the motor.
Step OnStartNotification(Family family, uint32_t id, uint32_t state, double motorVoltage) {
    switch (family) {
    case Family::Kestro:
        // The main family looks only at the parameter that was reported: a state other than 3 asks
        // for the release, a voltage of 1.5 for the standstill, and other parameters change
        // nothing.
        if (id == SPF::Id::kDriveState && !IsReleasedState(family, state))
            return Step::Release;
        if (id == SPF::Id::kMotorVoltage && !IsAtStandstillValue(family, state, motorVoltage))
            return Step::Standstill;
        return Step::Stay;
    case Family::Pendaro:
        // Only state 7 leads back to the release here. Any other state than 0, for example 3,
        // falls through to the standstill test and gives Step::Standstill, whichever parameter was
        // reported.
        if (id == SPF::Id::kDriveState && state == kPendaroState7)
            return Step::Release;
        if (!IsAtStandstillValue(family, state, motorVoltage))
            return Step::Standstill;
        return Step::Stay;
    case Family::None: break;
    }
    return Step::Unexpected;
}

Step OnStandstillNotification(Family family, uint32_t id, uint32_t state) {
    return id == SPF::Id::kDriveState && !IsReleasedState(family, state) ? Step::Release : Step::Stay;
}

// A drive that is already measuring on entry is marked as seen, so that the next state other than
// measuring counts as the end of the run.
ActiveProgress EnterActive(Family family, uint32_t state) {
    ActiveProgress progress;
    progress.seenActive = (family == Family::Kestro && state == kKestroMeasuring) ||
                          (family == Family::Pendaro && state == kPendaroMeasuring);
    return progress;
}

// Takes one polled state at a time and keeps in progress what has to outlast the call, so the same
// object must be passed for the whole run.
Step OnActiveState(Family family, uint32_t state, ActiveProgress& progress) {
    switch (family) {
    case Family::Kestro:
        if (state == kKestroFault)
            return Step::Error;
        // The run ends when the measuring state is left, not when it has not begun: the states 3,
        // 4, 4, 3 give Stay three times and then Reset.
        if (progress.seenActive && state != kKestroMeasuring)
            return Step::Reset;
        progress.seenActive = state == kKestroMeasuring;
        return Step::Stay;
    case Family::Pendaro:
        if (state == kPendaroFault)
            return Step::Error;
        // A drive that never said it measured has no result: the end of
        // its run is a failure, not a finished measurement.
        if (progress.seenActive && state != kPendaroMeasuring)
            return progress.assumed ? Step::Error : Step::Reset;
        progress.seenActive = state == kPendaroMeasuring;
        progress.assumed = false;
        // Only polls without the measuring state are counted. With the counter at 0, four polls of
        // state 0 set assumed, and a fifth gives Step::Error. If the fifth reports 5 instead,
        // assumed is cleared and the run can still end with Step::Reset.
        if (state != kPendaroMeasuring && ++progress.counter >= kPendaroPollsWithoutMeasuring) {
            // Long enough without the measuring state: the next state
            // other than it ends the run.
            progress.seenActive = true;
            progress.assumed = true;
            progress.counter = 0;
        }
        return Step::Stay;
    case Family::None: break;
    }
    return Step::Unexpected;
}

Step OnActiveConfirmation(Family family, uint32_t value) {
    if (family != Family::Kestro)
        return Step::Stay;
    // The values 2 and 3 pause the run, and OnPausedConfirmation resumes it with 0 or 4. A value
    // of 1 changes nothing in either direction, so the current page stays.
    return value == 2 || value == 3 ? Step::Paused : Step::Stay;
}

// Only the main family has a pause, so a second-family drive here is Step::Unexpected. Apart from
// a fault, the state does not end the pause; the confirmation value does.
Step OnPausedState(Family family, uint32_t state) {
    if (family != Family::Kestro)
        return Step::Unexpected;
    return state == kKestroFault ? Step::Error : Step::Stay;
}

Step OnPausedConfirmation(Family family, uint32_t value) {
    if (family != Family::Kestro)
        return Step::Unexpected;
    return value == 0 || value == 4 ? Step::Active : Step::Stay;
}

// The reset is over once the drive is back in a state of rest: 2 or 3 in the main family, 0 in the
// second.
Step OnResetState(Family family, uint32_t state) {
    switch (family) {
    case Family::Kestro: return state == kKestroReleaseMissing || state == kKestroReleased ? Step::Done : Step::Stay;
    case Family::Pendaro: return state == kPendaroReleased ? Step::Done : Step::Stay;
    case Family::None: break;
    }
    return Step::Unexpected;
}

// Turns the two error words into error numbers in ascending order. In the main family each bit is
// one error: words 0x5 and 0x2 give 1, 3 and 33.
std::vector<int32_t> DriveErrorNumbers(Family family, uint32_t errorWord1, uint32_t errorWord2) {
    std::vector<int32_t> numbers;
    switch (family) {
    case Family::Kestro:
        // Bit 31 of either word stands for no error number.
        for (int32_t bit = 0; bit < kErrorsPerWord; ++bit)
            if (errorWord1 & (1u << bit))
                numbers.push_back(bit + 1);
        for (int32_t bit = 0; bit < kErrorsPerWord; ++bit)
            if (errorWord2 & (1u << bit))
                numbers.push_back(bit + 1 + kErrorsPerWord);
        break;
    case Family::Pendaro:
        // The second word is the error number itself here, with 0 for no error; the first word is
        // not used.
        if (errorWord2 != 0)
            numbers.push_back(static_cast<int32_t>(errorWord2));
        break;
    case Family::None: break;
    }
    return numbers;
}

wxString FailureText(const wxString& failure, const InverterDocument& document) {
    const std::vector<int32_t> numbers =
        DriveErrorNumbers(FamilyOf(&document), document.GetParameterUInt(SPF::Id::kErrorWord1, prop::kValue, 0),
                          document.GetParameterUInt(SPF::Id::kErrorWord2, prop::kValue, 0));
    // Without a reported error the failure text stays as it is, with no empty line added.
    if (numbers.empty())
        return failure;
    // Together with the line break that starts each entry, this leaves one empty line before the
    // list.
    wxString text = failure + L"\n";
    for (int32_t number : numbers) {
        wxString reason;
        document.GetTemplateText(reason, number);
        text += wxString::Format(L"\n%d: ", static_cast<int>(number)) + reason;
    }
    return text;
}

wxString ScoreText(int32_t score) {
    wxString text = wxString::Format(L" %i", static_cast<int>(score));
    const mvx::ResText* rates[] = {&selfcomtext::Rate1, &selfcomtext::Rate2, &selfcomtext::Rate3,
                                   &selfcomtext::Rate4, &selfcomtext::Rate5};
    // A score outside 1 to 5 is shown as a bare number, which also keeps the index within the five
    // texts.
    if (score >= 1 && score <= 5)
        text += rates[score - 1]->GetText();
    return text;
}

wxString PercentText(double fraction) { return wxString::Format(L" %.2f", 100.0 * fraction) + L"%"; }

// Inserts the ID at its place by group and index. A parameter that cannot be read is left out.
void AddResultParameter(const InverterDocument& document, std::vector<uint32_t>& list, uint32_t id) {
    if (!document.CanReadParameter(id))
        return;
    auto keyOf = [&](uint32_t parameter) {
        // The group counts in thousands, so group 2 with index 15 gives 2015 and sorts after the
        // whole of group 1 as long as indexes stay below 1000. The 64-bit type keeps the product
        // from overflowing.
        return int64_t{document.GetParameterInt(parameter, prop::kGroupIndex, -1)} +
               1000 * int64_t{document.GetParameterInt(parameter, prop::kGroup, -1)};
    };
    std::vector<int64_t> keys;
    keys.reserve(list.size());
    // The keys are worked out anew on each call and stand in the same order as the IDs in the
    // list.
    for (uint32_t listed : list)
        keys.push_back(keyOf(listed));
    InsertIdByGroupIndex(list, keys, id, keyOf(id));
}

// Entry i of the identified group names a parameter by its number, and entry i + 16 has to exist
// beside it. If entry 3 holds 7 and entry 19 exists, parameter 7 of the parameter group is added.
std::vector<uint32_t> BuildResultList(const InverterDocument& document) {
    std::vector<uint32_t> list;
    for (uint32_t i = 1; i <= kIdentifiedEntries; ++i) {
        const uint32_t index = SPF::MakeNativeId(kIdentifiedGroup, i);
        const uint32_t value = SPF::MakeNativeId(kIdentifiedGroup, i + kIdentifiedEntries);
        if (!document.HasParameter(index) || !document.HasParameter(value))
            continue;
        const int32_t v = document.GetParameterInt(index, prop::kValue, 0);
        // A 0 marks an entry that names no parameter.
        if (v != 0)
            AddResultParameter(document, list, SPF::MakeNativeId(kParameterGroup, static_cast<uint32_t>(v)));
    }
    return list;
}

wxBitmap LoadResourceBitmap(const wxString& fileName) {
    const wxString path = GetResourceFilePath(fileName);
    // Asked first because loading a missing file would make the toolkit log an error; a missing
    // picture only leaves the bitmap empty.
    if (!wxFileExists(path))
        return wxNullBitmap;
    wxImage image;
    if (!image.LoadFile(path, wxBITMAP_TYPE_ANY))
        return wxNullBitmap;
    return wxBitmap(image);
}

wxEventType GetSecondFamilyStartReplyType() { return MakerRegistry::GetSecondFamilyStartReplyType(); }

int32_t GetSecondFamilyStartReplyResult(const wxEvent& event) {
    const auto result = MakerRegistry::GetSecondFamilyStartReplyResult();
    // As long as no reader is registered, the result is 1.
    return result ? result(event) : 1;
}

}  // namespace selfcom

// Creation by class name uses the default constructor, which sets up the timer but does not call
// Build, so such a wizard has no pages yet.
wxIMPLEMENT_DYNAMIC_CLASS(SelfCommissioning, wxWizard);

wxBEGIN_EVENT_TABLE(SelfCommissioning, wxWizard)
    EVT_TIMER(ID_SELF_COMMISSIONING_TIMER, SelfCommissioning::OnTimer)
    EVT_COMMAND_ENTER(ID_SELF_COMMISSIONING_NOTIFICATION, SelfCommissioning::OnDocumentState)
wxEND_EVENT_TABLE()

SelfCommissioning::SelfCommissioning() : m_timer(this, ID_SELF_COMMISSIONING_TIMER) {}

SelfCommissioning::SelfCommissioning(InverterDocument* document, wxWindow* parent, const wxString& title,
                                     const wxBitmap& bitmap)
    : wxWizard(parent, wxID_ANY, title, bitmap, wxDefaultPosition, wxDEFAULT_DIALOG_STYLE),
      m_document(document),
      m_timer(this, ID_SELF_COMMISSIONING_TIMER) {
    Build(bitmap);
}

SelfCommissioning::~SelfCommissioning() {
    // Stopped and unsubscribed before the window goes, so that neither the timer nor the document
    // calls a wizard that no longer exists.
    m_timer.Stop();
    if (m_document)
        m_document->Unsubscribe(this);
}

// Creates the pages once and links those with a fixed order. Chain links both ways, SetNext only
// forwards.
void SelfCommissioning::Build(const wxBitmap&) {
    using namespace selfcom;
    if (m_document && KESTROpc::GetAccessLevel() >= KESTROpc::AccessUser &&
        IsVersion130OrLater(m_document->GetDeviceVersion()) &&
        (m_document->IsProcessorMP() || m_document->IsProcessorMPM()))
        m_document->ClearCompareValues();

    // Pages in this sizer count towards the size of the wizard, so it is large enough for each of
    // them from the start.
    wxSizer* area = GetPageAreaSizer();
    auto add = [area](wxWizardPage* page) {
        area->Add(page);
        return page;
    };
    m_intro = new SelfComPageIntro(this);
    add(m_intro);
    m_release = new SelfComPageRelease(m_document, this);
    add(m_release);
    m_standstill = new SelfComPageStandstill(m_document, this);
    add(m_standstill);
    m_start = new SelfComPageStart(m_document, this);
    add(m_start);
    m_activation = new SelfComPageProcessActivate(m_document, this);
    add(m_activation);
    m_active = new SelfComPageProcessActive(m_document, this);
    add(m_active);
    m_reset = new SelfComPageProcessReset(m_document, this);
    add(m_reset);
    m_done = new SelfComPageDone(m_document, this);
    add(m_done);
    m_error = new SelfComPageError(m_document, this);
    add(m_error);

    // Main-family drives get a configuration page between the introduction and the release; the
    // others go straight to the release.
    if (GetFamily() == Family::Kestro) {
        m_config = new SelfComPageConfig(m_document, this);
        add(m_config);
        wxWizardPageSimple::Chain(m_intro, m_config);
        wxWizardPageSimple::Chain(m_config, m_release);
        // The pause page is not created for this processor, so users of m_paused have to test it,
        // as OnTimer does.
        if (!m_document->IsProcessorMCPC()) {
            m_paused = new SelfComPageProcessPaused(m_document, this);
            add(m_paused);
            m_paused->SetNext(m_active);
        }
    } else {
        wxWizardPageSimple::Chain(m_intro, m_release);
    }
    wxWizardPageSimple::Chain(m_release, m_standstill);
    wxWizardPageSimple::Chain(m_standstill, m_start);
    // Linked forwards only: Chain would also give the activation page a way back to the start
    // page.
    m_start->SetNext(m_activation);
    // The document announces a lost or returned link as a change of its
    // state: the wizard hears of a loss as soon as the document does, not
    // only at its next tick.
    if (m_document)
        m_document->Subscribe(this, ID_SELF_COMMISSIONING_NOTIFICATION, SPF::Id::kDocumentState);
    m_timer.Start(kTimerPeriodMs, wxTIMER_CONTINUOUS);
}

void SelfCommissioning::JumpTo(wxWizardPage* page) {
    // The toolkit tells the current page that it is left before it shows
    // the next one.
    if (page && page != GetCurrentPage())
        ShowPage(page, true);
}

// The text and m_driveFailure are set before the jump, because the error page uses them as it is
// shown. The flag is false here, as the cause is not a fault that the drive could explain.
void SelfCommissioning::JumpToError(const wxString& text) {
    SetErrorText(text);
    m_driveFailure = false;
    JumpTo(m_error);
}

void SelfCommissioning::JumpToFailure() {
    SetErrorText(selfcomtext::SelfComError.GetText());
    // Known before the error page is shown: on entry it asks the drive why.
    m_driveFailure = true;
    JumpTo(m_error);
}

// Asks the drive for the values the pages depend on, then checks the connection. The main family
// needs the motor voltage as well, since its standstill is judged by it.
void SelfCommissioning::OnTimer(wxTimerEvent&) {
    if (!m_document)
        return;
    const int32_t version = m_document->GetDeviceVersion();
    wxWizardPage* page = GetCurrentPage();
    m_document->ReadParameter(SPF::Id::kDriveState);
    if (GetFamily() == selfcom::Family::Kestro) {
        m_document->ReadParameter(SPF::Id::kMotorVoltage);
        // The confirmation value matters only while a measurement runs or is paused, so it is not
        // requested on other pages.
        const bool measuring = page && (page == m_active || (m_paused && page == m_paused));
        if (measuring && version != -1 && selfcom::IsVersion130OrLater(version) && !m_document->IsProcessorMCPC())
            m_document->ReadParameter(SPF::Id::kCommissioningConfirmation);
    }
    ShowLostConnection();
}

void SelfCommissioning::OnDocumentState(wxCommandEvent& event) {
    // The event carries the ID of the changed parameter; other parameters are passed on to further
    // handlers.
    if (static_cast<uint32_t>(event.GetInt()) != SPF::Id::kDocumentState) {
        event.Skip();
        return;
    }
    ShowLostConnection();
}

// Gives true when the error page shows because of a lost connection. Both the timer and the
// document's notification call it; whichever comes second finds the error page in place and does
// not jump again.
bool SelfCommissioning::ShowLostConnection() {
    wxWizardPage* page = GetCurrentPage();
    // There is no current page until the wizard runs, although the timer is already started in
    // Build.
    if (!m_document || !page)
        return false;
    // The error page may also show a fault of the drive, so the flag tells which of the two
    // reasons led here.
    if (page == m_error)
        return m_lostConnection;
    // A finished run keeps its page: the drive has measured.
    if (page == m_done || m_document->IsConnectionOpen())
        return false;
    // A measurement under way is no reason to wait on: a drive that no
    // longer answers cannot end it, and the technician must know.
    m_lostConnection = true;
    JumpToError(selfcomtext::ErrorConnection.GetText());
    return true;
}

bool RunSelfCommissioning(InverterDocument* document, wxWindow* parent) {
    const wxBitmap bitmap = selfcom::LoadResourceBitmap(L"selfcom.png");
    const wxString title = (document ? document->GetUserReadableName() : wxString()) + L" - " +
                           selfcomtext::Title.GetText() + L" : " +
                           (wxTheApp ? wxTheApp->GetAppDisplayName() : wxString());
    bool finished = false;
    {
        // The inner block destroys the wizard, and with it the timer and the subscription, before
        // the result is returned.
        SelfCommissioning wizard(document, parent, title, bitmap);
        finished = wizard.RunWizard(wizard.GetIntroPage());
    }
    return finished;
}

int32_t RunSelfCommissioningDialog(InverterDocument* document, wxWindow* parent) {
    return RunSelfCommissioning(document, parent) ? wxID_OK : wxID_CANCEL;
}
