#include "shell/mainstatusbar.h"

#include "texts/apptexts.h"

#include <wx/frame.h>

namespace mainstatus {
namespace {

class PlainStatusBar : public wxStatusBar {
public:
    // Without wxSTB_SHOW_TIPS: the bar carries a tool tip of its own.
    explicit PlainStatusBar(wxWindow* parent)
        : wxStatusBar(parent, wxID_ANY, wxSTB_SIZEGRIP | wxSTB_ELLIPSIZE_END | wxFULL_REPAINT_ON_RESIZE) {
        const int widths[FieldCount] = {-1, 200, 110, 100};
        SetFieldsCount(FieldCount, widths);
    }
    int connectionState = NoDevice;
};

PlainStatusBar* Bar(const wxFrame* frame) {
    return frame ? dynamic_cast<PlainStatusBar*>(frame->GetStatusBar()) : nullptr;
}

wxString ConnectionText(int state) {
    switch (state) {
    case Disconnected: return L"\u25CB";  // an open circle: a port without a link
    case Connected:
    case Active: return L"\u25CF";
    default: return wxString();
    }
}

}  // namespace

wxStatusBar* Create(wxFrame* frame) {
    auto* bar = new PlainStatusBar(frame);
    frame->SetStatusBar(bar);
    return bar;
}

void SetConnectionState(wxFrame* frame, int state) {
    if (PlainStatusBar* bar = Bar(frame)) {
        bar->connectionState = state;
        bar->SetStatusText(ConnectionText(state), FieldConnection);
    }
}

int GetConnectionState(const wxFrame* frame) {
    const PlainStatusBar* bar = Bar(frame);
    return bar ? bar->connectionState : NoDevice;
}

void SignalActivity(wxFrame*) {}

void SetDriveStateText(wxFrame* frame, const wxString& text) {
    if (PlainStatusBar* bar = Bar(frame))
        bar->SetStatusText(text, FieldDriveState);
}

void RemoveDriveState(wxFrame* frame) { SetDriveStateText(frame, wxString()); }

void SetAccessLevelText(wxFrame* frame, const wxString& text) {
    if (PlainStatusBar* bar = Bar(frame)) {
        bar->SetStatusText(text, FieldAccessLevel);
        bar->SetToolTip(apptext::AccessLevelCurrent.GetText());
    }
}

int FieldAt(const wxFrame* frame, const wxPoint& point) {
    const PlainStatusBar* bar = Bar(frame);
    if (!bar)
        return -1;
    for (int i = 0; i < bar->GetFieldsCount(); ++i) {
        wxRect rect;
        if (bar->GetFieldRect(i, rect) && rect.Contains(point))
            return i;
    }
    return -1;
}

}  // namespace mainstatus
