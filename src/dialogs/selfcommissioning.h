#pragma once

// The self-commissioning wizard: it leads the technician through the motor
// identification run of a connected drive of either family (release,
// standstill, start, the measurement with its confirmation pauses, the
// parameter reset) and ends with the identified results or the reason of
// the failure. It polls the drive through its document every 500 ms; the
// pages act on the document's notifications (selfcommissioningpages.h).
//
// The drive-state tests and the page transitions are plain functions of
// the family and the values, so that they can be checked as a table.

#include "documents/commandids.h"

#include <wx/bitmap.h>
#include <wx/timer.h>
#include <wx/wizard.h>

#include <cstdint>
#include <vector>

class InverterDocument;
class SelfComPageIntro;
class SelfComPageConfig;
class SelfComPageRelease;
class SelfComPageStandstill;
class SelfComPageStart;
class SelfComPageProcessActivate;
class SelfComPageProcessActive;
class SelfComPageProcessPaused;
class SelfComPageProcessReset;
class SelfComPageDone;
class SelfComPageError;

namespace selfcom {

// The drive values the wizard follows.
// 0x70075 = this with 0x70077 = 0: a failed run left identified values.
constexpr int32_t kFailedRunWithResults = 0x1000000;
// The window id of the pages' subscriptions.
constexpr int kTimerPeriodMs = 500;

enum class Family { None, Kestro, Pendaro };
Family FamilyOf(const InverterDocument* document);

// Firmware 1.30 or later; an unknown version (all bits set) passes.
bool IsVersion130OrLater(int32_t version);

// The drive-state tests of the two families; false without a document.
bool IsReleased(const InverterDocument* document);
bool IsReleaseMissing(const InverterDocument* document);
bool IsFaulted(const InverterDocument* document);
bool IsState7(const InverterDocument* document);
bool IsAtStandstill(const InverterDocument* document);

// The same from the values, for a family.
bool IsReleasedState(Family family, uint32_t state);
bool IsReleaseMissingState(Family family, uint32_t state);
bool IsFaultedState(Family family, uint32_t state);
bool IsAtStandstillValue(Family family, uint32_t state, double motorVoltage);

// Where a notification sends the wizard.
enum class Step { Stay, Release, Standstill, Active, Paused, Reset, Done, Error, Unexpected };

// The measurement as the active page has seen it so far.
struct ActiveProgress {
    bool seenActive = false;
    int counter = 0;  // second family: notifications without the measuring state
    bool assumed = false;  // second family: seenActive set by the counter alone
};

// The start page: a release withdrawn or a motor that moves before the start.
Step OnStartNotification(Family family, uint32_t id, uint32_t state, double motorVoltage);
// The standstill page: a release withdrawn.
Step OnStandstillNotification(Family family, uint32_t id, uint32_t state);
// Entering the active page.
ActiveProgress EnterActive(Family family, uint32_t state);
// The active page: the drive state, and the confirmation request (main
// family). A second-family drive that never reports its measuring state
// has measured nothing: the fifth state without it ends as a failure.
Step OnActiveState(Family family, uint32_t state, ActiveProgress& progress);
Step OnActiveConfirmation(Family family, uint32_t value);
// The paused page (main family only).
Step OnPausedState(Family family, uint32_t state);
Step OnPausedConfirmation(Family family, uint32_t value);
// The reset page: the parameters are initialised.
Step OnResetState(Family family, uint32_t state);

// The errors a failed drive reports, by number. Main family: the errors
// stored in error word 1 (bits 0-30 for 1-31) and error word 2 (32-62);
// second family: the number of its current error in 0x70077.
std::vector<int32_t> DriveErrorNumbers(Family family, uint32_t errorWord1, uint32_t errorWord2);
// The failure with the drive's reasons below it, a line "number: text"
// each, in the words of the drive's own error texts.
wxString FailureText(const wxString& failure, const InverterDocument& document);

// The score line of the done page: " %i" and the rating text for 1 to 5.
wxString ScoreText(int32_t score);
// 100 times the fraction, " %.2f" and "%".
wxString PercentText(double fraction);

// The result list of the done and error pages: group-2 parameters whose
// indexes the drive reported in (33, 1..16) with values in (33, 17..32),
// sorted by group and index, readable at the current access level.
std::vector<uint32_t> BuildResultList(const InverterDocument& document);
// Inserts the id sorted by group_index + 1000 * group, when readable.
void AddResultParameter(const InverterDocument& document, std::vector<uint32_t>& list, uint32_t id);

// The picture of the resources folder; the null bitmap when it is missing
// or does not load.
wxBitmap LoadResourceBitmap(const wxString& fileName);

// The second family's start reply comes as an event of a layer above the
// dialogs: the program registers its type and how to read its result
// (MakerRegistry::RegisterSecondFamilyStartReply).
wxEventType GetSecondFamilyStartReplyType();
int32_t GetSecondFamilyStartReplyResult(const wxEvent& event);

}  // namespace selfcom

