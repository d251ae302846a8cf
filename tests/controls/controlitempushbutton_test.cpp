// The push button item: its button kinds and layouts, and the reset of
// manual control its click sends for the reset parameter.

#include "controls/controlitempcsetpoint.h"
#include "controls/controlitempushbutton.h"
#include "documents/controlitemproperties.h"
#include "gui/checkbox.h"
#include "pccontrolfixture.h"

#include <wx/bmpbuttn.h>
#include <wx/button.h>
#include <wx/filename.h>
#include <wx/image.h>

#include <gtest/gtest.h>

namespace {

using pctest::kPcSetpoint;
using pctest::kReset;
using pctest::kSetpointTable;

// Creates push buttons for the reset parameter on a document connected to the drive peer, which
// records what a click sends.
class PushButtonItem : public pctest::PcControlPeerWithRemote {
protected:
    // The parameter id is set after the copy, so it wins over one in the given attributes. The
    // result is null if the factory makes nothing or an item of another type.
    ControlItemPushButton* Make(const PropertyMap& extra) {
        PropertyMap attributes = extra;
        attributes.Set(L"paramobjid", kReset);
        return dynamic_cast<ControlItemPushButton*>(
            ControlItemFactory::CreateByType(L"ControlItemPushButton", attributes, document.get(), frame, wxID_ANY));
    }
    // The handler has run by the time this returns, but the writes it causes reach the drive later
    // and have to be waited for.
    static void Click(wxButton* button) {
        wxCommandEvent event(wxEVT_BUTTON, button->GetId());
        event.SetEventObject(button);
        button->ProcessWindowEvent(event);
    }
};

TEST_F(PushButtonItem, ButtonKindFollowsThePicture) {
    wxInitAllImageHandlers();
    // The call creates an empty file to reserve a unique name. That file is removed so that a
    // folder can take the name.
    const wxString folder = wxFileName::CreateTempFileName("pushbutton");
    wxRemoveFile(folder);
    ASSERT_TRUE(wxFileName::Mkdir(folder));
    const wxString picture = folder + "/button.png";
    ASSERT_TRUE(wxImage(32, 16).SaveFile(picture, wxBITMAP_TYPE_PNG));
    struct Case {
        wxString file;
        bool picture;
    };
    // A folder and a missing file both fall back to a text button with the given label, and the
    // item stays valid.
    for (const Case& c : {Case{picture, true}, Case{folder, false}, Case{folder + "/none.png", false}}) {
        PropertyMap attributes;
        attributes.Set(L"bitmap_file", c.file);
        attributes.Set(L"button_label", L"go");
        ControlItemPushButton* item = Make(attributes);
        ASSERT_TRUE(item && item->IsValid()) << c.file;
        auto* bitmapButton = dynamic_cast<wxBitmapButton*>(item->GetButton());
        EXPECT_EQ(bitmapButton != nullptr, c.picture) << c.file;
        EXPECT_EQ(item->GetButton()->GetName(), "button");
        // The picture and a pixel around it, or more where the toolkit's
        // button frame needs it.
        if (bitmapButton) {
            // The picture is 32 by 16, so one pixel on each side makes 34 by 18.
            EXPECT_GE(bitmapButton->GetSize().x, 34);
            EXPECT_GE(bitmapButton->GetSize().y, 18);
            EXPECT_GE(bitmapButton->GetSize().x, bitmapButton->GetBestSize().x);
            EXPECT_GE(bitmapButton->GetSize().y, bitmapButton->GetBestSize().y);
        } else {
            EXPECT_EQ(item->GetButton()->GetLabel(), "go");
        }
        item->Destroy();
    }
    // A folder must be empty before Rmdir can remove it, so the picture goes first.
    wxRemoveFile(picture);
    wxFileName::Rmdir(folder);
}

TEST_F(PushButtonItem, UnknownLayoutIsReportedAndLeavesTheItemInvalid) {
    for (const wchar_t* layout : {L"left", L"sidebar"}) {
        PropertyMap attributes;
        attributes.Set(L"layout", layout);
        ControlItemPushButton* item = Make(attributes);
        ASSERT_TRUE(item && item->IsValid()) << layout;
        EXPECT_TRUE(item->GetValue().IsNull());
    }
    // No message so far, so the one counted below belongs to the bad layout.
    EXPECT_TRUE(Shown().empty());
    PropertyMap attributes;
    // Layout names are case sensitive: "sidebar" was accepted above, "Sidebar" is not.
    attributes.Set(L"layout", L"Sidebar");
    ControlItemPushButton* item = Make(attributes);
    ASSERT_NE(item, nullptr);
    EXPECT_FALSE(item->IsValid());
    ASSERT_EQ(Shown().size(), 1u);
    EXPECT_TRUE(Shown()[0].message.StartsWith("E99998 ")) << Shown()[0].message;
    // An unknown layout name is reported as the value -1.
    EXPECT_TRUE(Shown()[0].message.Contains("value=-1")) << Shown()[0].message;
    EXPECT_TRUE(Shown()[0].message.Contains("at line 150")) << Shown()[0].message;
}

TEST_F(PushButtonItem, ClickResetsManualControlAndTheDriveGetsZero) {
    auto* pc = dynamic_cast<ControlItemPCSetpoint*>(MakeItem(L"CtrlItemPCSetpoint", kPcSetpoint));
    ASSERT_TRUE(pc && pc->IsValid());
    Tick(pc->GetOverrideBox(), true);
    ASSERT_TRUE(WaitForWrites(kSetpointTable, 1));
    ASSERT_TRUE(WaitUntilAnswered(pc));
    // Moves the setpoint to its upper limit, which the drive receives as 100 %. Taking control may
    // already have sent 0, so the drive has to hold something else before the 0 from the reset can
    // prove anything.
    ASSERT_EQ(document->SetParameterProperty(kPcSetpoint, prop::kValue,
                                             mv::Value(document->GetParameterDouble(kPcSetpoint, prop::kLimitHi, 0)),
                                             true, nullptr, -1),
              0);
    ASSERT_TRUE(guitest::WaitFor([&] { return FloatOf(TableWrites(kSetpointTable).back()) == 100.0f; }, 10000));
    // Counted after 100 % has arrived, so one write more has to come after that point.
    const size_t before = TableWrites(kSetpointTable).size();

    ControlItemPushButton* item = Make(PropertyMap());
    ASSERT_TRUE(item && item->IsValid());
    Click(item->GetButton());
    ASSERT_TRUE(WaitForWrites(kSetpointTable, before + 1)) << "the reset sent no setpoint";
    EXPECT_EQ(FloatOf(TableWrites(kSetpointTable).back()), 0.0f);
    ASSERT_TRUE(WaitForWrites(pctest::kRemoteOnOffTable, 1)) << "the reset sent no remote off";
    EXPECT_EQ(WordOf(TableWrites(pctest::kRemoteOnOffTable).back()), 0u);
    EXPECT_FALSE(GetBool(kPcSetpoint, ctrlprop::kManualOverride));
    // The box follows the document through events, so it may clear later than the property checked
    // above.
    EXPECT_TRUE(guitest::WaitFor([&] { return !pc->GetOverrideBox()->GetValue(); })) << "box still checked";
    // Every click repeats the reset.
    const size_t afterFirst = TableWrites(kSetpointTable).size();
    // Manual control is already off by now, so a further write shows that the reset does not
    // depend on it being on.
    Click(item->GetButton());
    EXPECT_TRUE(WaitForWrites(kSetpointTable, afterFirst + 1));
}

}  // namespace
