#include "gui/popupwindow.h"

#include "guifixture.h"
#include "support/guitest.h"

#include <wx/button.h>
#include <wx/frame.h>
#include <wx/textctrl.h>
#include <wx/uiaction.h>

#include <memory>

namespace {

// A popup with one text field that confirms on Enter and cancels on Escape,
// the least an edit popup does.
class FieldPopup : public mvx::PopupWindow {
public:
    FieldPopup(wxWindow* parent, long style = 0) : mvx::PopupWindow(parent, wxID_ANY, wxDefaultPosition, style) {
        field = new wxTextCtrl(this, wxID_ANY, "", wxPoint(0, 0), wxSize(120, -1), wxTE_PROCESS_ENTER);
        SetClientSize(field->GetSize());
        field->Bind(wxEVT_KEY_DOWN, [this](wxKeyEvent& e) {
            if (e.GetKeyCode() == WXK_RETURN)
                Accept(mv::Value(field->GetValue()), mvx::PopupClosedByEnter);
            else if (e.GetKeyCode() == WXK_ESCAPE)
                Cancel();
            e.Skip();
        });
        Bind(wxEVT_SHOW, [this](wxShowEvent& e) {
            if (e.IsShown())
                field->SetFocus();
            e.Skip();
        });
    }
    wxTextCtrl* field;
};

// Counts the closing events that reach the frame.
class PopupFrame : public wxFrame {
public:
    PopupFrame() : wxFrame(nullptr, wxID_ANY, "popup test", wxPoint(100, 100), wxSize(400, 300)) {
        other = new wxButton(this, wxID_ANY, "other", wxPoint(250, 200), wxSize(100, 40));
        Bind(mvxEVT_POPUP_OK, [this](PopupWindowOKEvent& e) {
            ++oks;
            lastValue = e.GetValue().ToString();
            lastKey = e.GetClosingKey();
            lastId = e.GetId();
        });
        Bind(mvxEVT_POPUP_CANCEL, [this](PopupWindowCancelEvent& e) {
            ++cancels;
            lastId = e.GetId();
        });
    }
    wxButton* other;
    int oks = 0;
    int cancels = 0;
    wxString lastValue;
    int lastKey = 0;
    int lastId = 0;
};

class PopupWindowTest : public GuiTest {
protected:
    void SetUp() override {
        GuiTest::SetUp();
        frame = new PopupFrame;
        frame->Show();
        frame->Raise();
        ASSERT_TRUE(guitest::WaitFor([&] { return frame->IsActive(); }));
    }
    void TearDown() override {
        frame->Destroy();
        guitest::Yield();
        GuiTest::TearDown();
    }

    // Shows a popup over the frame and waits until it can take keys.
    FieldPopup* OpenPopup() {
        auto* popup = new FieldPopup(frame);
        popup->Show();
        EXPECT_TRUE(guitest::WaitFor([&] { return popup->IsActive() && wxWindow::FindFocus() == popup->field; }));
        return popup;
    }

    PopupFrame* frame = nullptr;
    wxUIActionSimulator sim;
};

TEST_F(PopupWindowTest, TypingAndEnterPostOneOkWithTheText) {
    FieldPopup* popup = OpenPopup();
    const int popupId = popup->GetId();
    sim.Text("12.5");
    ASSERT_TRUE(guitest::WaitFor([&] { return popup->field->GetValue() == "12.5"; }));
    sim.Char(WXK_RETURN);
    ASSERT_TRUE(guitest::WaitFor([&] { return frame->oks == 1; }));
    // The deactivation that follows the close must not add a cancel.
    ASSERT_TRUE(guitest::WaitFor([&] { return frame->IsActive(); }));
    guitest::WaitFor([] { return false; }, 200);
    EXPECT_EQ(frame->oks, 1);
    EXPECT_EQ(frame->cancels, 0);
    EXPECT_EQ(frame->lastValue, "12.5");
    EXPECT_EQ(frame->lastKey, mvx::PopupClosedByEnter);
    EXPECT_EQ(frame->lastId, popupId);
}

TEST_F(PopupWindowTest, EscapePostsOneCancel) {
    OpenPopup();
    sim.Char(WXK_ESCAPE);
    ASSERT_TRUE(guitest::WaitFor([&] { return frame->cancels == 1; }));
    guitest::WaitFor([] { return false; }, 200);
    EXPECT_EQ(frame->cancels, 1);
    EXPECT_EQ(frame->oks, 0);
}

TEST_F(PopupWindowTest, ClickingElsewhereCancelsAndCloses) {
    FieldPopup* popup = OpenPopup();
    wxWindowID id = popup->GetId();
    sim.MouseMove(frame->other->GetScreenRect().GetPosition() + wxPoint(10, 10));
    sim.MouseClick();
    ASSERT_TRUE(guitest::WaitFor([&] { return frame->cancels == 1; }));
    ASSERT_TRUE(guitest::WaitFor([&] { return wxWindow::FindWindowById(id) == nullptr; }));
    EXPECT_EQ(frame->oks, 0);
}

}  // namespace
