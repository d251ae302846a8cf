/*
 * Translates the cancel label, creates a toolkit button and menu item from their stock ids alone
 * and compares their texts. The translation outlives the controls, so it is cleared at the end to
 * keep it from later tests.
 */
#include "files/libtexts.h"

#include <gtest/gtest.h>
#include <wx/button.h>
#include <wx/frame.h>
#include <wx/menu.h>

namespace {

// The toolkit's own controls take their stock labels from the program.
TEST(StockButton, ToolkitControlsShowTheProgramsLabels) {
    mvx::libtext::ButtonCancel.SetTranslation("&Abbrechen");
    wxFrame* frame = new wxFrame(nullptr, wxID_ANY, "stock");
    wxButton* button = new wxButton(frame, wxID_CANCEL);
    EXPECT_EQ(wxStripMenuCodes(button->GetLabel()), "Abbrechen");
    wxMenu menu;
    wxMenuItem* item = menu.Append(wxID_EXIT);
    EXPECT_EQ(item->GetItemLabelText(), "Quit");
    EXPECT_EQ(item->GetHelp(), "Quit this program");
    frame->Destroy();
    mvx::libtext::ButtonCancel.ClearTranslation();
}

}  // namespace
