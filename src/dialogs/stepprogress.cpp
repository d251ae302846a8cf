#include "dialogs/stepprogress.h"

#include "files/guiservices.h"
#include "files/libtexts.h"
#include "gui/windowhelpers.h"

#include <wx/button.h>
#include <wx/dialog.h>
#include <wx/gauge.h>
#include <wx/sizer.h>
#include <wx/stattext.h>

#include <algorithm>

void StepProgress::Build(wxDialog* dialog, const wxString& firstText, int abortId) {
    m_dialog = dialog;
    auto* top = new wxBoxSizer(wxVERTICAL);
    m_statusSizer = new wxBoxSizer(wxVERTICAL);
    ShowLines(firstText);
    top->Add(m_statusSizer, 0, wxALL | wxALIGN_CENTER, 10);
    m_gauge = new wxGauge(dialog, wxID_ANY, 100, wxDefaultPosition, wxSize(300, 20), wxGA_HORIZONTAL,
                          wxDefaultValidator, L"gauge");
    top->Add(m_gauge, 0, wxLEFT | wxRIGHT | wxTOP, 10);
    auto* row = new wxBoxSizer(wxHORIZONTAL);
    m_abort = new wxButton(dialog, abortId, mvx::libtext::ButtonAbort.GetText());
    row->Add(m_abort, 0, wxALL, 10);
    top->Add(row, 0, wxALIGN_CENTER);
    dialog->SetSizerAndFit(top);
    m_fittedSize = top->GetMinSize();
    mvx::AdjustDialogProportion(dialog);
    dialog->Centre(wxBOTH);
    mvx::SetAppIcon(dialog);
    // Fitted to each new status, also while the window manager frames it.
    mvx::KeepAtLeastLeastSize(dialog);
}

void StepProgress::SetStatusText(const wxString& text) {
    wxSizer* top = m_dialog ? m_dialog->GetSizer() : nullptr;
    if (!top || !m_statusSizer)
        return;
    ShowLines(text);
    // The dialog is fitted anew only when the status needs another size:
    // new size hints go to the window manager and come back as a resize,
    // which would hold up each status that fits.
    const wxSize needed = top->GetMinSize();
    const bool refit = needed != m_fittedSize || needed != m_dialog->GetClientSize();
    if (refit) {
        top->SetSizeHints(m_dialog);
        m_dialog->Fit();
        m_fittedSize = needed;
    }
    // Fit lays out only when the size changes; the new texts need their
    // place either way.
    m_dialog->Layout();
    m_dialog->Refresh();
    m_dialog->Update();
}

void StepProgress::ShowLines(const wxString& text) {
    // One static text a line, as the toolkit's text sizer makes them, with
    // no wrapping width.
    wxArrayString lines = wxSplit(text, L'\n', L'\0');
    if (lines.empty())
        lines.push_back(wxString());
    for (size_t i = 0; i < lines.size(); ++i) {
        if (i < m_lines.size()) {
            if (m_lines[i]->GetLabel() != lines[i])
                m_lines[i]->SetLabel(lines[i]);
            continue;
        }
        auto* line = new wxStaticText(m_dialog, wxID_ANY, lines[i]);
        m_statusSizer->Add(line);
        m_lines.push_back(line);
    }
    while (m_lines.size() > lines.size()) {
        wxStaticText* line = m_lines.back();
        m_lines.pop_back();
        m_statusSizer->Detach(line);
        line->Destroy();
    }
}

bool StepProgress::SetGaugeValue(int percent) {
    if (percent == m_lastGaugeValue)
        return false;
    m_lastGaugeValue = percent;
    m_gauge->SetValue(std::min(std::max(percent, 0), 100));
    return true;
}

void StepProgress::PulseGauge() {
    m_gauge->Pulse();
    // The next real value shows whatever it is.
    m_lastGaugeValue = 1000;
}