class SelfCommissioning : public wxWizard {
public:
    SelfCommissioning();
    SelfCommissioning(InverterDocument* document, wxWindow* parent, const wxString& title, const wxBitmap& bitmap);
    ~SelfCommissioning() override;

    InverterDocument* GetDocument() const { return m_document; }
    selfcom::Family GetFamily() const { return selfcom::FamilyOf(m_document); }

    void SetErrorText(const wxString& text) { m_errorText = text; }
    const wxString& GetErrorText() const { return m_errorText; }

    SelfComPageIntro* GetIntroPage() const { return m_intro; }
    SelfComPageConfig* GetConfigPage() const { return m_config; }
    SelfComPageRelease* GetReleasePage() const { return m_release; }
    SelfComPageStandstill* GetStandstillPage() const { return m_standstill; }
    SelfComPageStart* GetStartPage() const { return m_start; }
    SelfComPageProcessActivate* GetActivationPage() const { return m_activation; }
    SelfComPageProcessActive* GetActivePage() const { return m_active; }
    SelfComPageProcessPaused* GetPausedPage() const { return m_paused; }
    SelfComPageProcessReset* GetResetPage() const { return m_reset; }
    SelfComPageDone* GetDonePage() const { return m_done; }
    SelfComPageError* GetErrorPage() const { return m_error; }

    // A forward jump: the current page is told it is left, then the page
    // is shown.
    void JumpTo(wxWizardPage* page);
    // The error page with this message.
    void JumpToError(const wxString& text);
    // The error page of a run that the drive reported as failed: it gives
    // the drive's reasons.
    void JumpToFailure();
    bool IsDriveFailure() const { return m_driveFailure; }

    bool IsTimerRunning() const { return m_timer.IsRunning(); }

    // The error page with the loss of the connection, when the document's
    // connection is no longer open and the run is neither finished nor
    // failed already; true when the wizard is there for that reason. Every
    // page asks it before it acts on a drive value: a document that lost
    // its link announces the values it still holds, and those say nothing
    // about the drive any longer.
    bool ShowLostConnection();
    // The wizard went to the error page because the link was lost.
    bool HasLostConnection() const { return m_lostConnection; }

private:
    void Build(const wxBitmap& bitmap);
    void OnTimer(wxTimerEvent& event);
    void OnDocumentState(wxCommandEvent& event);

    InverterDocument* m_document = nullptr;
    SelfComPageIntro* m_intro = nullptr;
    SelfComPageRelease* m_release = nullptr;
    SelfComPageConfig* m_config = nullptr;
    SelfComPageStandstill* m_standstill = nullptr;
    SelfComPageProcessActive* m_active = nullptr;
    SelfComPageProcessPaused* m_paused = nullptr;
    SelfComPageProcessReset* m_reset = nullptr;
    SelfComPageDone* m_done = nullptr;
    SelfComPageError* m_error = nullptr;
    SelfComPageStart* m_start = nullptr;
    SelfComPageProcessActivate* m_activation = nullptr;
    wxString m_errorText;
    bool m_lostConnection = false;
    bool m_driveFailure = false;
    wxTimer m_timer;

    wxDECLARE_DYNAMIC_CLASS(SelfCommissioning);
    wxDECLARE_EVENT_TABLE();
};

// Runs the wizard modally over the parent; true exactly when it ended by
// the Finish button of the done page.
bool RunSelfCommissioning(InverterDocument* document, wxWindow* parent);
// The same as a service-dialog runner: 5100 for a finished run, else 5101.
int32_t RunSelfCommissioningDialog(InverterDocument* document, wxWindow* parent);
