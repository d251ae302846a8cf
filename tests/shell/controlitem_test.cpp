// The item base: its background rule, zoom and anchor placement, value
// requests, the document link, and the drag source around the toolkit's
// drag and drop.

#include "shell/controlitem.h"

#include "documents/commandids.h"
#include "documents/testdocument.h"
#include "gui/mousetest.h"
#include "shell/dataobjects.h"
#include "shellfixture.h"
#include "support/guitest.h"

#include <gtest/gtest.h>
#include <wx/dcclient.h>
#include <wx/frame.h>
#include <wx/panel.h>
#include <wx/timer.h>
#include <wx/uiaction.h>

#include <optional>
#include <vector>

namespace {

using doctest::TestDocument;

// Keeps the ids in the order they were asked for, repeats included, so a test can tell one request
// from two and an unwanted request from none. The override answers true and never calls the base,
// so no read goes further than the list.
class CountingDocument : public TestDocument {
public:
    bool ReadParameter(uint32_t id) override {
        reads.push_back(id);
        return true;
    }
    std::vector<uint32_t> reads;
};

// An item that subscribes to a list of ids, as the value kinds do.
class SubscribingItem : public ControlItem {
public:
    // The document is dereferenced once per id, so it may be null only when the list of ids is
    // empty. Subscribing an item to three ids gives the document three entries, which is what the
    // subscription counts further down rely on.
    SubscribingItem(const PropertyMap& attributes, InverterDocument* document, wxWindow* parent,
                    const std::vector<uint32_t>& ids)
        : ControlItem(attributes, document, parent, wxID_ANY) {
        for (uint32_t id : ids)
            document->Subscribe(this, ID_ITEM_CHANGE_NOTIFICATION, id);
        SetValid();
    }
};

// An item whose drag and drop answers a given result at once, as the
// toolkit's loop would when it ends; it records what the drag saw.
class ScriptedDragItem : public ControlItem {
public:
    // The item gets no document: a drag works from the "valueid" attribute alone. The fixed size
    // gives it an area of 60 by 20 that does not depend on its content.
    ScriptedDragItem(const PropertyMap& attributes, wxWindow* parent, wxDragResult result)
        : ControlItem(attributes, nullptr, parent, wxID_ANY, wxDefaultPosition, wxSize(60, 20)), result(result) {}

    // A snapshot taken while the drag is running. The tests compare it with the state afterwards,
    // when the item must no longer be dragging and the dragged id must be back at 0.
    struct Run {
        bool move;
        bool dragging;
        uint32_t draggedId;
        uint32_t payload;
    };
    std::vector<Run> runs;
    wxDragResult result;

protected:
    // Replaces the nested toolkit loop, so no pointer is needed and the call returns at once.
    // Everything the base item does before and after this call still runs, and that is what the
    // tests look at.
    wxDragResult RunDragDrop(wxDataObject& data, bool move) override {
        uint32_t payload = 0;
        // The data is copied only if it is exactly four bytes, because it is written straight into
        // the local integer. Any other size leaves the payload at 0, which then fails the
        // comparison with the value id.
        if (data.GetDataSize(data.GetPreferredFormat()) == sizeof payload)
            data.GetDataHere(data.GetPreferredFormat(), &payload);
        // The dragging flag and the dragged id have to be read here, inside the call; once the
        // drag is over they no longer show what a drop target would have seen.
        runs.push_back({move, IsDragging(), DataObjectSPFNativeID::GetDraggedId(), payload});
        return result;
    }
};

class ControlItemTest : public shelltest::ShellTest {
protected:
    // A fatal failure in here makes the test framework skip the test body but still run TearDown,
    // so the frame is created before anything that can fail.
    void SetUp() override {
        ShellTest::SetUp();
        frame = new wxFrame(nullptr, wxID_ANY, "items", wxPoint(30, 40), wxSize(400, 300));
        host = new wxPanel(frame, wxID_ANY, wxPoint(0, 0), wxSize(400, 300));
        // Both colours are picked to be unlike ordinary defaults, so an item that shows them can
        // only have inherited them from the host.
        host->SetBackgroundColour(wxColour(10, 20, 30));
        host->SetForegroundColour(wxColour(40, 50, 60));
        // The refused value id travels as the id of the command event, which is why the list holds
        // plain ints. Binding on the host works because it is the parent of the items under test.
        host->Bind(EVT_CONTROLITEM_DRAG_REFUSED, [this](wxCommandEvent& event) { refused.push_back(event.GetId()); });
        // Screen positions hold once the frame is on the screen; its first
        // paint tells.
        host->Bind(wxEVT_PAINT, [this](wxPaintEvent&) {
            // A paint handler has to create a wxPaintDC even when it draws nothing, otherwise the
            // area can stay marked as needing paint and the event keeps coming back.
            wxPaintDC dc(host);
            painted = true;
        });
        frame->Show();
        // Without this wait ClientToScreen could answer for a frame the window manager has not
        // placed yet, and the position tests would compare against a moving origin.
        ASSERT_TRUE(guitest::WaitFor([this] { return painted; })) << "the frame was never painted";
    }
    // Destroying a frame only queues its deletion, so the event loop gets a turn before the base
    // fixture is taken down. Items a test left behind go with the frame, since the host is their
    // ancestor.
    void TearDown() override {
        frame->Destroy();
        guitest::Yield();
        ShellTest::TearDown();
    }
    ControlItem* NewItem(const PropertyMap& attributes, InverterDocument* document = nullptr,
                         const wxSize& size = wxDefaultSize) {
        // The host owns the item as its parent window, so the raw pointer needs no delete; tests
        // destroy items early to keep the cases of a loop apart.
        return new ControlItem(attributes, document, host, wxID_ANY, wxDefaultPosition, size);
    }
    // The screen point of the host's client origin: the layout origin
    // that puts design positions into the host's own coordinates.
    wxPoint Origin() const { return host->ClientToScreen(wxPoint(0, 0)); }

