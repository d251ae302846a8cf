/*
 * Checks how text is split into lines, by line feeds and by a pixel width, and the windows built
 * to show such lines. A small subclass collects the lines the wrapper hands out one at a time, and
 * the fixture supplies a panel whose font decides the widths. The last tests look at the sizer
 * made from wrapped text and at the static controls that leave their background to the parent.
 */
#include "gui/textwrapper.h"
#include "gui/transparentstatic.h"

#include "guifixture.h"
#include "support/guitest.h"

#include <wx/bitmap.h>
#include <wx/frame.h>
#include <wx/panel.h>
#include <wx/sizer.h>

#include <vector>

namespace {

using namespace mvx;

class LineCollector : public TextWrapper {
public:
    std::vector<wxString> lines;

protected:
    // The wrapper reports each finished line through this hook, so the vector ends up in reading
    // order.
    void OnOutputLine(const wxString& line) override { lines.push_back(line); }
};

class TextWrapperTest : public GuiTest {
protected:
    void SetUp() override {
        GuiTest::SetUp();
        frame = new wxFrame(nullptr, wxID_ANY, "wrap test", wxPoint(100, 100), wxSize(400, 300));
        panel = new wxPanel(frame);
    }
    void TearDown() override {
        // Destroy() on a top-level window merely marks it for deletion; the Yield() lets it go
        // before the base class takes the rest down.
        frame->Destroy();
        guitest::Yield();
        GuiTest::TearDown();
    }

    // Uses a new collector for each call, so no lines are left over from the one before. A width
    // of -1 means no limit.
    std::vector<wxString> Wrap(const wxString& text, int widthMax) {
        LineCollector collector;
        collector.Wrap(panel, text, widthMax);
        return collector.lines;
    }

    wxFrame* frame = nullptr;
    wxPanel* panel = nullptr;
};

TEST_F(TextWrapperTest, LinesAndWrappingAtSpaces) {
    using Lines = std::vector<wxString>;
    EXPECT_EQ(Wrap("one\ntwo", -1), (Lines{"one", "two"}));
    // A line feed at the end starts one more, empty line, and an empty text still gives one line.
    EXPECT_EQ(Wrap("ends in a feed\n", -1), (Lines{"ends in a feed", ""}));
    EXPECT_EQ(Wrap("", -1), (Lines{""}));
    EXPECT_EQ(Wrap(wxString('x', 300) + " y", -1), (Lines{wxString('x', 300) + " y"}));
    // A first word wider than the limit stays whole on its line.
    EXPECT_EQ(Wrap("Supercalifragilistic a", 50), (Lines{"Supercalifragilistic", "a"}));
    // The limit is taken from the panel's own font. One pixel less than two words need gives one
    // word a line; exactly their width still holds both, so the limit is inclusive.
    const int twoWords = panel->GetTextExtent("aaaa aaaa").x;
    EXPECT_EQ(Wrap("aaaa aaaa aaaa", twoWords - 1), (Lines{"aaaa", "aaaa", "aaaa"}));
    EXPECT_EQ(Wrap("aaaa aaaa aaaa\nb", twoWords), (Lines{"aaaa aaaa", "aaaa", "b"}));
}

TEST_F(TextWrapperTest, TheStartOfALineIsReportedOnce) {
    LineCollector collector;
    EXPECT_FALSE(collector.IsStartOfNewLine());
    collector.DoOutputLine("x");
    EXPECT_TRUE(collector.IsStartOfNewLine());
    // Asking clears the mark, so a second call without a new line in between gives false.
    EXPECT_FALSE(collector.IsStartOfNewLine());
}

TEST_F(TextWrapperTest, WrappedTextSizerOneStaticPerLineAndASpacerForAnEmptyOne) {
    wxSizer* sizer = CreateWrappedTextSizer(panel, "Fish & chips\n\nthird line");
    ASSERT_EQ(sizer->GetItemCount(), 3u);
    auto* first = dynamic_cast<wxStaticText*>(sizer->GetItem(size_t(0))->GetWindow());
    ASSERT_NE(first, nullptr);
    // In a static text's label a single ampersand marks a shortcut key, so it is doubled to be
    // shown as itself; GetLabelText() gives the plain text back.
    EXPECT_EQ(first->GetLabel(), "Fish && chips");
    EXPECT_EQ(first->GetLabelText(), "Fish & chips");
    EXPECT_EQ(first->GetName(), "staticText");
    ASSERT_TRUE(sizer->GetItem(size_t(1))->IsSpacer());
    // The empty line has no window but keeps the height of a line, so the lines below it do not
    // move up.
    EXPECT_EQ(sizer->GetItem(size_t(1))->GetSize(), wxSize(5, panel->GetCharHeight()));
    auto* third = dynamic_cast<wxStaticText*>(sizer->GetItem(size_t(2))->GetWindow());
    ASSERT_NE(third, nullptr);
    EXPECT_EQ(third->GetLabel(), "third line");
    // Hands the sizer to the panel, which deletes it from then on.
    panel->SetSizer(sizer);
}

TEST_F(TextWrapperTest, TransparentStaticsLeaveTheirBackgroundAlone) {
    panel->SetForegroundColour(*wxBLUE);
    auto* text = new TransparentStaticText(panel, 77, "a long label text", wxPoint(40, 40), wxSize(300, 50));
    EXPECT_TRUE(text->HasTransparentBackground());
    EXPECT_EQ(text->GetForegroundColour(), *wxBLUE);
    EXPECT_EQ(text->GetBackgroundStyle(), wxBG_STYLE_PAINT);
    const wxSize longSize = text->GetBestSize();
    text->SetLabel("short");
    EXPECT_EQ(text->GetLabel(), "short");
    // The best size must follow the new label; a size kept from the long text would fail here.
    EXPECT_LT(text->GetBestSize().x, longSize.x);

    wxBitmap picture(12, 8);
    auto* bitmap = new TransparentStaticBitmap(panel, 78, picture, wxPoint(5, 5), wxSize(100, 100));
    EXPECT_TRUE(bitmap->HasTransparentBackground());
    // The bitmap keeps its 12 by 8 pixels although the control is 100 by 100.
    EXPECT_EQ(bitmap->GetBitmap().GetSize(), wxSize(12, 8));
    EXPECT_EQ(bitmap->GetBackgroundColour(), panel->GetBackgroundColour());
    for (const char* name : {"TransparentStaticText", "TransparentStaticBitmap"})
        EXPECT_NE(wxClassInfo::FindClass(name), nullptr) << name;
}

}  // namespace
