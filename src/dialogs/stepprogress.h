#pragma once

// The status text, gauge and Abort button of a dialog that runs a job
// with the device step by step: the status on top, the gauge below it and
// the Abort button centred at the bottom. A new status takes the old one's
// place and is drawn at once, so that a job that keeps the GUI thread busy
// between its steps still shows where it is.

#include <wx/gdicmn.h>
#include <wx/string.h>

#include <vector>

class wxButton;
class wxDialog;
class wxGauge;
class wxSizer;
class wxStaticText;

class StepProgress {
public:
    // Lays out the dialog with `firstText` as the status and the Abort
    // button `abortId`, fits the dialog to it, widens a dialog narrower
    // than half as wide again as high, centres it and gives it the icon.
    void Build(wxDialog* dialog, const wxString& firstText, int abortId);

    // Puts `text` in place of the status and lays the dialog out anew,
    // fitted to the status when it needs another size.
    void SetStatusText(const wxString& text);
    // The gauge at `percent`, held to 0..100; false, and nothing done,
    // when that is what it shows already.
    bool SetGaugeValue(int percent);
    // Switches the gauge to its moving display, for a job without steps.
    void PulseGauge();

    wxGauge* GetGauge() const { return m_gauge; }
    wxButton* GetAbortButton() const { return m_abort; }

private:
    // The lines of `text` into the status sizer. The static texts stay
    // from one status to the next and only take the new lines: building
    // the windows anew each time cost the dialog more than its job.
    void ShowLines(const wxString& text);

    wxDialog* m_dialog = nullptr;
    wxSizer* m_statusSizer = nullptr;
    std::vector<wxStaticText*> m_lines;
    wxGauge* m_gauge = nullptr;
    wxButton* m_abort = nullptr;
    // No value shown yet: the first one is drawn, whatever it is.
    int m_lastGaugeValue = 1000;
    // What the status, gauge and button needed when the dialog was last
    // fitted to them.
    wxSize m_fittedSize;
};
