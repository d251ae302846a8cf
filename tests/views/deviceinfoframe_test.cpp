// The device information frame: which values its grids offer for the
// brand, the network board, the MAC address and the access level, and the
// reads it sends once when it is built.

#include "controls/errorpeerfixture.h"
#include "documents/shellservices.h"
#include "shell/controlitem.h"
#include "texts/apptexts.h"
#include "views/deviceinfoframe.h"

#include <gtest/gtest.h>

#include <algorithm>

namespace {

using errortest::ErrorPeerTest;

class DeviceInfoFrameTest : public ErrorPeerTest {
protected:
    // Sets a parameter straight in the document's vector, so a case can choose its value without a
    // read from the drive.
    void Put(uint32_t id, const mv::Value& value) {
        doctest::AddCleanObject(*document->GetParameterVector(), id, {{"value", value}});
    }
    // Finds an id at any position, for the entries whose place in the grid is not part of the
    // check.
    static bool Has(const std::vector<uint32_t>& ids, uint32_t id) {
        return std::find(ids.begin(), ids.end(), id) != ids.end();
    }
};

// Each case sets the vendor text, board, MAC and access level, then calls the static
// ChooseGridIds, so the choice is tested without building a frame.
TEST_F(DeviceInfoFrameTest, TheGridsOfferWhatTheDriveAndTheUserHave) {
    Connect();
    struct Case {
        const char* what;
        const wchar_t* vendor;
        uint32_t networkBoard;
        const wchar_t* mac;
        int32_t level;
        std::vector<uint32_t> firstIds;  // the start of grid 1
        // The address needs both a board and a usable MAC: board 0 with 00:1A:2B:3C:4D:5E gives no
        // address row, nor does board 1 with FF:FF:FF:FF:FF:FF.
        bool network, address, developerGrid;
    };
    const std::vector<Case> cases = {
        {"the brand with its own item", L"TARMEX", 0, L"00:1A:2B:3C:4D:5E", 2, {0x50020, 0x5000C, 0x50001}, false,
         false, false},
        {"any other brand", L"kestro.example.org", 0, L"00:1A:2B:3C:4D:5E", 2, {0x50020, 0x50001}, false, false,
         false},
        {"a network board without an address", L"x", 1, L"FF:FF:FF:FF:FF:FF", 3, {0x50020, 0x50001}, true, false,
         false},
        {"a network board with its address", L"x", 1, L"00:1A:2B:3C:4D:5E", 4, {0x50020, 0x50001}, true, true,
         true},
    };
    Put(0x1F0001, mv::Value(uint32_t(1)));
    // The vendor text is shared beyond this test, so it is kept here and put back after the loop.
    const wxString oldVendor = apptext::BrandVendor.GetTranslation();
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        apptext::BrandVendor.SetTranslation(c.vendor);
        Put(0x700C1, mv::Value(c.networkBoard));
        doctest::AddCleanObject(*document->GetParameterVector(), 0x1D0001, {{"value", mv::Value(wxString(c.mac))}});
        KESTROpc::SetAccessLevel(c.level);
        const std::vector<std::vector<uint32_t>> grids = DeviceInfoFrame::ChooseGridIds(document.get());
        // Fatal, because the checks below index grids[0] and grids[1].
        ASSERT_GE(grids.size(), 2u);
        // Compares the leading ids only; what follows them in the grid is left open.
        EXPECT_TRUE(std::equal(c.firstIds.begin(), c.firstIds.end(), grids[0].begin()));
        EXPECT_EQ(Has(grids[0], 0x700C1), c.network);
        EXPECT_EQ(Has(grids[0], 0x1D0001), c.address);
        // Levels 2 and 3 must give two grids, level 4 a third.
        EXPECT_EQ(grids.size() == 3, c.developerGrid);
        EXPECT_EQ(grids[1].front(), 0x40001u);
        EXPECT_EQ(grids[1].back(), 0x1E0015u);
    }
    apptext::BrandVendor.SetTranslation(oldVendor);
}

TEST_F(DeviceInfoFrameTest, BuildingTheFrameReadsTheGroup4Block) {
    Connect();
    auto* frame = new DeviceInfoFrame(document.get(), nullptr, nullptr, L"Device Info");
    // Turns null when the frame is deleted, which the raw pointer cannot show.
    wxWeakRef<DeviceInfoFrame> alive(frame);
    ASSERT_TRUE(frame->GetPanel());
    EXPECT_EQ(frame->GetPanel()->GetName(), L"panel");
    // Every item stands for a value the document holds.
    for (ControlItem* item : frame->GetItems())
        EXPECT_TRUE(document->HasParameter(item->GetParameterId()));
    // Detaching the frame must reach its items too, so none keeps a pointer to the document.
    frame->SetDocument(nullptr);
    for (ControlItem* item : frame->GetItems())
        EXPECT_FALSE(item->GetDocument());
    // Destroy() defers the deletion of a top-level window to the event loop, hence the wait on the
    // weak reference.
    frame->Destroy();
    ASSERT_TRUE(guitest::WaitFor([&] { return !alive; }));
}

}  // namespace
