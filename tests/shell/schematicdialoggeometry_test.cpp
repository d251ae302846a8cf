// A page dialog keeps its size and place under a path of its own, not
// under the toolkit's dialog class that every dialog named "frame" shares.

#include "gui/windowhelpers.h"
#include "shell/schematicdialog.h"
#include "shellfixture.h"

#include <gtest/gtest.h>
#include <wx/dialog.h>

namespace {

class SchematicDialogGeometry : public shelltest::ShellTest {};

TEST_F(SchematicDialogGeometry, ThePageDialogKeepsItsOwnGeometry) {
    auto* page = new SchematicDialog(nullptr, wxString(), nullptr, wxID_ANY, L"page", wxDefaultPosition,
                                     wxDefaultSize, wxDEFAULT_FRAME_STYLE, L"frame");
    auto* other = new wxDialog(nullptr, wxID_ANY, L"other", wxDefaultPosition, wxDefaultSize,
                               wxDEFAULT_DIALOG_STYLE, L"frame");
    EXPECT_EQ(mvx::GetWindowConfigPath(page), L"/LastRun/WndSchematicDialog");
    EXPECT_NE(mvx::GetWindowConfigPath(page), mvx::GetWindowConfigPath(other));
    page->Destroy();
    other->Destroy();
}

}  // namespace
