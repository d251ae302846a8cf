#pragma once

// The test frame of the choice popup, the choice control and the grid
// cell editors: the edit test frame, also counting the choice control's
// events, and a wait until a choice popup takes keys.

#include "gui/choicectrl.h"
#include "gui/choicepopupwindow.h"
#include "editfixture.h"

#include <wx/combobox.h>

class ChoiceTest : public EditTest {
protected:
    void SetUp() override {
        EditTest::SetUp();
        for (wxEventType type : {mvxEVT_CHOICECTRL_EDIT_START, mvxEVT_CHOICECTRL_CHANGED, mvxEVT_CHOICECTRL_ENTER,
                                 mvxEVT_CHOICECTRL_CANCEL})
            frame->Bind(wxEventTypeTag<wxCommandEvent>(type), [this](wxCommandEvent& e) {
                ++frame->counts[e.GetEventType()];
                frame->lastId = e.GetId();
                lastInt = e.GetInt();
            });
    }

    int Count(wxEventType type) const { return (*frame)[type]; }
    int ChoiceEvents() const {
        return Count(mvxEVT_CHOICECTRL_CHANGED) + Count(mvxEVT_CHOICECTRL_ENTER) + Count(mvxEVT_CHOICECTRL_CANCEL);
    }

    // The open choice popup, once its list has the keyboard.
    mvx::ChoicePopupWindow* WaitForChoicePopup() {
        mvx::ChoicePopupWindow* popup = nullptr;
        guitest::WaitFor([&] {
            popup = dynamic_cast<mvx::ChoicePopupWindow*>(OpenPopup());
            return popup && popup->IsShown() && popup->IsActive() && wxWindow::FindFocus() == popup->GetList();
        });
        guitest::Yield();
        return popup && wxWindow::FindFocus() == popup->GetList() ? popup : nullptr;
    }

    int lastInt = 0;
};
