#pragma once

// Helpers of the tests of drawn controls: drawing into a memory DC and
// reading the pixels back, and a test frame destroyed through the toolkit.

#include "support/guitest.h"

#include <wx/bitmap.h>
#include <wx/dcmemory.h>
#include <wx/frame.h>
#include <wx/image.h>
#include <wx/stopwatch.h>

#include <functional>
#include <memory>
#include <ostream>

namespace drawingtest {

inline wxImage DrawToImage(const wxSize& size, const wxColour& background, const std::function<void(wxDC&)>& draw) {
    wxBitmap bitmap(size, 24);
    {
        wxMemoryDC dc(bitmap);
        dc.SetBackground(wxBrush(background));
        dc.Clear();
        draw(dc);
    }
    return bitmap.ConvertToImage();
}

struct Rgb {
    int r, g, b;
    bool operator==(const Rgb&) const = default;
};

inline std::ostream& operator<<(std::ostream& out, const Rgb& c) {
    return out << "(" << c.r << ", " << c.g << ", " << c.b << ")";
}

inline Rgb PixelAt(const wxImage& image, int x, int y) {
    return {image.GetRed(x, y), image.GetGreen(x, y), image.GetBlue(x, y)};
}

inline Rgb ToRgb(const wxColour& c) { return {c.Red(), c.Green(), c.Blue()}; }

struct FrameDestroyer {
    void operator()(wxFrame* frame) const { frame->Destroy(); }
};
using FramePtr = std::unique_ptr<wxFrame, FrameDestroyer>;

inline FramePtr MakeFrame(const wxSize& size = wxSize(400, 300)) {
    return FramePtr(new wxFrame(nullptr, wxID_ANY, "test", wxPoint(50, 50), size));
}

// Shows the frame and waits until the window manager has framed it: until
// then its client area can pass through odd sizes (a few pixels) that a
// layout made meanwhile would take over.
inline bool ShowAndSettle(wxFrame* frame) {
    frame->Show();
    return guitest::WaitFor([frame] {
        const wxSize client = frame->GetClientSize();
        return frame->IsShownOnScreen() && frame->GetSize() != client && client.x > 50 && client.y > 50;
    });
}

// Shows and frames the frame as above, then waits until the window manager
// has also placed it: its screen position read from the display has stood
// still for a while. Code that converts through screen coordinates twice
// (there and back) lands off by the move when the frame moves in between.
inline bool ShowAndPlace(wxFrame* frame) {
    if (!ShowAndSettle(frame))
        return false;
    wxPoint last = frame->ClientToScreen(wxPoint(0, 0));
    wxStopWatch still;
    return guitest::WaitFor([&] {
        const wxPoint now = frame->ClientToScreen(wxPoint(0, 0));
        if (now != last) {
            last = now;
            still.Start();
        }
        return still.Time() >= 150;
    });
}

}  // namespace drawingtest
