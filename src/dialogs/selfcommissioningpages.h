#pragma once

// The eleven pages of the self-commissioning wizard: what each shows, the
// status lines that tell the user what to do, the enabling of the wizard's
// buttons, and what each does on entry, on leaving, on cancel and on the
// document's notifications and the drive's replies.

#include "comm/replyrelay.h"
#include "dialogs/selfcommissioning.h"

#include <wx/wizard.h>

#include <cstdint>
#include <vector>

class ControlItem;
class ParameterGrid;
class wxSizer;
class wxStaticBoxSizer;
class wxStaticText;
class wxTextCtrl;

// The colours of the status lines.
namespace selfcom {
wxColour WaitingColour();      // waiting for the user
wxColour NotPossibleColour();  // cannot go on
// Cancel, Next (or Finish on a page without a next page) and Back.
void SetWizardButtonLabels(wxWizardPage* page);
}  // namespace selfcom

// What the pages share: the document they watch and the wizard, their
// subscriptions (dropped on leaving, on cancel and with the page), the
// wizard's button labels on every entry, and the answer to leaving and to
// cancel of a page the run is part of.
class SelfComPage : public wxWizardPageSimple {
public:
    ~SelfComPage() override;

protected:
    // heldButton: the wizard button that the page may keep disabled and
    // enables again when it is left or cancelled (wxID_NONE: none).
    SelfComPage(InverterDocument* document, SelfCommissioning* wizard, int heldButton = wxID_NONE);

    // Notifications of the parameter to the page, while it is subscribed.
    void Subscribe(uint32_t id);
    void Unsubscribe();
    // Leaving: the subscriptions dropped and the held button enabled.
    void OnLeave(wxWizardEvent& event);
    // Cancel: the drive's run stopped, then as on leaving.
    void OnCancel(wxWizardEvent& event);

    InverterDocument* m_document;
    SelfCommissioning* m_wizard;

private:
    void OnEntered(wxWizardEvent& event);

    int m_heldButton;
};

class SelfComPageIntro : public SelfComPage {
public:
    explicit SelfComPageIntro(SelfCommissioning* wizard);
    ~SelfComPageIntro() override;

private:
    void OnChanged(wxWizardEvent& event);
    wxDECLARE_EVENT_TABLE();
};

class SelfComPageConfig : public SelfComPage {
public:
    SelfComPageConfig(InverterDocument* document, SelfCommissioning* wizard);
    ~SelfComPageConfig() override;

    // Which controls the motor type asks for.
    void RefreshVisibility();
    // The control of a parameter, or null when the factory made none.
    ControlItem* GetControl(uint32_t id) const;

private:
    void OnChanged(wxWizardEvent& event);
    void OnNotification(wxCommandEvent& event);
    ControlItem* AddControl(wxSizer* sizer, uint32_t id);

    wxSizer* m_main = nullptr;
    wxStaticBoxSizer* m_basic = nullptr;
    std::vector<std::pair<uint32_t, ControlItem*>> m_controls;
    wxDECLARE_EVENT_TABLE();
};

class SelfComPageRelease : public SelfComPage {
public:
    SelfComPageRelease(InverterDocument* document, SelfCommissioning* wizard);
    ~SelfComPageRelease() override;

    void RefreshStatus();
    wxTextCtrl* GetStateField() const { return m_stateField; }
    wxStaticText* GetStatusLine() const { return m_status; }

private:
    void OnChanged(wxWizardEvent& event);
    void OnNotification(wxCommandEvent& event);
    void SetStatus(const wxString& text, const wxColour& colour);

    wxTextCtrl* m_stateField = nullptr;
    wxStaticText* m_status = nullptr;
    wxDECLARE_EVENT_TABLE();
};

class SelfComPageStandstill : public SelfComPage {
public:
    SelfComPageStandstill(InverterDocument* document, SelfCommissioning* wizard);
    ~SelfComPageStandstill() override;

    void RefreshStatus();
    wxStaticText* GetStatusLine() const { return m_status; }

private:
    void OnChanged(wxWizardEvent& event);
    void OnNotification(wxCommandEvent& event);

    wxStaticText* m_status = nullptr;
    wxDECLARE_EVENT_TABLE();
};

class SelfComPageStart : public SelfComPage {
public:
    SelfComPageStart(InverterDocument* document, SelfCommissioning* wizard);
    ~SelfComPageStart() override;

private:
    void OnChanged(wxWizardEvent& event);
    void OnNotification(wxCommandEvent& event);