    // What the drag monitor sees of a press and a drag on `window`.
    static void PressAndDrag(wxWindow* window) {
        // The events go straight to the window's handler, synchronously and without the real
        // pointer. No position is set for the press, so it counts as made at (0, 0).
        wxMouseEvent down(wxEVT_LEFT_DOWN);
        down.SetLeftDown(true);
        down.SetEventObject(window);
        window->GetEventHandler()->ProcessEvent(down);
        for (int i = 1; i <= 3; ++i) {
            wxMouseEvent motion(wxEVT_MOTION);
            // The button state has to be set on each motion too, because an event made by hand
            // does not know about the press before it and would count as a plain move.
            motion.SetLeftDown(true);
            // The steps lead away from the press: x is 9, 13 and 17 while y stays 5. Three motions
            // also show that one gesture starts one drag and not one per motion.
            motion.SetPosition(wxPoint(5 + 4 * i, 5));
            motion.SetEventObject(window);
            window->GetEventHandler()->ProcessEvent(motion);
        }
    }

    wxFrame* frame = nullptr;
    wxPanel* host = nullptr;
    std::vector<int> refused;
    bool painted = false;
};

// Each value keeps the type it is written with, so 50 is stored as a number and "50" as text.
// Several cases depend on this to show that the item reads both.
PropertyMap Attributes(std::initializer_list<std::pair<const char*, mv::Value>> values) {
    PropertyMap attributes;
    for (const auto& [name, value] : values)
        attributes.Set(name, value);
    return attributes;
}

TEST_F(ControlItemTest, BackgroundInheritsIsTransparentOrTakesTheColourGiven) {
    // The yardstick for a panel that was given no colours at all. It lives on the stack and is a
    // child of the host, so it has to go before the host does; leaving the test body sees to that,
    // ahead of TearDown.
    const wxPanel plain(host, wxID_ANY);
    const struct {
        // Empty means the attribute is not set at all, which is a case of its own beside
        // "inherit", although both must end in the same colours and style.
        std::optional<const char*> background;
        wxColour colour;
        wxColour foreground;
        wxBackgroundStyle style;
        bool transparent;
    } cases[] = {
        {std::nullopt, host->GetBackgroundColour(), host->GetForegroundColour(), wxBG_STYLE_SYSTEM, false},
        {"inherit", host->GetBackgroundColour(), host->GetForegroundColour(), wxBG_STYLE_SYSTEM, false},
        {"transparent", host->GetBackgroundColour(), host->GetForegroundColour(), wxBG_STYLE_PAINT, true},
        {"#FF0000", wxColour(255, 0, 0), plain.GetForegroundColour(), plain.GetBackgroundStyle(), false},
        {"blue", wxColour(0, 0, 255), plain.GetForegroundColour(), plain.GetBackgroundStyle(), false},
        // Letter case counts: this is no keyword, and no colour either.
        {"Inherit", plain.GetBackgroundColour(), plain.GetForegroundColour(), plain.GetBackgroundStyle(), false},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.background.value_or("(none)"));
        PropertyMap attributes;
        // Setting the attribute only when there is a text keeps the first case a real absence and
        // not an empty string.
        if (c.background)
            attributes.Set("background", *c.background);
        ControlItem* item = NewItem(attributes);
        EXPECT_EQ(item->GetBackgroundColour(), c.colour);
        EXPECT_EQ(item->GetForegroundColour(), c.foreground);
        EXPECT_EQ(item->GetBackgroundStyle(), c.style);
        EXPECT_EQ(item->IsTransparent(), c.transparent);
        // These checks are the same for all cases: no background choice may cost the item its tab
        // traversal. It also stays invalid, because nothing here calls SetValid as SubscribingItem
        // does.
        EXPECT_TRUE(item->HasFlag(wxTAB_TRAVERSAL));
        EXPECT_FALSE(item->IsValid());
        EXPECT_EQ(item->GetClassInfo()->GetClassName(), wxString("ControlItem"));
        item->Destroy();
    }
}

