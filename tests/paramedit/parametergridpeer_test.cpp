// The grid on a document connected to the drive peer: edits are written to
// the drive and read back from it.

#include "comm/driveids.h"
#include "documents/inverterparameterobjectvector.h"
#include "documents/kestropeerfixture.h"
#include "documents/propertynames.h"
#include "documents/shellservices.h"
#include "paramedit/parametergrid.h"

#include <gtest/gtest.h>
#include <wx/sizer.h>

namespace {

using SPF::Id::kCurrentLimit;  // write level above the user's
using SPF::Id::kMaxFrequency;  // 0 .. 400 Hz

// Runs the grid against a document whose values came from the drive peer. Tests act on the grid,
// then check three places: the write requests the peer received, the document's value and the
// cell's text.
class GridPeer : public doctest::KestroPeerTest {
protected:
    void SetUp() override {
        KestroPeerTest::SetUp();
        // A skip in the base set-up only returns from that function, so without this check the
        // rest would run with no peer to open a document on.
        if (IsSkipped())
            return;
        OpenDocument();
        // The grid is filled only after the first read. A failure here ends the set-up and the
        // test body is not run, so no test meets a null grid.
        ASSERT_TRUE(WaitUntilRead());
        grid = new ParameterGrid(frame, L"panel");
        auto* sizer = new wxBoxSizer(wxVERTICAL);
        sizer->Add(grid, 1, wxEXPAND);
        frame->SetSizer(sizer);
        frame->Layout();
        grid->SetupParValue(document.get(), -1);
    }
    // Counts from the start of the connection, so tests compare with a count taken just before the
    // edit.
    size_t ParameterWrites() const { return CountRequests(kWriteTable, static_cast<uint8_t>(SPF::Table::kParameterRecords)); }
    wxString Cell(uint32_t id, const wxString& key) const {
        return grid->GetCellValue(grid->FindRow(id), grid->FindColumn(key));
    }
    // Handling one event can queue another, so a single pass could miss a late message or write.
    static void Settle() {
        for (int i = 0; i < 3; ++i)
            guitest::Yield();
    }
    ParameterGrid* grid = nullptr;
};

}  // namespace

TEST_F(GridPeer, ListsTheDrivesParameters) {
    mvx::IdList ids;
    document->GetEditorParameterIds(ids, -1, false, 0);
    EXPECT_EQ(grid->GetRowIds(), ids);
    EXPECT_EQ(Cell(kMaxFrequency, prop::kLabel), "Max frequency");
    EXPECT_EQ(Cell(kMaxFrequency, prop::kValue), "50 Hz");
    EXPECT_EQ(Cell(0x20005, prop::kValue), "1: DI 1");
}

TEST_F(GridPeer, ACommittedEditIsWrittenAndReadBackFromTheDrive) {
    const size_t writesBefore = ParameterWrites();
    grid->CommitCellValue(grid->FindRow(kMaxFrequency), grid->FindColumn(prop::kValue), mv::Value(75.0));
    ASSERT_TRUE(guitest::WaitFor([&] { return ParameterWrites() > writesBefore; },
                                 10000));
    ASSERT_TRUE(guitest::WaitFor([&] { return Cell(kMaxFrequency, prop::kValue) == "75 Hz"; }));
    // Forget the value here, then read it from the drive again.
    document->GetParameterVector()->SetProperty(kMaxFrequency, prop::kValue, mv::Value(0.0));
    ASSERT_TRUE(document->ReadParameter(kMaxFrequency));
    EXPECT_TRUE(guitest::WaitFor(
        [&] { return document->GetParameterDouble(kMaxFrequency, prop::kValue, 0) == 75.0; }, 10000));
    EXPECT_TRUE(guitest::WaitFor([&] { return Cell(kMaxFrequency, prop::kValue) == "75 Hz"; }));
    // The message is evaluated only when the expectation fails, and then the list has a first
    // entry.
    EXPECT_TRUE(Shown().empty()) << Shown()[0].message;
}

TEST_F(GridPeer, AnEditOutsideTheLimitsIsRefusedWithTheErrorText) {
    const size_t writesBefore = ParameterWrites();
    // One above the upper limit of 400 Hz. The refusal comes back as text from the call itself.
    EXPECT_EQ(grid->SetParameterValueChecked(kMaxFrequency, prop::kValue, 401),
              "E201 Parameter  1.001 Max frequency: Invalid value!");
    // Gives a wrongly queued write the chance to go out before the count is compared.
    guitest::Yield();
    EXPECT_EQ(ParameterWrites(), writesBefore);
    EXPECT_EQ(document->GetParameterDouble(kMaxFrequency, prop::kValue, 0), 50.0);
}

TEST_F(GridPeer, AnEditWithoutWritePermissionIsRefused) {
    const int row = grid->FindRow(kCurrentLimit);
    const int col = grid->FindColumn(prop::kValue);
    EXPECT_TRUE(grid->IsReadOnly(row, col));
    EXPECT_EQ(grid->SetParameterValueChecked(kCurrentLimit, prop::kValue, 120),
              "E200 Parameter  6.001 Current limit: Parameter is not writeable!");
    // Committed all the same (as a cell editor would): refused with one
    // message, and the document keeps the drive's value.
    const size_t writesBefore = ParameterWrites();
    grid->CommitCellValue(row, col, mv::Value(120.0));
    // Waiting ends at the first message; the settling after it lets a second one appear, so that
    // the exact count of one means something.
    ASSERT_TRUE(guitest::WaitFor([&] { return !Shown().empty(); }, 10000));
    Settle();
    ASSERT_EQ(Shown().size(), 1u);
    EXPECT_EQ(Shown()[0].message, "E200 Parameter  6.001 Current limit: Parameter is not writeable!");
    EXPECT_EQ(document->GetParameterDouble(kCurrentLimit, prop::kValue, 0), 150.0);
    EXPECT_FALSE(document->IsPropertyModified(kCurrentLimit, prop::kValue));
    EXPECT_EQ(ParameterWrites(), writesBefore);
    EXPECT_TRUE(guitest::WaitFor([&] { return Cell(kCurrentLimit, prop::kValue) == "150 %"; }));
}
