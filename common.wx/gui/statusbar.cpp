#include "gui/statusbar.h"

#include "files/restext.h"

#include <wx/gauge.h>
#include <wx/image.h>
#include <wx/statbmp.h>
#include <wx/textctrl.h>

#include <algorithm>

namespace mvx {

wxBEGIN_EVENT_TABLE(StatusBar, wxStatusBar)
    EVT_SIZE(StatusBar::OnSize)
    EVT_TIMER(wxID_ANY, StatusBar::OnBlinkTimer)
wxEND_EVENT_TABLE()

namespace {

ResTextStatus g_noDevice(L"ConnectionToolTip", L"no device", L"No device");
ResTextStatus g_disconnected(L"ConnectionToolTip", L"disconnected", L"Device disconnected");
ResTextStatus g_connected(L"ConnectionToolTip", L"connected", L"Device connected");
ResTextStatus g_active(L"ConnectionToolTip", L"active", L"Device connected (active)");

const ResTextStatus* const kStateTexts[4] = {&g_noDevice, &g_disconnected, &g_connected, &g_active};

bool IsKnownState(int state) { return state >= 0 && state < 4; }

// Two 11 x 11 discs with a black outline on a transparent 32 x 15 picture,
// the left one in columns 4-14, the right one 13 columns further, both in
// rows 2-12. Per row of a disc: the first column it covers (counted within
// the disc) and the outline's width at each end; the rest is filled.
struct DiscRow {
    int first;
    int outline;
};
constexpr DiscRow kDiscRows[11] = {{4, 3}, {2, 2}, {1, 1}, {1, 1}, {0, 1}, {0, 1},
                                   {0, 1}, {1, 1}, {1, 1}, {2, 2}, {4, 3}};

struct Fill {
    unsigned char red, green, blue;
};

// Drawn straight into an image: parsing the same picture as XPM text cost a
// good part of the status bar's share of the program's start.
wxIcon MakeStatePicture(Fill left, Fill right) {
    constexpr int kWidth = 32, kHeight = 15, kTop = 2, kLeft = 4, kRightOffset = 13, kDisc = 11;
    wxImage image(kWidth, kHeight);  // black
    image.SetAlpha();
    unsigned char* const rgb = image.GetData();
    unsigned char* const alpha = image.GetAlpha();
    std::fill(alpha, alpha + kWidth * kHeight, 0);
    for (int i = 0; i < kDisc; ++i) {
        const DiscRow& d = kDiscRows[i];
        const int last = kDisc - 1 - d.first;
        for (int disc = 0; disc < 2; ++disc)
            for (int x = d.first; x <= last; ++x) {
                const int pixel = (kTop + i) * kWidth + kLeft + disc * kRightOffset + x;
                alpha[pixel] = wxALPHA_OPAQUE;
                if (x < d.first + d.outline || x > last - d.outline)
                    continue;
                const Fill& fill = disc == 0 ? left : right;
                rgb[3 * pixel] = fill.red;
                rgb[3 * pixel + 1] = fill.green;
                rgb[3 * pixel + 2] = fill.blue;
            }
    }
    wxIcon icon;
    icon.CopyFromBitmap(wxBitmap(image));
    return icon;
}

}  // namespace

StatusBar::StatusBar(wxWindow* parent) : wxStatusBar(parent, wxID_ANY, wxSTB_DEFAULT_STYLE, L"statusBar") {
    m_blinkTimer.SetOwner(this);
    const int widths[2] = {-1, kStateFieldWidth};
    SetFieldsCount(2, widths);
    m_stateIcon = new wxStaticBitmap(this, wxID_ANY, StatePicture(NoDevice), wxDefaultPosition, wxDefaultSize, 0,
                                     L"staticBitmap");
    m_stateIcon->SetToolTip(g_noDevice.GetText());
    SetMinHeight(15);
    // The bar may already have its final size: the size events of its own
    // construction do not reach this class.
    Relayout();
}

StatusBar::~StatusBar() { m_blinkTimer.Stop(); }

void StatusBar::SetConnectionState(int state) {
    if (state == m_connectionState)
        return;
    ShowConnectionState(state);
    m_connectionState = state;
}

void StatusBar::ShowConnectionState(int state) {
    if (state == m_shownState)
        return;
    if (IsKnownState(state)) {
        m_stateIcon->SetIcon(StatePicture(state));
        // The flash of activity is the picture's alone: its tip would
        // change with every blink, and each change of a tip makes the
        // toolkit look anew for one to show, which kept every tip of the
        // window from showing and could leave one on screen after the
        // pointer had left.
        const wxString tip = kStateTexts[state == Active ? Connected : state]->GetText();
        if (m_stateIcon->GetToolTipText() != tip)
            m_stateIcon->SetToolTip(tip);
    }
    m_shownState = state;
}

// Made on first use: a program that never connects shows only one.
const wxIcon& StatusBar::StatePicture(int state) {
    static constexpr Fill kGrey{0xC0, 0xC0, 0xC0};
    static constexpr Fill kFills[4][2] = {
        {kGrey, kGrey}, {kGrey, {0xFF, 0, 0}}, {{0, 0xA0, 0}, kGrey}, {{0, 0xFF, 0}, kGrey}};
    wxIcon& picture = m_statePictures[state];
    if (!picture.IsOk())
        picture = MakeStatePicture(kFills[state][0], kFills[state][1]);
    return picture;
}

void StatusBar::SignalActivity() {
    if (m_connectionState != Connected || m_blinking)
        return;
    SetConnectionState(Active);
    StartBlinkTimer(kBlinkMilliseconds);
}

void StatusBar::StartBlinkTimer(int milliseconds) { m_blinkTimer.StartOnce(milliseconds); }

// A state the caller set during a blink wins: the timer then finds no
// active state and at most shows again what is set.
void StatusBar::OnBlinkTimer(wxTimerEvent&) {
    if (m_blinking) {
        m_blinking = false;
        ShowConnectionState(m_connectionState);
    } else if (m_connectionState == Active) {
        SetConnectionState(Connected);
        m_blinking = true;
        StartBlinkTimer(kBlinkMilliseconds);
    }
}

wxTextCtrl* StatusBar::FindTextField(int id) { return dynamic_cast<wxTextCtrl*>(FindWindow(id)); }

wxGauge* StatusBar::FindGaugeField(int id) { return dynamic_cast<wxGauge*>(FindWindow(id)); }

wxTextCtrl* StatusBar::GetTextField(int id) {
    if (FindWindow(id))
        return FindTextField(id);
    wxRect field;
    GetFieldRect(0, field);
    wxTextCtrl* text = new wxTextCtrl(this, id, wxString(), wxDefaultPosition, wxSize(-1, field.height - 2),
                                      wxBORDER_NONE | wxTE_READONLY | wxTE_CENTRE, wxDefaultValidator, L"text");
    // A field shows a state; as the only focusable child of an empty frame
    // it would take the keyboard focus and show a cursor.
    text->SetCanFocus(false);
    AddField(id, text->GetSize().x + 2);
    return text;
}

wxGauge* StatusBar::GetGaugeField() {
    if (FindWindow(kGaugeFieldId))
        return FindGaugeField(kGaugeFieldId);
    wxRect field;
    GetFieldRect(0, field);
    wxGauge* gauge = new wxGauge(this, kGaugeFieldId, 100, wxDefaultPosition, wxSize(-1, field.height - 2),
                                 wxGA_HORIZONTAL, wxDefaultValidator, L"gauge");
    AddField(kGaugeFieldId, gauge->GetSize().x + 2);
    return gauge;
}

void StatusBar::ClearField(int id) {
    if (wxTextCtrl* text = FindTextField(id)) {
        text->SetBackgroundColour(GetBackgroundColour());
        text->SetValue(wxString());
    } else if (wxGauge* gauge = FindGaugeField(id)) {
        gauge->SetBackgroundColour(GetBackgroundColour());
        gauge->SetValue(0);
    }
}

void StatusBar::RemoveField(int id) {
    wxWindow* window = FindWindow(id);
    if (!window)
        return;
    window->Destroy();
    m_fields.erase(std::remove_if(m_fields.begin(), m_fields.end(), [id](const auto& f) { return f.first == id; }),
                   m_fields.end());
    UpdateFieldWidths();
    Relayout();
}

void StatusBar::AddField(int id, int width) {
    m_fields.insert(m_fields.begin(), {id, width});
    UpdateFieldWidths();
    Relayout();
}

void StatusBar::WidenField(int id, int width) {
    const auto field = std::find_if(m_fields.begin(), m_fields.end(), [id](const auto& f) { return f.first == id; });
    if (field == m_fields.end() || field->second >= width)
        return;
    field->second = width;
    if (wxWindow* window = FindWindow(id))
        window->SetSize(width - 2, window->GetSize().y);
    UpdateFieldWidths();
    Relayout();
}

void StatusBar::UpdateFieldWidths() {
    std::vector<int> widths;
    widths.reserve(m_fields.size() + 2);
    widths.push_back(-1);
    for (const auto& field : m_fields)
        widths.push_back(field.second);
    widths.push_back(kStateFieldWidth);
    SetFieldsCount(static_cast<int>(widths.size()), widths.data());
}

void StatusBar::PlaceInField(wxWindow* window, int field) {
    wxRect rect;
    if (!GetFieldRect(field, rect))
        return;
    window->Move(rect.x + 1, rect.y + (rect.height - window->GetSize().y) / 2);
}

void StatusBar::Relayout() {
    PlaceInField(m_stateIcon, static_cast<int>(m_fields.size()) + 1);
    for (size_t k = 0; k < m_fields.size(); ++k)
        if (wxWindow* window = FindWindow(m_fields[k].first))
            PlaceInField(window, static_cast<int>(k) + 1);
}

// The toolkit's own size handling, which runs after this one, computes the
// new field rectangles; the windows are placed again once it is done.
void StatusBar::OnSize(wxSizeEvent& event) {
    Relayout();
    event.Skip();
    CallAfter(&StatusBar::Relayout);
}

wxString GetDeviceDisconnectedText() { return g_disconnected.GetText(); }

}  // namespace mvx
