/*
 * Splits a tip's text into measured lines, sizes the window to them and paints them in a bordered
 * box. The constructor runs Adjust before it chooses a place, because fitting below or above the
 * rectangle depends on the finished size. Painting uses the lines and the common line height that
 * Adjust left and measures nothing itself.
 */
#include "gui/tipwindow.h"

#include "gui/windowhelpers.h"

#include <wx/dcclient.h>
#include <wx/settings.h>

#include <algorithm>

namespace mvx {

namespace {
constexpr int kMargin = 20;           // between the rectangle and the tip
constexpr int kBreakWidth = 32000;    // a line this wide breaks at its next blank
}  // namespace

wxIMPLEMENT_CLASS(TipWindow, wxWindow);

wxBEGIN_EVENT_TABLE(TipWindow, wxWindow)
    EVT_PAINT(TipWindow::OnPaint)
wxEND_EVENT_TABLE()

TipWindow::TipWindow(wxWindow* parent, const wxString& text, wxRect rect)
    : wxWindow(GetTopLevelParent(parent), wxID_ANY, wxDefaultPosition, wxDefaultSize, wxBORDER_NONE, "panel") {
    Enable(false);
    SetForegroundColour(wxSystemSettings::GetColour(wxSYS_COLOUR_INFOTEXT));
    SetBackgroundColour(wxSystemSettings::GetColour(wxSYS_COLOUR_INFOBK));
    Adjust(text);

    wxWindow* top = GetParent();
    if (rect.x == 0 && rect.y == 0 && rect.width == 0 && rect.height == 0)
        rect = wxRect(parent->GetClientAreaOrigin(), parent->GetClientSize());
    rect.Inflate(kMargin);
    // Move takes client coordinates of the top-level window, which is this window's parent, so the
    // rectangle is shifted by the distance between the two client origins.
    rect.Offset(parent->ClientToScreen(wxPoint(0, 0)) - top->ClientToScreen(wxPoint(0, 0)));

    const wxSize own = GetSize();
    const wxSize client = top->GetClientSize();
    int x = rect.x;
    // A rectangle at y 100 with height 20 spans 80 to 139 once inflated, so y is 139, 20 pixels
    // below its last row 119.
    int y = rect.y + rect.height - 1;
    // Goes above only if there is room for it; otherwise it stays below, even where it does not
    // fit.
    if (client.y < y + own.y && own.y < rect.y)
        y = rect.y - own.y;
    if (client.x < x + own.x)
        x = client.x - own.x;
    Move(x, y);
    Show();
}

void TipWindow::Adjust(const wxString& text) {
    wxClientDC dc(this);
    dc.SetFont(GetFont());
    m_lines.clear();
    m_lineHeight = 0;
    int widest = 0;
    auto measure = [&](const wxString& line) {
        const wxSize size = dc.GetTextExtent(line);
        widest = std::max(widest, size.x);
        m_lineHeight = std::max(m_lineHeight, size.y);
        return size.x;
    };
    wxString line;
    bool breakAtBlank = false;
    // Runs one step past the last character, so the last line is stored too and an empty text
    // still gives one line.
    for (size_t i = 0;; ++i) {
        if (i == text.length() || text[i] == L'\n') {
            measure(line);
            m_lines.Add(line);
            if (i == text.length())
                break;
            line.clear();
            breakAtBlank = false;
        } else if ((text[i] == L' ' || text[i] == L'\t') && breakAtBlank) {
            // The blank itself is dropped; the line was already measured when its last character
            // was added.
            m_lines.Add(line);
            line.clear();
            breakAtBlank = false;
        } else {
            line += text[i];
            if (measure(line) > kBreakWidth)
                breakAtBlank = true;
        }
    }
    const wxSize size(widest + 8, static_cast<int>(m_lines.size()) * m_lineHeight + 8);
    SetClientSize(size);
    SetSize(0, 0, size.x, size.y);
}

void TipWindow::OnPaint(wxPaintEvent&) {
    wxPaintDC dc(this);
    dc.SetBrush(wxBrush(GetBackgroundColour()));
    dc.SetPen(wxPen(GetForegroundColour()));
    dc.DrawRectangle(wxPoint(0, 0), GetClientSize());
    dc.SetTextBackground(GetBackgroundColour());
    dc.SetTextForeground(GetForegroundColour());
    dc.SetFont(GetFont());
    for (size_t k = 0; k < m_lines.size(); ++k)
        dc.DrawText(m_lines[k], 3, 3 + static_cast<int>(k) * m_lineHeight);
}

}  // namespace mvx