// Sizes and positions are multiplied by the zoom and cut to whole pixels, not rounded: at 1.5 a
// design size of 33 by 7 gives 49.5 by 10.5 and so 49 by 10, and the position (5, 3) gives (7, 4).
TEST_F(ControlItemTest, ZoomSizesByTheDesignSizeUnlessScalingIsNo) {
    const struct {
        const char* name;
        PropertyMap attributes;
        double zoom;
        // With "scaling" set to "no" the constructed size of 30 by 10 is kept, yet the position
        // still scales: x = 10 at zoom 2 lands on 20. Without "width" and "height" the design size
        // counts as 0 by 0 and replaces the constructed one.
        wxSize size;
        wxPoint position;
    } cases[] = {
        {"twice", Attributes({{"width", 50}, {"height", 20}}), 2.0, wxSize(100, 40), wxPoint(0, 0)},
        {"truncated", Attributes({{"width", 33}, {"height", 7}, {"x", 5}, {"y", 3}}), 1.5, wxSize(49, 10),
         wxPoint(7, 4)},
        {"text numbers", Attributes({{"width", "50"}, {"height", "20"}, {"x", "4"}}), 2.0, wxSize(100, 40),
         wxPoint(8, 0)},
        {"no scaling", Attributes({{"width", 50}, {"height", 20}, {"scaling", "no"}, {"x", 10}}), 2.0,
         wxSize(30, 10), wxPoint(20, 0)},
        {"no design size", Attributes({}), 2.0, wxSize(0, 0), wxPoint(0, 0)},
        // The anchor counts the new size.
        {"anchored", Attributes({{"width", 50}, {"height", 20}, {"x", 60}, {"y", 50}, {"anchor", "center"}}), 2.0,
         wxSize(100, 40), wxPoint(70, 80)},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        ControlItem* item = NewItem(c.attributes, nullptr, wxSize(30, 10));
        // The zoom is applied before the anchor. In the anchored case 50 by 20 becomes 100 by 40
        // and the anchor point (60, 50) becomes (120, 100); taking off half the new size, 50 and
        // 20, gives (70, 80). With the old size of 30 by 10 the result would be (105, 95).
        item->SetZoom(c.zoom, Origin().x, Origin().y);
        EXPECT_EQ(item->GetSize(), c.size);
        EXPECT_EQ(item->GetPosition(), c.position);
        item->Destroy();
    }
}

