#pragma once

// The test frame of the edit popups and value controls: a panel to put
// controls on, a count of every closing and value-control event that
// reaches the frame, and helpers that wait until a popup takes keys or is
// gone. Input comes from wxUIActionSimulator, so these tests need the
// keyboard focus of their display to themselves.

#include "gui/popupwindow.h"
#include "gui/refreshtimerctrl.h"
#include "gui/texteditwithunitpopupwindow.h"
#include "gui/textwithunitctrl.h"
#include "guifixture.h"
#include "support/guitest.h"

#include <wx/frame.h>
#include <wx/panel.h>
#include <wx/scrolwin.h>
#include <wx/sizer.h>
#include <wx/textctrl.h>
#include <wx/uiaction.h>

#include <map>

class EditFrame : public wxFrame {
public:
    EditFrame() : wxFrame(nullptr, wxID_ANY, "edit test", wxPoint(100, 100), wxSize(500, 400)) {
        panel = new wxPanel(this, wxID_ANY);
        for (wxEventType type : {mvxEVT_VALUECTRL_EDIT_START, mvxEVT_VALUECTRL_CHANGED, mvxEVT_VALUECTRL_ENTER,
                                 mvxEVT_VALUECTRL_CANCEL, mvxEVT_REFRESH_TIMER})
            Bind(type, &EditFrame::Count, this);
        Bind(mvxEVT_POPUP_OK, [this](PopupWindowOKEvent& e) {
            Count(e);
            okValue = e.GetValue().ToString();
            okKey = e.GetClosingKey();
        });
        Bind(mvxEVT_POPUP_CANCEL, [this](PopupWindowCancelEvent& e) { Count(e); });
    }

    int operator[](wxEventType type) const {
        auto it = counts.find(type);
        return it == counts.end() ? 0 : it->second;
    }
    int ValueEvents() const {
        return (*this)[mvxEVT_VALUECTRL_CHANGED] + (*this)[mvxEVT_VALUECTRL_ENTER] + (*this)[mvxEVT_VALUECTRL_CANCEL];
    }

    // As in a page: a panel laid out by a scrolled window, to hold a field
    // in a sizer of its own.
    wxPanel* PanelInScrolledPage() {
        auto* page = new wxScrolledWindow(panel, wxID_ANY, wxPoint(200, 100), wxSize(150, 60));
        page->SetScrollRate(10, 10);
        auto* holder = new wxPanel(page, wxID_ANY);
        auto* pageSizer = new wxBoxSizer(wxVERTICAL);
        pageSizer->Add(holder);
        page->SetSizer(pageSizer);
        return holder;
    }

    wxPanel* panel;
    std::map<wxEventType, int> counts;
    int lastId = 0;
    wxString okValue;
    int okKey = 0;

private:
    void Count(wxEvent& e) {
        ++counts[e.GetEventType()];
        lastId = e.GetId();
    }
};

class EditTest : public GuiTest {
protected:
    void SetUp() override {
        GuiTest::SetUp();
        frame = new EditFrame;
        frame->Show();
        frame->Raise();
        ASSERT_TRUE(guitest::WaitFor([&] { return frame->IsActive(); }));
        EndClickSequence();
    }
    void TearDown() override {
        frame->Destroy();
        guitest::WaitFor([] { return !OpenPopup(); });
        GuiTest::TearDown();
    }

    static mvx::PopupWindow* OpenPopup() {
        for (wxWindow* w : wxTopLevelWindows)
            if (auto* popup = dynamic_cast<mvx::PopupWindow*>(w))
                if (!popup->IsBeingDeleted())
                    return popup;
        return nullptr;
    }

    // The open text edit popup, once its field has the keyboard.
    mvx::TextEditWithUnitPopupWindow* WaitForEditPopup() {
        mvx::TextEditWithUnitPopupWindow* popup = nullptr;
        guitest::WaitFor([&] {
            popup = dynamic_cast<mvx::TextEditWithUnitPopupWindow*>(OpenPopup());
            return popup && popup->IsShown() && popup->IsActive() && wxWindow::FindFocus() == popup->GetTextField();
        });
        guitest::Yield();  // what the focus change queued, such as the selection put back
        return popup && wxWindow::FindFocus() == popup->GetTextField() ? popup : nullptr;
    }

    // Every popup destroyed, the frame active again and the events that
    // were posted on the way handled.
    bool WaitUntilClosed() {
        const bool closed = guitest::WaitFor([&] { return !OpenPopup() && frame->IsActive(); });
        guitest::Yield();
        guitest::Yield();
        return closed;
    }

    // Every popup destroyed, wherever it was open, and what its end posted
    // handled.
    static bool WaitForNoPopup() {
        const bool gone = guitest::WaitFor([] { return !OpenPopup(); });
        guitest::Yield();
        return gone;
    }

    // Moves the pointer over the window and waits until the display says
    // it is there, so that the next click goes to that window.
    bool PointAt(wxWindow* window, const wxPoint& offset = wxPoint(5, 5)) {
        sim.MouseMove(window->GetScreenPosition() + offset);
        return guitest::WaitFor([&] {
            wxPoint at;
            return wxFindWindowAtPointer(at) == window;
        });
    }

    // GTK counts presses at one spot shortly after each other as a double
    // or triple click, also across a window that is destroyed and one that
    // is created where it was: the first click of a test would continue the
    // last test's clicks. A click at a spot that no test uses ends that.
    void EndClickSequence() {
        bool clicked = false;
        auto onUp = [&](wxMouseEvent& e) {
            clicked = true;
            e.Skip();
        };
        frame->panel->Bind(wxEVT_LEFT_UP, onUp);
        const wxSize size = frame->panel->GetClientSize();
        if (PointAt(frame->panel, wxPoint(size.x - 3, size.y - 3))) {
            sim.MouseClick();
            guitest::WaitFor([&] { return clicked; });
        }
        frame->panel->Unbind(wxEVT_LEFT_UP, onUp);
    }

    bool Focus(wxWindow* window) {
        window->SetFocus();
        return guitest::WaitFor([&] { return wxWindow::FindFocus() == window; });
    }

    EditFrame* frame = nullptr;
    wxUIActionSimulator sim;
};
