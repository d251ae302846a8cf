// The edit row: the field's kind by the value's type, writing back,
// refusals and reloads, the stale grey of a device value on an injected
// clock, the read-only rule of a control-panel file.
#include "controls/controlitemwithedit.h"

#include "gui/checkbox.h"
#include "gui/numberwithunitctrls.h"
#include "gui/textwithunitctrl.h"
#include "kindsfixture.h"
#include "shell/valuestyles.h"
#include "support/measuring.h"

#include <wx/dcclient.h>
#include <wx/stattext.h>

namespace {

using kindstest::Hex;

constexpr uint32_t kSpeed = 0x20010;
constexpr uint32_t kAddress = 0x20011;

class EditItem : public kindstest::KindsTest {
protected:
    // The id is set after the attributes are read, so it replaces a paramobjid they may contain.
    // The result is null when the factory does not deliver an edit row.
    ControlItemWithEdit* MakeEdit(uint32_t id, kindstest::Attributes attributes = {}) {
        PropertyMap map = FileAttributes(attributes);
        map.Set("paramobjid", Hex(id));
        return dynamic_cast<ControlItemWithEdit*>(Make(L"EditwithLabel", map, &document));
    }
    // This overload takes a finished map, for attributes whose values are not plain text, and
    // works on a copy so that the caller's map stays unchanged.
    ControlItemWithEdit* MakeEdit(uint32_t id, const PropertyMap& map) {
        PropertyMap copy = map;
        copy.Set("paramobjid", Hex(id));
        return dynamic_cast<ControlItemWithEdit*>(Make(L"EditwithLabel", copy, &document));
    }
    // Stands for the Enter key in the field: the item handles the event before the call returns,
    // so the result of the write can be checked on the next line.
    static void Commit(ControlItemWithEdit* item) {
        wxCommandEvent enter(mvxEVT_VALUECTRL_ENTER, ID_ITEM_FIELD);
        item->ProcessWindowEvent(enter);
    }
};

TEST_F(EditItem, FieldKindFollowsTheValueType) {
    // Signed and unsigned integers share one field class, and a boolean gets the plain text field.
    // The last case is a double like the first, but its unit ipv4 decides for text.
    struct Case {
        mv::Value value;
        const char* unit;
        const char* expectedClass;
    } cases[] = {
        {mv::Value(1.5), "Hz", "DoubleWithUnitCtrl"},         {mv::Value(int32_t(3)), "", "Int32WithUnitCtrl"},
        {mv::Value(uint32_t(3)), "", "Int32WithUnitCtrl"},     {mv::Value("name"), "", "TextWithUnitCtrl"},
        {mv::Value(true), "", "TextWithUnitCtrl"},            {mv::Value(3232235777.0), "ipv4", "TextWithUnitCtrl"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.expectedClass);
        // Each round adds the same parameter id with another type, so the entry of the round
        // before has to go first.
        Vector().Clear();
        AddClean(kSpeed, {{"value", c.value}, {"unit", mv::Value(c.unit)}, {"label", mv::Value("Speed")}});
        ControlItemWithEdit* item = MakeEdit(kSpeed);
        ASSERT_TRUE(item && item->IsValid());
        mvx::TextWithUnitCtrl* field = item->GetField();
        const char* kind = dynamic_cast<mvx::DoubleWithUnitCtrl*>(field)  ? "DoubleWithUnitCtrl"
                           : dynamic_cast<mvx::Int32WithUnitCtrl*>(field) ? "Int32WithUnitCtrl"
                                                                          : "TextWithUnitCtrl";
        EXPECT_STREQ(kind, c.expectedClass);
        EXPECT_EQ(field->GetName(), "text");
        item->Destroy();
    }
}

TEST_F(EditItem, IpAddressIsShownAndABadOneRestored) {
    // The address is one number with the first part in the highest byte: 192 * 16777216 + 168 *
    // 65536 + 1 * 256 + 1 = 3232235777. That exceeds a signed 32-bit integer, and the value is
    // held as a double.
    AddClean(kAddress, {{"value", mv::Value(3232235777.0)}, {"unit", mv::Value("ipv4")}});
    ControlItemWithEdit* item = MakeEdit(kAddress);
    ASSERT_TRUE(item && item->IsValid());
    EXPECT_EQ(item->GetField()->GetLabel(), "192.168.1.1");

    // 300 does not fit into one byte of the address. The commit has to report result 1, put the
    // old text back and leave the document unmodified.
    item->GetField()->SetLabel("192.168.1.300");
    Commit(item);
    wxString expected;
    document.FormatParameterError(expected, 1, kAddress);
    ASSERT_EQ(Shown().size(), 1u);
    EXPECT_EQ(Shown()[0].message, expected);
    EXPECT_EQ(item->GetField()->GetLabel(), "192.168.1.1");
    EXPECT_FALSE(document.IsPropertyModified(kAddress, "value"));

    item->GetField()->SetLabel("10.0.0.2");
    Commit(item);
    // 10 * 16777216 + 2 = 167772162, so the text is turned back into the same byte order that the
    // display uses.
    EXPECT_DOUBLE_EQ(document.GetParameterDouble(kAddress, "value", 0), 167772162.0);
}

TEST_F(EditItem, CommitRefuseAndReload) {
    // Written (file document: stored, nothing sent); refused by the
    // document (1: reported, reloaded); failed on the way to the drive
    // (reported, the user's input kept).
    struct Case {
        bool device;
        const char* property;
        int32_t expectedResult;
        // What the item holds after the commit. The refused value_2 does not exist, so its reload
        // gives 0.0; the failed device write keeps the typed 7.25.
        double expectedShown;
    } cases[] = {{false, "value", 0, 7.25}, {false, "value_2", 1, 0.0}, {true, "value", 4, 7.25}};
    for (const Case& c : cases) {
        SCOPED_TRACE(c.property);
        Shown().clear();
        Vector().Clear();
        // An empty port makes the document a file document again, so a round does not inherit the
        // device of an earlier one.
        document.SetDevicePort(c.device ? DevicePort::FromString(L"tcp.spf:COM1?192.168.0.10") : DevicePort());
        AddClean(kSpeed, {{"value", mv::Value(1.0)}, {"label", mv::Value("Speed")}});
        ControlItemWithEdit* item = MakeEdit(kSpeed, {{"displayed property", c.property}});
        ASSERT_TRUE(item && item->IsValid());
        // The call returns true only if the text changes the value, so a false here would mean
        // that there is nothing to commit.
        ASSERT_TRUE(item->GetField()->SetValueFromText("7.25"));
        Commit(item);
        if (c.expectedResult == 0) {
            EXPECT_TRUE(Shown().empty());
            EXPECT_DOUBLE_EQ(document.GetParameterDouble(kSpeed, "value", 0), 7.25);
        } else {
            wxString expected;
            document.FormatParameterError(expected, c.expectedResult, kSpeed);
            ASSERT_EQ(Shown().size(), 1u);
            EXPECT_EQ(Shown()[0].message, expected);
        }
        EXPECT_DOUBLE_EQ(item->GetValue().GetDouble(-1), c.expectedShown);
        item->Destroy();
    }
}

TEST_F(EditItem, DifferenceWithinFloatPrecisionIsNoChange) {
    AddClean(kSpeed, {{"value", mv::Value(1.0)}});
    ControlItemWithEdit* item = MakeEdit(kSpeed);
    ASSERT_TRUE(item && item->IsValid());
    auto* field = dynamic_cast<mvx::DoubleWithUnitCtrl*>(item->GetField());
    ASSERT_NE(field, nullptr);
    // Near 1.0 neighbouring float values lie about 0.00000012 apart. A difference of 0.00000001
    // vanishes in that step and is no change, while 0.000001 spans about eight steps and is one.
    EXPECT_FALSE(field->SetValueFromText("1.00000001"));
    EXPECT_TRUE(field->SetValueFromText("1.000001"));
}

TEST_F(EditItem, DeviceValueTurnsGreyWhenNotRefreshedForTwoSeconds) {
    MakeDevice();
    // One millisecond past the limit of 2000 ms: the field is grey from the start, and no timer
    // runs because there is no later change of colour to wait for.
    AddClean(kSpeed, {{"value", mv::Value(3.0)}, {"timestamp", mv::Value(uint64_t(now - 2001))}});
    ControlItemWithEdit* old = MakeEdit(kSpeed);
    ASSERT_TRUE(old && old->IsValid());
    EXPECT_EQ(old->GetField()->GetForegroundColour(), GetStaleValueColour());
    EXPECT_EQ(GetStaleValueColour(), wxColour(144, 144, 144));
    EXPECT_FALSE(old->GetStaleTimer().IsRunning());

    // The stamp is kept apart from the clock, because now is moved further down and the age has to
    // be counted from the same moment. At 100 ms of age, 2050 - 100 = 1950 ms remain until the
    // re-check.
    const uint64_t stamp = now - 100;
    Vector().SetProperty(kSpeed, "timestamp", mv::Value(uint64_t(stamp)));
    ControlItemWithEdit* fresh = MakeEdit(kSpeed);
    ASSERT_TRUE(fresh && fresh->IsValid());
    EXPECT_EQ(fresh->GetField()->GetForegroundColour(), GetValueColour());
    ASSERT_TRUE(fresh->GetStaleTimer().IsRunning());
    EXPECT_EQ(fresh->GetStaleTimer().GetInterval(), 1950) << "the re-check comes at the time stamp + 2050 ms";
    // The real timer is stopped so that it cannot fire on its own; the test delivers the timer
    // event itself once the clock has been moved.
    fresh->GetStaleTimer().Stop();
    // The re-check at the time stamp + 2050 ms, on the injected clock.
    now = stamp + 2050;
    wxTimerEvent due(fresh->GetStaleTimer());
    fresh->GetEventHandler()->ProcessEvent(due);
    EXPECT_EQ(fresh->GetField()->GetForegroundColour(), GetStaleValueColour());

    // A file document's value never turns grey.
    document.SetDevicePort(DevicePort());
    // The time stamp is still 2050 ms old here, so only the missing device port can explain the
    // normal colour.
    ControlItemWithEdit* file = MakeEdit(kSpeed);
    ASSERT_TRUE(file && file->IsValid());
    EXPECT_EQ(file->GetField()->GetForegroundColour(), GetValueColour());
    EXPECT_FALSE(file->GetStaleTimer().IsRunning());
}

// Every refresh of a live value updates the item from the document, mostly
// with the value unchanged: the field is drawn again only when its text or
// its style changed.
TEST_F(EditItem, AValueReadAgainUnchangedIsNotDrawnAgain) {
    MakeDevice();
    AddClean(kSpeed, {{"value", mv::Value(3.0)}, {"timestamp", mv::Value(uint64_t(now - 100))}});
    ControlItemWithEdit* item = MakeEdit(kSpeed);
    ASSERT_TRUE(item && item->IsValid());
    // A timer that fires during the test could turn the field grey and add a paint that no read
    // caused.
    item->GetStaleTimer().Stop();
    mvx::TextWithUnitCtrl* field = item->GetField();
    // The toolkit draws what waits to be drawn in one pass: once a window
    // beside the item was drawn again, a field left to draw was drawn too.
    auto* beside = new wxWindow(host, wxID_ANY, wxPoint(500, 300), wxSize(20, 20));
    int besidePaints = 0;
    beside->Bind(wxEVT_PAINT, [&besidePaints, beside](wxPaintEvent&) {
        wxPaintDC dc(beside);
        ++besidePaints;
    });
    // Draws the neighbour again and waits until its paint count has risen. After that a paint
    // count of 0 on the field means that it was not due for drawing, and not merely that its paint
    // is still to come.
    const auto drawPending = [&] {
        const int before = besidePaints;
        beside->Refresh();
        return guitest::WaitFor([&] { return besidePaints > before; });
    };
    ASSERT_TRUE(guitest::WaitFor([&] { return field->IsShownOnScreen() && field->GetSize().x > 0; }));
    ASSERT_TRUE(drawPending());  // what making the item left to draw
    int paints = 0;
    field->Bind(wxEVT_PAINT, [&paints](wxPaintEvent& event) {
        ++paints;
        // A handler bound at run time is called before the field's own one; without Skip the field
        // would be counted but not painted.
        event.Skip();
    });
    // The rows build on each other. 3.0 read again at 100 or 200 ms changes nothing; 3.5 changes
    // the text; 3000 ms of age exceeds 2000 and turns the same text grey; the same read once more
    // finds it grey already and must draw nothing.
    const struct {
        double value;
        uint64_t age;
        bool drawn;
    } reads[] = {{3.0, 100, false}, {3.0, 200, false}, {3.5, 100, true}, {3.5, 3000, true}, {3.5, 3000, false}};
    for (const auto& read : reads) {
        SCOPED_TRACE(testing::Message() << read.value << " read " << read.age << " ms ago");
        Vector().SetProperty(kSpeed, "value", mv::Value(read.value));
        Vector().SetProperty(kSpeed, "timestamp", mv::Value(uint64_t(now - read.age)));
        // A value marked as modified could get another style, which would draw the field for a
        // reason that this test does not mean to cover.
        Vector().MarkClean(kSpeed);  // as read from the drive
        // Reset just before the notification, so that only paints caused by this read are counted.
        paints = 0;
        wxCommandEvent notification(wxEVT_COMMAND_ENTER, ID_FIELD_ITEM_CHANGE_NOTIFICATION);
        item->GetEventHandler()->ProcessEvent(notification);
        // A refresh with a fresh time stamp starts the timer again, so it has to be stopped in
        // each round.
        item->GetStaleTimer().Stop();
        ASSERT_TRUE(drawPending());
        EXPECT_EQ(paints > 0, read.drawn);
    }
    EXPECT_EQ(field->GetForegroundColour(), GetStaleValueColour());
}

TEST_F(EditItem, ReadOnlyFromTheFileTextOrTheFactoryBoolean) {
    AddClean(kSpeed, {{"value", mv::Value(3.0)}});
    // A null value stands for an absent attribute, which means writable. Texts are compared
    // exactly: "true", "false" and "1" are accepted, "yes" and "True" make the item invalid.
    struct Case {
        mv::Value readonly;
        bool valid;
        bool expectedReadOnly;
    } cases[] = {
        {mv::Value(), true, false},          {mv::Value("true"), true, true},  {mv::Value("false"), true, false},
        {mv::Value(true), true, true},       {mv::Value(false), true, false},  {mv::Value("1"), true, true},
        {mv::Value("yes"), false, false},    {mv::Value("True"), false, false},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.readonly.ToString("<absent>"));
        PropertyMap map = FileAttributes({});
        // A null is not put into the map, so that the item meets a missing attribute and not an
        // empty one.
        if (!c.readonly.IsNull())
            map.Set("readonly", c.readonly);
        ControlItemWithEdit* item = MakeEdit(kSpeed, map);
        ASSERT_NE(item, nullptr);
        EXPECT_EQ(item->IsValid(), c.valid);
        if (c.valid) {
            EXPECT_EQ(item->GetField()->IsReadOnly(), c.expectedReadOnly);
            if (c.expectedReadOnly) {
                EXPECT_EQ(item->GetField()->GetBackgroundColour(), GetReadOnlyCellColour());
            }
        } else {
            // An invalid item still exists and carries the error text, which names the control,
            // the attribute and the rejected value.
            EXPECT_EQ(item->GetErrorText(), "E1006 Control 'EditwithLabel' has invalid value for attribute "
                                            "'readonly': '" + c.readonly.ToString() + "'!");
        }
        item->Destroy();
    }
}