TEST_F(ControlItemTest, TheAnchorPointLiesAtTheZoomedPosition) {
    // The anchor names the point of the item that sits on the zoomed design position. For "center"
    // at zoom 1 an item of 40 by 20 starts at 10 - 20 = -10 and 10 - 10 = 0. "top" and "left"
    // alone change nothing against the top left corner, while "bottom" and "right" take off the
    // full height or width.
    const struct {
        const char* anchor;
        // The size is in real pixels and the zoom does not touch it here. At zoom 2 only the
        // design point doubles, to (20, 20), so "center" takes off the same 20 and 10 as before
        // and gives (0, 10).
        wxSize size;
        double zoom;
        wxPoint topLeft;  // relative to the origin; "x" = "y" = 10
        // The distance keeps the final positions clear of -1, which the toolkit also uses as its
        // default coordinate. The one case that sets the origin to (0, 0) makes the item's real
        // position (-1, -1) on purpose.
        wxPoint origin = wxPoint(100, 50);  // in the host
    } cases[] = {
        {"", wxSize(40, 20), 1.0, wxPoint(10, 10)},
        {"top", wxSize(40, 20), 1.0, wxPoint(10, 10)},
        {"left", wxSize(40, 20), 1.0, wxPoint(10, 10)},
        {"center", wxSize(40, 20), 1.0, wxPoint(-10, 0)},
        {"bottomright", wxSize(40, 20), 1.0, wxPoint(-30, -10)},
        {"bottom-right", wxSize(40, 20), 1.0, wxPoint(-30, -10)},
        {"topcenter", wxSize(40, 20), 1.0, wxPoint(-10, 10)},
        {"leftcenter", wxSize(40, 20), 1.0, wxPoint(10, 0)},
        {"bottom", wxSize(40, 20), 1.0, wxPoint(10, -10)},
        {"right", wxSize(40, 20), 1.0, wxPoint(-30, 10)},
        {"bottomcenter", wxSize(40, 20), 1.0, wxPoint(-10, -10)},
        {"rightcenter", wxSize(40, 20), 1.0, wxPoint(-30, 0)},
        {"topleft", wxSize(40, 20), 1.0, wxPoint(10, 10)},
        {"Center", wxSize(40, 20), 1.0, wxPoint(10, 10)},
        // Odd sizes halve toward zero.
        {"center", wxSize(41, 21), 1.0, wxPoint(-10, 0)},
        {"center", wxSize(22, 22), 1.0, wxPoint(-1, -1)},
        // -1 is a place like any other, not "keep the old one".
        {"center", wxSize(22, 22), 1.0, wxPoint(-1, -1), wxPoint(0, 0)},
        {"center", wxSize(40, 20), 2.0, wxPoint(0, 10)},
        {"", wxSize(40, 20), 0.55, wxPoint(5, 5)},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(wxString::Format("'%s' %dx%d zoom %g", c.anchor, c.size.x, c.size.y, c.zoom));
        ControlItem* item = NewItem(Attributes({{"x", 10}, {"y", 10}, {"anchor", c.anchor}}), nullptr, c.size);
        // The layout origin is a screen point, while GetPosition answers in the host's
        // coordinates. Adding the host's origin here lets the expectations below stay relative to
        // the host.
        const wxPoint origin = Origin() + c.origin;
        // None of the cases ends at (60, 70), so an ApplyPosition that left the item where it was
        // would be noticed.
        item->Move(60, 70);
        item->ApplyPosition(c.zoom, origin.x, origin.y);
        EXPECT_EQ(item->GetPosition(), c.topLeft + c.origin);
        EXPECT_EQ(item->GetSize(), c.size);
        // GetLayoutOrigin is the inverse of ApplyPosition. For "center" at zoom 1 the item stands
        // at (90, 50) in the host; adding back half its size gives (110, 60), and taking off the
        // design position (10, 10) gives (100, 50) again.
        EXPECT_EQ(item->GetLayoutOrigin(c.zoom), origin);
        // The offset leads from the anchor point to the top left corner and is zero or negative,
        // so subtracting it recovers the anchor point. With "center" at zoom 2 the corner (100,
        // 60) less (-20, -10) is (120, 70), the doubled design position plus the origin.
        EXPECT_EQ(item->GetPosition() - ControlItem::AnchorOffset(c.anchor, c.size),
                  wxPoint(static_cast<int>(10 * c.zoom), static_cast<int>(10 * c.zoom)) + c.origin);

        // Wherever the item is, the origin it reports places it there again.
        item->Move(37, 51);
        // The item has been moved by hand, so this origin differs from the one applied before. For
        // "center" at zoom 1 and 40 by 20 it is (37 + 20 - 10, 51 + 10 - 10) = (47, 51) in the
        // host. The round trip must be exact even where the zoom truncates.
        const wxPoint kept = item->GetLayoutOrigin(c.zoom);
        item->ApplyPosition(c.zoom, kept.x, kept.y);
        EXPECT_EQ(item->GetPosition(), wxPoint(37, 51));
        item->Destroy();
    }
}

