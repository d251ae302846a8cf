// The main window's parameter page: the rows of one filter group under the
// group's caption, following the document's group list; and the main
// window making it through the maker the parameter editor installs.

#include "gridfixture.h"

#include "core/valuetable.h"
#include "documents/propertynames.h"
#include "files/commandevent.h"
#include "gui/docframe.h"
#include "gui/docmanager.h"
#include "paramedit/parametereditor.h"
#include "paramedit/parametermainpanel.h"
#include "shell/mainframe.h"
#include "texts/appcommandtext.h"

using gridtest::GridTest;

namespace {

class ParameterPage : public GridTest {
protected:
    // The first real filter group of the document's list that has members
    // (the list also holds "all" and the pseudo groups).
    static int32_t FirstGroup(InverterDocument& doc) {
        wxString captions;
        doc.GetGroupCaption(captions, false, false);
        const mv::ValueTable table(captions);
        for (size_t i = 0; i < table.GetCount(); ++i)
            if (table.GetValue(i) >= 0 && !IdsOf(doc, table.GetValue(i)).empty())
                return table.GetValue(i);
        return -1;
    }
    static mvx::IdList IdsOf(InverterDocument& doc, int32_t group) {
        mvx::IdList ids;
        doc.GetEditorParameterIds(ids, group, false, 0);
        return ids;
    }
    static wxString CaptionOf(const InverterDocument& doc, int32_t group) {
        wxString caption;
        doc.GetFilterGroupCaption(caption, group);
        return caption;
    }
};

TEST_F(ParameterPage, ShowsTheRowsOfItsGroupUnderItsCaptionAndAllWhenTheGroupGoes) {
    KestroDeviceDocument* doc = OpenFile();
    const int32_t group = FirstGroup(*doc);
    ASSERT_GE(group, 0);
    const mvx::IdList ids = IdsOf(*doc, group);
    ASSERT_FALSE(ids.empty());
    ASSERT_LT(ids.size(), IdsOf(*doc, -1).size());

    auto* page = new ParameterMainPanel(group, doc, frame);
    frame->GetSizer()->Add(page, 1, wxEXPAND);
    frame->Layout();
    EXPECT_EQ(page->GetFilterGroup(), group);
    EXPECT_EQ(page->GetTitleText(), CaptionOf(*doc, group));
    EXPECT_EQ(page->GetGrid()->GetMode(), ParameterGrid::ParValue);
    EXPECT_EQ(page->GetGrid()->GetRowIds(), ids);

    // The group list changes (a compare, a read): a page whose group is
    // still listed keeps it, one whose group is gone shows all parameters.
    doc->NotifyParameterChanged(InverterDocument::kCompareValuesId);
    Settle();
    EXPECT_EQ(page->GetFilterGroup(), group);
    EXPECT_EQ(page->GetGrid()->GetRowIds(), ids);
    page->SetDocument(nullptr);
    page->Destroy();
    constexpr int32_t kGone = 4711;
    page = new ParameterMainPanel(kGone, doc, frame);
    frame->GetSizer()->Add(page, 1, wxEXPAND);
    frame->Layout();
    EXPECT_TRUE(page->GetGrid()->GetRowIds().empty());
    doc->NotifyParameterChanged(InverterDocument::kCompareValuesId);
    ASSERT_TRUE(guitest::WaitFor([&] { return page->GetFilterGroup() == -1; }));
    EXPECT_EQ(page->GetGrid()->GetRowIds(), IdsOf(*doc, -1));
    EXPECT_EQ(page->GetTitleText(), CaptionOf(*doc, -1));
    page->SetDocument(nullptr);
    page->Destroy();
}

TEST_F(ParameterPage, TheMainWindowShowsTheEditorsPageForTheGroupAsked) {
    RegisterParameterEditor();
    KestroDeviceDocument* doc = OpenFile();
    const int32_t group = FirstGroup(*doc);
    mvx::DocManager manager;
    MainFrame* main = MainFrame::GetUnusedFrame(&manager);
    main->Show();
    main->SetDocument(doc);
    mvxCommandEvent command(FormatCommandWithId(AppCommand::kParameterPanel, group));
    main->GetEventHandler()->ProcessEvent(command);
    auto* page = dynamic_cast<ParameterMainPanel*>(main->GetCentrePanel());
    ASSERT_NE(page, nullptr);
    EXPECT_EQ(page->GetFilterGroup(), group);
    EXPECT_EQ(page->GetGrid()->GetRowIds(), IdsOf(*doc, group));
    main->SetDocument(nullptr);
    main->DetachDocManager();
    main->Destroy();
    guitest::WaitFor([] { return mvx::DocFrame::GetFrameList().empty(); });
}

}  // namespace