TEST_F(EditItem, CaptionNumberUnitAndManualOverride) {
    AddClean(kSpeed, {{"value", mv::Value(3.0)},
                      {"label", mv::Value("Speed")},
                      {"unit", mv::Value("Hz")},
                      {"kestro_id", mv::Value("2.16")},
                      {"manual override", mv::Value(true)},
                      {"infotext", mv::Value("how fast")}});
    // The file's caption "Own" differs from the parameter's label "Speed", so the check below
    // shows which of the two wins.
    ControlItemWithEdit* item = MakeEdit(kSpeed, {{"label", "Own"}});
    ASSERT_TRUE(item && item->IsValid());
    EXPECT_EQ(item->GetCaptionControl()->GetLabel(), "Speed");
    ASSERT_NE(item->GetNumberControl(), nullptr);
    EXPECT_EQ(item->GetNumberControl()->GetLabel(), "2.16");
    // The expected unit is asked from the document, as it decides which unit is displayed for a
    // property.
    EXPECT_EQ(item->GetField()->GetUnit(), document.GetDisplayUnit(kSpeed, "value"));
    ASSERT_NE(item->GetCheckBox(), nullptr);
    EXPECT_TRUE(item->GetCheckBox()->GetValue());
    EXPECT_EQ(item->GetField()->GetToolTipText(), "how fast");
    EXPECT_GE(item->GetBestSize().y, item->GetField()->GetBestSize().y);
}

