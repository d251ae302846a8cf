// The status of a step-by-step job: one static text a line, kept from one
// status to the next, each new status in place of the old.

#include "dialogs/stepprogress.h"

#include <gtest/gtest.h>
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

}  // namespace
