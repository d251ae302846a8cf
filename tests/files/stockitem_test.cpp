/*
 * Checks the wxWidgets stock item functions: which IDs count as stock, and the labels, help
 * strings and accelerators they yield. Button labels are tied to the library's text objects, so a
 * translation set there reaches the stock label and must be cleared again for the other tests.
 */
#include "files/libtexts.h"

#include <gtest/gtest.h>
#include <wx/accel.h>
#include <wx/defs.h>
#include <wx/stockitem.h>

namespace {

TEST(StockItem, ExactlyTheTableIdsAreStock) {
    int count = 0;
    // Counting over the whole range catches an ID too many as well as one missing; the IDs listed
    // below are gaps that must stay gaps.
    for (int id = 4990; id < 5300; ++id)
        count += wxIsStockID(id) ? 1 : 0;
    EXPECT_EQ(count, 54);
    for (int id : {5005, 5011, 5036, 5040, 5105, 5141, 5200, int(wxID_ANY), 0})
        EXPECT_FALSE(wxIsStockID(id)) << id;
    EXPECT_TRUE(wxIsStockID(wxID_REVERT_TO_SAVED));
}

TEST(StockItem, LabelsFollowTheFlags) {
    EXPECT_EQ(wxGetStockLabel(wxID_OK, 0), "Ok");
    EXPECT_EQ(wxGetStockLabel(wxID_OK, wxSTOCK_WITH_MNEMONIC), "&Ok");
    // Flag value 3 asks for mnemonic and accelerator together. Print, further down, has no
    // accelerator, so its label ends without a tab.
    EXPECT_EQ(wxGetStockLabel(wxID_OPEN, 3), "&Open\t" + wxAcceleratorEntry(wxACCEL_CTRL, 'O').ToString());
    EXPECT_EQ(wxGetStockLabel(wxID_SAVEAS, 4), "Save As...");
    EXPECT_EQ(wxGetStockLabel(wxID_UNDO, 2), "Undo");
    EXPECT_EQ(wxGetStockLabel(wxID_PRINT, 3), "&Print");
    EXPECT_EQ(wxGetStockLabel(wxID_CANCEL, wxSTOCK_FOR_BUTTON), "&Cancel");
    EXPECT_EQ(wxGetStockLabel(wxID_FORWARD, 0), "Next");
    // An unknown ID may raise a wxWidgets assertion, so the handler is off for this one call.
    wxAssertHandler_t old = wxSetAssertHandler(nullptr);
    EXPECT_EQ(wxGetStockLabel(5005, 3), "");
    wxSetAssertHandler(old);
}

TEST(StockItem, ButtonLabelsFollowTheLoadedLanguage) {
    mvx::libtext::ButtonOk.SetTranslation("&Gut");
    // Without the mnemonic flag the ampersand of the translated text is removed as well.
    EXPECT_EQ(wxGetStockLabel(wxID_OK, 0), "Gut");
    EXPECT_TRUE(wxIsStockLabel(wxID_OK, "Gut"));
    mvx::libtext::ButtonOk.ClearTranslation();
    EXPECT_EQ(wxGetStockLabel(wxID_OK, 1), "&Ok");
}

TEST(StockItem, HelpStringsAndAccelerators) {
    EXPECT_EQ(wxGetStockHelpString(wxID_OPEN, wxSTOCK_MENU), "");
    EXPECT_EQ(wxGetStockHelpString(wxID_EXIT, wxSTOCK_MENU), "Quit this program");
    EXPECT_EQ(wxGetStockHelpString(wxID_EXIT, wxStockHelpStringClient(1)), "");
    const wxAcceleratorEntry cut = wxGetStockAccelerator(wxID_CUT);
    EXPECT_EQ(cut.GetFlags(), wxACCEL_CTRL);
    EXPECT_EQ(cut.GetKeyCode(), 'X');
    EXPECT_EQ(cut.GetCommand(), wxID_CUT);
    // An ID without a shortcut yields an entry that is not OK but still carries the command.
    const wxAcceleratorEntry none = wxGetStockAccelerator(wxID_UNDO);
    EXPECT_FALSE(none.IsOk());
    EXPECT_EQ(none.GetCommand(), wxID_UNDO);
}

TEST(StockItem, StockLabelMatching) {
    EXPECT_TRUE(wxIsStockLabel(wxID_OPEN, ""));
    EXPECT_TRUE(wxIsStockLabel(wxID_OPEN, "&Open"));
    EXPECT_TRUE(wxIsStockLabel(wxID_OPEN, "Open"));
    // Only the exact mnemonic form and the form without any match; an ampersand at another letter
    // makes it a custom label.
    EXPECT_FALSE(wxIsStockLabel(wxID_OPEN, "O&pen"));
    EXPECT_FALSE(wxIsStockLabel(wxID_OPEN, "Close"));
}

}  // namespace
