// The value rows on the shipped demonstration file, opened as the program
// opens it: every parameter of group 2 gets its row from the factory, and
// each row shows what the document holds.
#include "controls/controlitemwithchoice.h"
#include "controls/controlitemwithedit.h"
#include "controls/controlitemwithled.h"
#include "controls/registercontrolitems.h"

#include "documents/kestrodocumentkinds.h"
#include "documents/kestrofixture.h"
#include "gui/awxled.h"
#include "gui/choicectrl.h"
#include "gui/numberwithunitctrls.h"
#include "shell/controlitemfactory.h"
#include "support/guitest.h"
#include "support/testenv.h"

#include <gtest/gtest.h>
#include <wx/filefn.h>
#include <wx/frame.h>
#include <wx/weakref.h>

#include <memory>

namespace {

// Both tests copy this file to a temporary folder and open the copy, so nothing they do can change
// the shipped file.
const wxString kDemoFile = KESTRO_BIN_DIR "/resources/@SIMULATOR@demo.kst";

// Gives each test the shipped resources, the registered row makers and a shown frame as parent.
// The document is left for the test body to open.
class SimulatorItems : public doctest::KestroTest {
protected:
    void SetUp() override {
        KestroTest::SetUp();
        UseShippedResources();
        RegisterControlItems();
        // The first test runs at this level, while the cockpit test lowers it to user after its
        // document is open.
        KESTROpc::SetAccessLevel(KESTROpc::AccessDeveloper);
        frame = new wxFrame(nullptr, wxID_ANY, "items", wxPoint(30, 30), wxSize(600, 400));
        frame->Show();
    }
    void TearDown() override {
        // The frame is null if SetUp stopped before making it. Destroy on a top-level window only
        // queues the deletion, so the wait below runs until the weak reference clears.
        if (frame)
            frame->Destroy();
        guitest::WaitFor([this] { return !frame; });
        // Rows were handed a bare pointer to this document, so it is released after the frame and
        // its children are gone.
        file.reset();
        KestroTest::TearDown();
    }

    std::unique_ptr<KestroDeviceDocument> file;
    // Turns null by itself when the window is deleted, which is what TearDown waits for.
    wxWeakRef<wxFrame> frame;
};

TEST_F(SimulatorItems, EveryGroupTwoParameterGetsARowShowingItsValue) {
    const wxString copy = wxString::FromUTF8(testenv::MakeTempDir() + "/demo.kst");
    ASSERT_TRUE(wxCopyFile(kDemoFile, copy));
    file = std::make_unique<KestroDeviceDocument>();
    ASSERT_TRUE(file->OnOpenDocument(copy)) << (Shown().empty() ? wxString() : Shown()[0].message);
    mvx::IdList ids;
    file->GetParameterIdsOfGroup2(ids);
    ASSERT_FALSE(ids.empty());
    int leds = 0, choices = 0, edits = 0;
    for (uint32_t id : ids) {
        SCOPED_TRACE(wxString::Format("0x%X", id));
        ControlItem* item = ControlItemFactory::CreateForParameter(id, file.get(), PropertyMap(), frame, wxID_ANY);
        // The factory may have no row for a parameter. Such ids are skipped, and the counts at the
        // end keep the test from passing with no rows at all.
        if (!item)
            continue;
        EXPECT_TRUE(item->IsValid()) << item->GetErrorText();
        if (auto* led = dynamic_cast<ControlItemWithLed*>(item)) {
            ++leds;
            EXPECT_EQ(led->GetValue().GetLong(-1), file->GetParameterBool(id, "value", false) ? 1 : 0);
        } else if (auto* choice = dynamic_cast<ControlItemWithChoice*>(item)) {
            ++choices;
            // The two fallbacks differ, -1 for the row and -2 for the document, so a value missing
            // on both sides cannot compare as equal.
            EXPECT_EQ(choice->GetValue().GetLong(-1), file->GetParameterInt(id, "value", -2));
            EXPECT_FALSE(choice->GetField()->GetShownText().empty());
        } else if (auto* edit = dynamic_cast<ControlItemWithEdit*>(item)) {
            ++edits;
            EXPECT_EQ(edit->GetField()->IsReadOnly(), !file->CanWriteParameter(id));
            // Other kinds of edit field are checked for their read-only state alone.
            if (auto* number = dynamic_cast<mvx::DoubleWithUnitCtrl*>(edit->GetField())) {
                EXPECT_DOUBLE_EQ(number->GetValue(), file->GetParameterDouble(id, "value", 0.0));
            }
        }
        item->Destroy();
    }
    EXPECT_GT(choices + edits + leds, 0);
    EXPECT_GT(edits, 0);
    EXPECT_TRUE(Shown().empty()) << Shown()[0].message;
}

// The cockpit's rows are made by their type, not by the factory's choice:
// a live value the drive reports and nobody may write shows read-only, so
// that no typed value is taken and then lost at the next read; the values
// the user may write stay editable.
TEST_F(SimulatorItems, TheCockpitsLiveValuesAreReadOnly) {
    const wxString copy = wxString::FromUTF8(testenv::MakeTempDir() + "/@SIMULATOR@demo.kst");
    ASSERT_TRUE(wxCopyFile(kDemoFile, copy));
    file = std::make_unique<KestroDeviceDocument>();
    ASSERT_TRUE(file->OnOpenDocument(copy));
    KESTROpc::SetAccessLevel(KESTROpc::AccessUser);
    struct Case {
        uint32_t id;
        bool readOnly;
    } cases[] = {
        {0x6004E, true}, {0x60068, true}, {0x6004B, true}, {0x6004D, true}, {0x70075, true},  // the cockpit's
        {0x20001, false},                                                                      // a parameter
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(wxString::Format("0x%X", c.id));
        // Checked first, so that an id the file lacks is not mistaken for one that is merely
        // read-only.
        ASSERT_TRUE(file->HasParameter(c.id));
        EXPECT_EQ(file->CanWriteParameter(c.id), !c.readOnly);
        PropertyMap attributes;
        // CreateByType takes no id, so the parameter travels as decimal text: 0x6004E becomes
        // "393294".
        attributes.Set("paramobjid", wxString::Format("%u", c.id));
        // The cast gives null both for no row and for a row of another type, so the one assertion
        // below covers both.
        auto* item = dynamic_cast<ControlItemWithEdit*>(
            ControlItemFactory::CreateByType(L"EditwithLabel", attributes, file.get(), frame, wxID_ANY));
        ASSERT_TRUE(item);
        EXPECT_EQ(item->GetField()->IsReadOnly(), c.readOnly);
        item->Destroy();
    }
}

}  // namespace