// Whether an id is a process value depends on its upper half: 6 and 0xD are on the requested side
// here, while 0, 1, 2, 0xE, 0xF and 0x10 are not.
TEST_F(ControlItemTest, OnlyProcessValuesAreRequestedAndOnlyWithADocument) {
    CountingDocument document;
    const struct {
        uint32_t id;
        bool processValue;
    } cases[] = {
        {0x60005, true},   {0xD005B, true},   {0x20010, false}, {0x10004, false},
        {0xE0001, false},  {0xF0001, false},  {0x100005, false}, {0xFFFF, false},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(wxString::Format("%#x", c.id));
        // One document serves all cases, so the list must be emptied or the ids of the previous
        // case would be counted again.
        document.reads.clear();
        ControlItem* item = NewItem(Attributes({{"paramobjid", mv::Value(c.id)}}), &document);
        EXPECT_EQ(item->GetParameterId(), c.id);
        EXPECT_EQ(item->IsProcessValue(), c.processValue);
        // Asked twice on purpose: each call must reach the document, with no merging of equal
        // requests.
        item->RequestValue();
        item->RequestValue();
        const std::vector<uint32_t> asked = c.processValue ? std::vector<uint32_t>{c.id, c.id} : std::vector<uint32_t>();
        EXPECT_EQ(document.reads, asked);
        // Without a document nothing is asked.
        item->AttachDocument(nullptr);
        item->RequestValue();
        // The count is still the one from before the document was taken away, so the third call
        // added nothing.
        EXPECT_EQ(document.reads.size(), c.processValue ? 2u : 0u);
        item->Destroy();
    }
    // The flag is the constructor's: a later "paramobjid" does not make a
    // setting into a process value.
    document.reads.clear();
    // The text "131088" is 0x20010 in decimal, a setting; the id has to come out the same as if it
    // had been given as a number.
    ControlItem* item = NewItem(Attributes({{"paramobjid", "131088"}}), &document);
    EXPECT_EQ(item->GetParameterId(), 0x20010u);
    // This id would count as a process value if the item were constructed with it. The list
    // staying empty shows that the decision was kept from construction.
    item->GetAttributes().Set("paramobjid", 0x60001u);
    item->RequestValue();
    EXPECT_TRUE(document.reads.empty());
    item->Destroy();
    // No "paramobjid" at all: id 0, nothing to ask.
    item = NewItem(PropertyMap(), &document);
    item->RequestValue();
    EXPECT_EQ(item->GetParameterId(), 0u);
    EXPECT_TRUE(document.reads.empty());
    item->Destroy();
}