    wxDECLARE_EVENT_TABLE();
};

class SelfComPageProcessActivate : public SelfComPage {
public:
    SelfComPageProcessActivate(InverterDocument* document, SelfCommissioning* wizard);

private:
    void OnChanged(wxWizardEvent& event);
    void OnStartReply(wxCommandEvent& event);
    void OnSecondFamilyReply(wxEvent& event);
    void ApplyStartResult(int32_t result);

    OwnReplyRelay m_relay;
    wxDECLARE_EVENT_TABLE();
};

class SelfComPageProcessActive : public SelfComPage {
public:
    SelfComPageProcessActive(InverterDocument* document, SelfCommissioning* wizard);
    ~SelfComPageProcessActive() override;

    const selfcom::ActiveProgress& GetProgress() const { return m_progress; }

private:
    void OnChanged(wxWizardEvent& event);
    void OnNotification(wxCommandEvent& event);
    void Go(selfcom::Step step, int line);

    selfcom::ActiveProgress m_progress;
    wxDECLARE_EVENT_TABLE();
};

class SelfComPageProcessPaused : public SelfComPage {
public:
    SelfComPageProcessPaused(InverterDocument* document, SelfCommissioning* wizard);

    // 3: the reluctance-motor warning, any other value the standstill text.
    void ShowBlocks(uint32_t confirmation);
    bool IsWarningShown() const;

private:
    void OnChanged(wxWizardEvent& event);
    void OnChanging(wxWizardEvent& event);
    void OnNotification(wxCommandEvent& event);
    void OnContinueReply(wxCommandEvent& event);

    OwnReplyRelay m_relay;
    wxSizer* m_main = nullptr;
    wxSizer* m_blockA = nullptr;
    wxSizer* m_blockB = nullptr;
    wxSizer* m_blockC = nullptr;
    wxDECLARE_EVENT_TABLE();
};

class SelfComPageProcessReset : public SelfComPage {
public:
    SelfComPageProcessReset(InverterDocument* document, SelfCommissioning* wizard);
    ~SelfComPageProcessReset() override;

private:
    void OnChanged(wxWizardEvent& event);
    void OnNotification(wxCommandEvent& event);

    wxDECLARE_EVENT_TABLE();
};

class SelfComPageDone : public SelfComPage {
public:
    SelfComPageDone(InverterDocument* document, SelfCommissioning* wizard);
    ~SelfComPageDone() override;

    void ShowScore();
    void ShowResults();
    bool IsScoreBoxShown() const;
    bool IsResultBoxShown() const;
    wxString GetScoreText() const;
    wxString GetSaliencyText() const;
    wxString GetHarmonicsText() const;
    ParameterGrid* GetGrid() const { return m_grid; }
    const std::vector<uint32_t>& GetResultList() const { return m_results; }

private:
    void OnChanged(wxWizardEvent& event);
    void OnNotification(wxCommandEvent& event);

    wxSizer* m_main = nullptr;
    wxStaticBoxSizer* m_scoreBox = nullptr;
    wxStaticBoxSizer* m_resultBox = nullptr;
    wxStaticText* m_score = nullptr;
    wxStaticText* m_saliency = nullptr;
    wxStaticText* m_harmonics = nullptr;
    ParameterGrid* m_grid = nullptr;
    std::vector<uint32_t> m_results;
    wxDECLARE_EVENT_TABLE();
};

class SelfComPageError : public SelfComPage {
public:
    SelfComPageError(InverterDocument* document, SelfCommissioning* wizard);
    ~SelfComPageError() override;

    void ShowResults();
    bool IsResultBoxShown() const;
    // The lines of the message block.
    wxString GetMessage() const;
    ParameterGrid* GetGrid() const { return m_grid; }
    const std::vector<uint32_t>& GetResultList() const { return m_results; }

private:
    void OnChanged(wxWizardEvent& event);
    void OnNotification(wxCommandEvent& event);
    // The wizard's error text; for a failed run with the drive's reasons.
    void ShowMessage();
    bool WatchesForResults() const;

    wxSizer* m_main = nullptr;
    wxSizer* m_message = nullptr;
    wxString m_shownMessage;
    wxStaticBoxSizer* m_resultBox = nullptr;
    ParameterGrid* m_grid = nullptr;
    std::vector<uint32_t> m_results;
    int32_t m_lastWord1 = -1;  // 0x70075
    int32_t m_lastWord2 = -1;  // 0x70077
    wxDECLARE_EVENT_TABLE();
};
