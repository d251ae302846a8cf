#include "gui/refreshtimerctrl.h"

#include "core/propertymap.h"
#include "files/restext.h"
#include "gui/numberwithunitctrls.h"
#include "gui/windowhelpers.h"

#include <wx/checkbox.h>
#include <wx/sizer.h>

#include <algorithm>
#include <cmath>

wxDEFINE_EVENT(mvxEVT_REFRESH_TIMER, wxCommandEvent);

namespace mvx {

namespace {

enum : int { kCheckId = 0, kFieldId = 1, kTimerId = 2 };
constexpr double kMaximumPeriod = 60.0;

// A text of the application catalogue, which lies above this library: its
// default stands in where the catalogue is not linked in.
wxString CatalogueMenuText(const wxString& key, const wxString& fallback) {
    const wxString found = FindResText("Menu", "Application", key);
    return found == "Menu|Application|" + key ? fallback : found;
}

}  // namespace

wxIMPLEMENT_DYNAMIC_CLASS(RefreshTimerCtrl, wxControl);

wxBEGIN_EVENT_TABLE(RefreshTimerCtrl, wxControl)
    EVT_COMMAND(kFieldId, mvxEVT_VALUECTRL_CHANGED, RefreshTimerCtrl::OnPeriodChanged)
    EVT_CHECKBOX(kCheckId, RefreshTimerCtrl::OnCheckBox)
    EVT_TIMER(kTimerId, RefreshTimerCtrl::OnTimer)
wxEND_EVENT_TABLE()

RefreshTimerCtrl::RefreshTimerCtrl(wxWindow* parent, wxWindowID id, const wxPoint&, const wxSize&, long,
                                   const wxString&)
    : m_target(parent) {
    // Every refresh timer control shares one name, and so its settings.
    wxControl::Create(parent, id, wxDefaultPosition, wxDefaultSize, wxBORDER_NONE, wxDefaultValidator, "control");
    m_timer.SetOwner(this, kTimerId);
    SetBackgroundColour(parent->GetBackgroundColour());
    SetForegroundColour(parent->GetForegroundColour());
    ReadWindowSetting(this, "RefreshTime", &m_period);

    auto* sizer = new wxBoxSizer(wxHORIZONTAL);
    m_check = new wxCheckBox(this, kCheckId, CatalogueMenuText("tool.refresh", "Refresh") + " ", wxDefaultPosition,
                             wxDefaultSize, wxTRANSPARENT_WINDOW, wxDefaultValidator, "check");
    m_check->SetToolTip(CatalogueMenuText("help tool.refresh", "Refresh values periodically"));
    sizer->Add(m_check, 0, wxALL | wxALIGN_CENTER, 0);

    PropertyMap limits;
    limits.Set("minvalue", m_minimumPeriod);
    limits.Set("maxvalue", kMaximumPeriod);
    // Sized by its best size: the 80 pixels it was once given cut its own
    // frame and a period such as "0.02 s".
    m_field = new DoubleWithUnitCtrl(this, kFieldId, wxString(), "s", limits, wxDefaultPosition, wxDefaultSize, 0,
                                     "text");
    m_field->SetValue(m_period);
    sizer->Add(m_field, 0, wxALL | wxEXPAND, 0);
    SetSizer(sizer);
    sizer->SetSizeHints(this);
    Layout();

    m_check->SetValue(true);
    bool selected = true;
    if (ReadWindowSetting(this, "CheckboxSelected", &selected))
        m_check->SetValue(selected);
    UpdateTimer();
}

RefreshTimerCtrl::~RefreshTimerCtrl() {
    if (m_check) {
        WriteWindowSetting(this, "RefreshTime", m_period);
        WriteWindowSetting(this, "CheckboxSelected", m_check->GetValue());
    }
    m_timer.Stop();
}

void RefreshTimerCtrl::SetMinimumPeriod(double seconds) {
    m_minimumPeriod = seconds;
    m_field->SetProperty("minvalue", mv::Value(seconds), PropertyMap::SetOrAdd);
    UpdateTimer();
}

void RefreshTimerCtrl::UpdateTimer() {
    if (m_timer.IsRunning())
        m_timer.Stop();
    const double value = m_field->GetValue();
    m_period = std::isnan(value) || value < m_minimumPeriod ? m_minimumPeriod : value;
    m_field->SetValue(m_period);
    if (m_check->IsChecked() && m_check->IsEnabled()) {
        // Truncated to whole milliseconds; the small allowance keeps a
        // period such as 0.29 s, stored as 0.28999..., at 290 ms. A timer
        // of 0 ms would never let the event loop rest.
        const double ms = std::floor(m_period * 1000.0 * (1.0 + 1e-12));
        m_timer.Start(std::max(1, static_cast<int>(std::min(ms, double(INT32_MAX)))), wxTIMER_CONTINUOUS);
    }
}

bool RefreshTimerCtrl::Enable(bool enable) {
    m_check->Enable(enable);
    m_field->Enable(enable);
    UpdateTimer();
    Refresh();
    return true;
}

void RefreshTimerCtrl::OnPeriodChanged(wxCommandEvent&) { UpdateTimer(); }

void RefreshTimerCtrl::OnCheckBox(wxCommandEvent&) { UpdateTimer(); }

void RefreshTimerCtrl::OnTimer(wxTimerEvent&) {
    if (!m_target)
        return;
    wxCommandEvent event(mvxEVT_REFRESH_TIMER, GetId());
    wxPostEvent(m_target, event);
}

}  // namespace mvx