TEST_F(ControlItemTest, DestroyingOrReattachingAnItemEndsAllItsSubscriptions) {
    CountingDocument document;
    CountingDocument other;
    auto* stays = new SubscribingItem(PropertyMap(), &document, host, {0x60001});
    auto* item = new SubscribingItem(PropertyMap(), &document, host, {0x60001, 0x60002, 0x20003});
    // One subscription of the first item and three of the second. Both hold 0x60001, so removing
    // by id instead of by item would take away the wrong entry.
    ASSERT_EQ(document.GetSubscriptions().size(), 4u);
    EXPECT_EQ(item->GetDocument(), &document);
    // A plain delete runs the destructor on the spot, so the count can be checked in the next line
    // without giving the event loop a turn.
    delete item;
    ASSERT_EQ(document.GetSubscriptions().size(), 1u);
    EXPECT_EQ(document.GetSubscriptions()[0].handler.get(), stays);

    // Another document: the old one forgets the item, the new one is kept.
    item = new SubscribingItem(PropertyMap(), &document, host, {0x60002, 0x60003});
    ASSERT_EQ(document.GetSubscriptions().size(), 3u);
    // Attaching to another document has to drop both entries in the old one, or that document
    // would go on notifying an item that no longer belongs to it. Only the entry of the first item
    // remains.
    item->AttachDocument(&other);
    EXPECT_EQ(document.GetSubscriptions().size(), 1u);
    EXPECT_EQ(item->GetDocument(), &other);
    // The item is subscribed to its new document by hand so that its destruction has an entry to
    // remove there as well.
    other.Subscribe(item, ID_ITEM_CHANGE_NOTIFICATION, 0x60002);
    item->Destroy();
    stays->Destroy();
    guitest::Yield();
    EXPECT_TRUE(document.GetSubscriptions().empty());
    EXPECT_TRUE(other.GetSubscriptions().empty());
}

TEST_F(ControlItemTest, ADocumentDestroyedFirstIsNotTouchedByTheItem) {
    auto document = std::make_unique<CountingDocument>();
    ControlItem* item = NewItem(Attributes({{"paramobjid", 0x60001u}}), document.get());
    // The document goes while the item still refers to it. The item's reference has to turn null
    // by itself, and the request below then takes the same path as for an item without a document.
    document.reset();
    EXPECT_EQ(item->GetDocument(), nullptr);
    item->RequestValue();
    item->Destroy();
    guitest::Yield();
}

// The parent is told only when a drag really ran and ended with wxDragNone. A cancelled or failed
// drag and one that was taken stay silent, and an item without a value id or with the id 0x70077
// starts no drag.
TEST_F(ControlItemTest, ADragCarriesTheValueIdAndTellsTheParentWhenNobodyTookIt) {
    const struct {
        const char* name;
        PropertyMap attributes;
        wxDragResult result;
        bool runs;
        // A move is offered only for the exact layout "sidebar"; "Sidebar" with a capital letter
        // and an absent layout both give a copy.
        bool move;
        std::vector<int> refused;
    } cases[] = {
        {"no value id", Attributes({{"layout", "sidebar"}}), wxDragNone, false, false, {}},
        {"error list", Attributes({{"valueid", 0x70077u}, {"layout", "sidebar"}}), wxDragNone, false, false, {}},
        {"side bar, refused", Attributes({{"valueid", 0x60001u}, {"layout", "sidebar"}}), wxDragNone, true, true,
         {0x60001}},
        {"panel, refused", Attributes({{"valueid", "131077"}}), wxDragNone, true, false, {0x20005}},
        {"other layout", Attributes({{"valueid", 0x100005u}, {"layout", "Sidebar"}}), wxDragNone, true, false,
         {0x100005}},
        {"cancelled", Attributes({{"valueid", 0x60001u}, {"layout", "sidebar"}}), wxDragCancel, true, true, {}},
        {"copied", Attributes({{"valueid", 0x60001u}}), wxDragCopy, true, false, {}},
        {"moved", Attributes({{"valueid", 0x60001u}, {"layout", "sidebar"}}), wxDragMove, true, true, {}},
        {"failed", Attributes({{"valueid", 0x60001u}}), wxDragError, true, false, {}},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        // The list belongs to the fixture and not to the case, so the refusals of earlier cases
        // have to go first.
        refused.clear();
        auto* item = new ScriptedDragItem(c.attributes, host, c.result);
        PressAndDrag(item);
        if (c.runs) {
            // The drag need not begin inside the motion event, so the test waits for it rather
            // than checking right away.
            ASSERT_TRUE(guitest::WaitFor([&] { return !item->runs.empty(); })) << "no drag started";
        } else {
            // Nothing can be waited for when no drag is expected, so the event loop gets two turns
            // in which a wrongly started one would show up.
            guitest::Yield();
            guitest::Yield();
            EXPECT_TRUE(item->runs.empty());
        }
        // The refusal may still be on its way to the parent when the drag returns, so it gets a
        // turn before the list is compared.
        guitest::Yield();
        EXPECT_EQ(refused, c.refused);
        EXPECT_FALSE(item->IsDragging());
        EXPECT_EQ(DataObjectSPFNativeID::GetDraggedId(), 0u);
        if (c.runs) {
            // Three motions were sent with the button down, and they must add up to a single drag.
            ASSERT_EQ(item->runs.size(), 1u);
            const ScriptedDragItem::Run& run = item->runs[0];
            // Reading the id back as a number lets the case with the text "131077" compare with
            // 0x20005 like the others.
            const uint32_t valueId = item->GetAttributes().GetULong("valueid", 0);
            EXPECT_EQ(run.move, c.move);
            EXPECT_TRUE(run.dragging);
            EXPECT_EQ(run.draggedId, valueId);
            EXPECT_EQ(run.payload, valueId);
        }
        item->Destroy();
    }
}