// A parameter without a label of its own (the second family's catalogue
// names none) keeps the page's caption on every refresh; a field that grew
// to a wide value widens the item, not at the caption's cost.
TEST_F(EditItem, ACaptionlessParameterKeepsThePagesCaptionAndAWideValueWidensTheItem) {
    AddClean(kSpeed, {{"value", mv::Value(3.0)}, {"unit", mv::Value("V")}});
    ControlItemWithEdit* item = MakeEdit(kSpeed, {{"label", "Output frequency"}});
    ASSERT_TRUE(item && item->IsValid());
    EXPECT_EQ(item->GetCaptionControl()->GetLabel(), "Output frequency");
    const wxString before = item->GetField()->GetLabel();
    // The number has 17 digits before the decimal point, far wider than the 3.0 the field was made
    // with. The write returns 0 at once, but the field follows only with the notification.
    ASSERT_EQ(document.SetParameterProperty(kSpeed, "value", mv::Value(61459779414917120.0), false, nullptr, 0), 0);
    EXPECT_TRUE(guitest::WaitFor([&] { return item->GetField()->GetLabel() != before; }))
        << item->GetField()->GetLabel();
    EXPECT_EQ(item->GetCaptionControl()->GetLabel(), "Output frequency");
    mvx::TextWithUnitCtrl* field = item->GetField();
    // The unit is drawn beside the number, so the width needed is that of both texts together.
    const int text = field->GetTextExtent(field->GetLabel() + field->GetUnitDisplayText()).x;
    EXPECT_GE(field->GetBestSize().x, text);
    // Caption and text are added up: an item that gave the field its room by squeezing the caption
    // would come out smaller than this sum.
    EXPECT_GE(item->GetBestSize().x, item->GetCaptionControl()->GetBestSize().x + text);
}

TEST_F(EditItem, TheBestSizeIsMeasuredOncePerFont) {
    AddClean(kSpeed, {{"value", mv::Value(3.0)}, {"unit", mv::Value("V")}});
    // The item is built directly and not by the factory, because the measuring class wraps the
    // item's type; the parameter id therefore has to be set by hand.
    PropertyMap map = FileAttributes({{"label", "Output frequency"}});
    map.Set("paramobjid", Hex(kSpeed));
    // It counts the texts measured in its own font.
    auto* item = new guitest::Measuring<ControlItemWithEdit>(map, &document, host, wxID_ANY);
    ASSERT_TRUE(item->IsValid());
    kindstest::ExpectBestSizeMeasuredOncePerFont(item);
}

}  // namespace
