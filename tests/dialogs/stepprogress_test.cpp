// The status of a step-by-step job: one static text a line, kept from one
// status to the next, each new status in place of the old; a status that
// fits repaints its own band at once and leaves the dialog's size alone.

#include "dialogs/stepprogress.h"
#include "support/guitest.h"

#include <gtest/gtest.h>
#include <wx/button.h>
#include <wx/dialog.h>
#include <wx/gauge.h>
#include <wx/stattext.h>

#include <vector>

namespace {

std::vector<wxStaticText*> StaticTexts(wxWindow& window) {
    std::vector<wxStaticText*> texts;
    for (wxWindow* child : window.GetChildren())
        if (auto* text = dynamic_cast<wxStaticText*>(child))
            texts.push_back(text);
    return texts;
}

TEST(StepProgress, EachStatusTakesTheOldOnesLines) {
    wxDialog dialog(nullptr, wxID_ANY, L"Data Transfer");
    StepProgress progress;
    progress.Build(&dialog, wxString(L' ', 66), wxID_ABORT);
    ASSERT_EQ(StaticTexts(dialog).size(), 1u);
    // The line the dialog was built with stays and shows each new first line.
    StaticTexts(dialog)[0]->SetName(L"first line");
    struct Case {
        const wxChar* text;
        std::vector<wxString> lines;
    } cases[] = {
        {L"Connect to Device", {L"Connect to Device"}},
        {L"Writing parameter failed!\nE201 Invalid value!", {L"Writing parameter failed!", L"E201 Invalid value!"}},
        {L"one\ntwo\nthree", {L"one", L"two", L"three"}},
        {L"Disconnecting", {L"Disconnecting"}},
        {L"", {L""}},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.text);
        progress.SetStatusText(c.text);
        const std::vector<wxStaticText*> texts = StaticTexts(dialog);
        ASSERT_EQ(texts.size(), c.lines.size());
        EXPECT_EQ(texts[0]->GetName(), L"first line");
        for (size_t i = 0; i < texts.size(); ++i)
            EXPECT_EQ(texts[i]->GetLabel(), c.lines[i]) << i;
        // Above the gauge, with room for the widest line.
        EXPECT_LT(texts.back()->GetRect().GetBottom(), progress.GetGauge()->GetRect().GetTop());
        for (wxStaticText* text : texts)
            EXPECT_LE(text->GetBestSize().GetWidth(), dialog.GetClientSize().GetWidth());
    }
}

// Counts the size hints the dialog is given and its paints.
class WatchedDialog : public wxDialog {
public:
    WatchedDialog() : wxDialog(nullptr, wxID_ANY, L"Data Transfer") {
        Bind(wxEVT_PAINT, [this](wxPaintEvent& event) {
            ++paints;
            event.Skip();
        });
    }
    void DoSetSizeHints(int minW, int minH, int maxW, int maxH, int incW, int incH) override {
        ++hints;
        wxDialog::DoSetSizeHints(minW, minH, maxW, maxH, incW, incH);
    }
    int hints = 0;
    int paints = 0;
};

// A status that fits gives the window manager no new size hints (each
// came back as a resize that the status waited for) and is painted at
// once; one that needs more room widens the dialog, and the next short
// one brings it back to its size.
TEST(StepProgress, AStatusThatFitsKeepsTheSizeHintsAndIsPaintedAtOnce) {
    WatchedDialog dialog;
    StepProgress progress;
    progress.Build(&dialog, wxString(L' ', 66), wxID_ABORT);
    const wxSize built = dialog.GetClientSize();
    dialog.Show();
    ASSERT_TRUE(guitest::WaitFor([&] { return dialog.IsShownOnScreen() && dialog.paints > 0; }));
    const wxString wide(L'W', 120);
    struct Case {
        const wxChar* text;
        bool refits;
    } cases[] = {
        {L"Connect to Device", false}, {L"Writing parameters", false}, {wide.wc_str(), true},
        {L"Disconnecting", true},      {L"Aborting", false},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.text);
        dialog.hints = 0;
        dialog.paints = 0;
        progress.SetStatusText(c.text);
        wxStaticText* line = StaticTexts(dialog)[0];
        EXPECT_EQ(line->GetLabel(), c.text);
        if (c.refits) {
            EXPECT_GT(dialog.hints, 0);
        } else {
            EXPECT_EQ(dialog.hints, 0) << "new size hints for a status that fits";
            EXPECT_GT(dialog.paints, 0) << "not painted at once";
            EXPECT_EQ(dialog.GetClientSize(), built);
        }
        // The window manager resizes in its own time.
        EXPECT_TRUE(guitest::WaitFor([&] {
            return line->GetBestSize().GetWidth() <= dialog.GetClientSize().GetWidth() &&
                   (wxString(c.text) == wide || dialog.GetClientSize() == built);
        })) << dialog.GetClientSize().GetWidth() << " wide for a line of " << line->GetBestSize().GetWidth();
    }
}

}  // namespace