TEST_F(ControlItemTest, ADragStartsOnTheChildrenTheItemWatches) {
    auto* item = new ScriptedDragItem(Attributes({{"valueid", 0x60007u}}), host, wxDragNone);
    auto* watched = new wxPanel(item, wxID_ANY, wxPoint(0, 0), wxSize(20, 20));
    auto* unwatched = new wxPanel(item, wxID_ANY, wxPoint(30, 0), wxSize(20, 20));
    // Children are separate windows that receive their own mouse events, so a press on one reaches
    // the item only if the child is watched. The second panel is left out to prove that.
    item->WatchForDrag(watched);
    // The unwatched child goes first, while the list of runs is still empty, so any entry in it
    // could only come from this gesture.
    PressAndDrag(unwatched);
    guitest::Yield();
    guitest::Yield();
    EXPECT_TRUE(item->runs.empty());
    PressAndDrag(watched);
    ASSERT_TRUE(guitest::WaitFor([&] { return item->runs.size() == 1; }));
    guitest::Yield();
    EXPECT_EQ(refused, std::vector<int>{0x60007});
    // A child destroyed before the item leaves nothing behind to call.
    watched->Destroy();
    item->Destroy();
    guitest::Yield();
}


// A window that takes dragged ids.
class IdDropTarget : public wxDropTarget {
public:
    // The drop target takes ownership of the data object, whose type also fixes the format it
    // accepts.
    IdDropTarget() : wxDropTarget(new DataObjectSPFNativeID) {}
    wxDragResult OnDragOver(wxCoord, wxCoord, wxDragResult suggested) override {
        // The id is known before any data is transferred, because the drag source publishes it for
        // the time of the drag. A target can use it to decide whether to accept.
        draggedOver = DataObjectSPFNativeID::GetDraggedId();
        return suggested;
    }
    wxDragResult OnData(wxCoord, wxCoord, wxDragResult suggested) override {
        // GetData has to come first: it fills the data object from the drag, and until then the
        // object holds no received id. A failed transfer is answered as not dropped.
        if (!GetData())
            return wxDragNone;
        received = static_cast<DataObjectSPFNativeID*>(GetDataObject())->GetId();
        return suggested;
    }
    uint32_t draggedOver = 0;
    uint32_t received = 0;
};

// The toolkit's own drag loop, driven by the pointer through the X server.
// The loop runs nested inside the event loop, so a timer moves the
// pointer to the destination and ends the drag from inside it.
class RealDrag : public ControlItemTest {
protected:
    enum class End { Release, Escape };
    struct Seen {
        bool dragging = false;
        uint32_t draggedId = 0;
        bool ended = false;
    };
    // Runs a complete drag from the item to the destination and reports what was seen on the way.
    // The timer callback works on the locals by reference, so the timer must be stopped before the
    // function returns.
    Seen DragTo(ControlItem* item, wxWindow* destination, End end) {
        Seen seen;
        int steps = 0;
        wxTimer timer;
        timer.Bind(wxEVT_TIMER, [&](wxTimerEvent&) {
            // Ticks before the drag has begun and after it was told to end do nothing; otherwise
            // the pointer would leave the item early or the button would be released twice.
            if (!item->IsDragging() || seen.ended)
                return;
            seen.dragging = true;
            seen.draggedId = DataObjectSPFNativeID::GetDraggedId();
            wxUIActionSimulator simulator;
            // One move per tick gives the drag loop time to handle each: the first six ticks visit
            // x = 20, 30 and so on up to 70 at y = 50, and the seventh ends the drag.
            if (steps < 6) {
                simulator.MouseMove(destination->ClientToScreen(wxPoint(20 + 10 * steps, 50)));
                ++steps;
                return;
            }
            if (end == End::Release)
                simulator.MouseUp();
            else
                simulator.Char(WXK_ESCAPE);
            seen.ended = true;
        });
        // It has to run before the button is pressed. Once the nested loop has started, the code
        // below does not continue until the drag is over, and only the timer can still act.
        timer.Start(40);
        EXPECT_TRUE(mousetest::MoveTo(item, wxPoint(10, 15)));
        mousetest::Press();
        // The pointer moves in steps of 4 from x = 14 up to 50, until the timer has seen the drag.
        // One of the yields may enter the nested loop and come back only after the drag has ended.
        for (int i = 1; i <= 10 && !seen.dragging; ++i) {
            wxUIActionSimulator().MouseMove(item->ClientToScreen(wxPoint(10 + 4 * i, 15)));
            guitest::Yield();
        }
        EXPECT_TRUE(guitest::WaitFor([&] { return seen.ended && !item->IsDragging(); }, 10000))
            << "the drag did not start or did not end";
        // Stopped before the clean-up, so that no late tick moves the pointer or touches the
        // locals.
        timer.Stop();
        // The button is up again whatever happened.
        if (end == End::Escape || !seen.ended)
            wxUIActionSimulator().MouseUp();
        guitest::Yield();
        guitest::Yield();
        return seen;
    }
};

TEST_F(RealDrag, ADropOnATargetDeliversTheValueIdAndNothingIsRefused) {
    auto* item = new ControlItem(Attributes({{"valueid", 0x60001u}}), nullptr, host, wxID_ANY, wxPoint(20, 20),
                                 wxSize(80, 30));
    auto* destination = new wxPanel(host, wxID_ANY, wxPoint(200, 150), wxSize(100, 100));
    auto* target = new IdDropTarget;
    // The window takes ownership of the target, so the raw pointer stays good only as long as the
    // destination panel lives.
    destination->SetDropTarget(target);
    const Seen seen = DragTo(item, destination, End::Release);
    EXPECT_TRUE(seen.dragging);
    EXPECT_EQ(seen.draggedId, 0x60001u);
    // The data can arrive after the drag loop has let go of the item, so the test waits for the
    // id; 0 means nothing has been received.
    ASSERT_TRUE(guitest::WaitFor([&] { return target->received != 0; })) << "nothing dropped";
    EXPECT_EQ(target->received, 0x60001u);
    EXPECT_EQ(target->draggedOver, 0x60001u);
    guitest::Yield();
    EXPECT_TRUE(refused.empty());
    EXPECT_FALSE(item->IsDragging());
    EXPECT_EQ(DataObjectSPFNativeID::GetDraggedId(), 0u);
    item->Destroy();
}

TEST_F(RealDrag, CancelledWithEscapeTellsNobody) {
    auto* item = new ControlItem(Attributes({{"valueid", 0x60001u}, {"layout", "sidebar"}}), nullptr, host,
                                 wxID_ANY, wxPoint(20, 20), wxSize(80, 30));
    // This panel has no drop target, so nobody can take the drag. The list of refusals must stay
    // empty all the same, because Escape counts as cancelled and not as refused.
    auto* nowhere = new wxPanel(host, wxID_ANY, wxPoint(200, 150), wxSize(100, 100));
    const Seen seen = DragTo(item, nowhere, End::Escape);
    EXPECT_TRUE(seen.dragging);
    EXPECT_EQ(seen.draggedId, 0x60001u);
    EXPECT_TRUE(refused.empty());
    EXPECT_FALSE(item->IsDragging());
    EXPECT_EQ(DataObjectSPFNativeID::GetDraggedId(), 0u);
    item->Destroy();
}

}  // namespace
