/*
 * Tests the message dialog in two ways. Where the show functions are called, wxTEST_DIALOG with
 * LookAt catches the dialog before it appears, inspects it and supplies the answer; where keys,
 * focus or buttons matter, RunModal shows it for real and runs an action inside its loop. The
 * small helpers find buttons and the icon among the dialog's children and send it synthetic
 * events. Styles are mostly given as raw numbers, so the tables pin the bit values as well as the
 * behaviour. Other tests cover the error log, the details list, the clipboard and the help
 * picture.
 */
#include "gui/messagedialog.h"

#include "gui/consolelog.h"
#include "gui/guiutils.h"
#include "guifixture.h"
#include "lookatdialog.h"
#include "support/guitest.h"

#include <wx/app.h>
#include <wx/button.h>
#include <wx/dir.h>
#include <wx/filename.h>
#include <wx/image.h>
#include <wx/listctrl.h>
#include <wx/modalhook.h>
#include <wx/statbmp.h>
#include <wx/stdpaths.h>
#include <wx/testing.h>
#include <wx/timer.h>
#include <wx/utils.h>

#include <cstdlib>
#include <functional>
#include <vector>

namespace {

using mvx::MessageDialog;

using LookAt = LookAtDialog<MessageDialog>;

// Labels come in the order of the dialog's child list and keep their "&", so comparing them checks
// the order of the buttons and their mnemonics too.
std::vector<wxString> ButtonLabels(wxWindow* dialog) {
    std::vector<wxString> labels;
    for (wxWindow* child : dialog->GetChildren())
        if (auto* b = dynamic_cast<wxButton*>(child))
            labels.push_back(b->GetLabel());
    return labels;
}

// The help picture is a static bitmap as well, so it has to be passed over. The cast means that
// the window must be a MessageDialog.
wxStaticBitmap* IconOf(wxWindow* dialog) {
    for (wxWindow* child : dialog->GetChildren())
        if (auto* b = dynamic_cast<wxStaticBitmap*>(child))
            if (b != static_cast<MessageDialog*>(dialog)->GetHelpPicture())
                return b;
    return nullptr;
}

// The event goes straight to the button's handler and, being a command event, travels up to the
// dialog if the button doesn't handle it. A missing button ends this helper but not the calling
// test.
void Click(wxWindow* dialog, int id) {
    wxWindow* button = dialog->FindWindow(id);
    ASSERT_NE(button, nullptr) << id;
    wxCommandEvent click(wxEVT_BUTTON, id);
    click.SetEventObject(button);
    button->GetEventHandler()->ProcessEvent(click);
}

// The key is handed to the dialog itself, so the result doesn't depend on which window has the
// focus.
void PressEscape(wxWindow* dialog) {
    wxKeyEvent key(wxEVT_CHAR_HOOK);
    key.m_keyCode = WXK_ESCAPE;
    key.SetEventObject(dialog);
    dialog->GetEventHandler()->ProcessEvent(key);
}

void KeyUp(wxWindow* target, int code, bool ctrl, bool shift = false) {
    wxKeyEvent key(wxEVT_KEY_UP);
    key.m_keyCode = code;
    key.SetControlDown(ctrl);
    key.SetShiftDown(shift);
    key.SetEventObject(target);
    target->GetEventHandler()->ProcessEvent(key);
}

// Shows the dialog modally for real and runs the action inside its loop; a
// dialog that the action does not end is ended with -99 after a while.
int RunModal(wxDialog& dialog, std::function<void()> action) {
    // The guard keeps a dialog that ignores its action from blocking the whole test run. As -99 is
    // none of the expected results, the comparison in the calling test then fails.
    wxTimer guard;
    guard.Bind(wxEVT_TIMER, [&](wxTimerEvent&) {
        if (dialog.IsModal())
            dialog.EndModal(-99);
    });
    guard.StartOnce(8000);
    // The action is queued, not called, because ShowModal below blocks: it runs once the modal
    // loop handles events, and there EndModal has a loop to end.
    dialog.CallAfter([&] {
        guitest::WaitFor([&] { return dialog.IsShownOnScreen(); });
        action();
    });
    return dialog.ShowModal();
}

class MessageDialogTest : public GuiTest {};

// One style with what it must produce: the button labels in their order, whether there is an icon,
// and whether the window has a close box.
struct StyleCase {
    uint32_t style;
    std::vector<wxString> labels;
    bool icon;
    bool closeBox;
};

TEST_F(MessageDialogTest, StyleChoosesButtonsIconAndCloseBox) {
    // The last style, 0x7FB, has ten bits set and gives ten buttons. Yes and No without a Cancel
    // or Close leave no close box, since closing would have no clear answer; a lone Ok does get
    // one.
    const StyleCase cases[] = {
        {0x20400, {"&Close"}, true, true},
        {0x18, {"&Yes", "&No"}, false, false},
        {0x2040018, {"&Yes", "&No"}, true, false},
        {0x20003, {"&Ok", "&Cancel"}, true, true},
        {0x10001, {"&Ok"}, true, true},
        {0x7FB,
         {"&Ok", "&Cancel", "&Yes", "&No", "&Yes to All", "&No to All", "&Abort", "&Retry", "&Ignore", "&Close"},
         false,
         true},
    };
    for (const StyleCase& c : cases) {
        MessageDialog dialog(nullptr, "message", "caption", c.style);
        EXPECT_EQ(ButtonLabels(&dialog), c.labels) << std::hex << c.style;
        wxStaticBitmap* icon = IconOf(&dialog);
        EXPECT_EQ(icon != nullptr, c.icon) << std::hex << c.style;
        // Some styles have no icon, and a missing one was already reported above, so the bitmap is
        // looked at just when there is a control.
        if (icon) {
            EXPECT_TRUE(icon->GetBitmap().IsOk()) << std::hex << c.style;
        }
        EXPECT_EQ((dialog.GetWindowStyleFlag() & wxCLOSE_BOX) != 0, c.closeBox) << std::hex << c.style;
        EXPECT_EQ(dialog.GetTitle(), "caption");
    }
}

TEST_F(MessageDialogTest, WindowStyleOfTheStandardForm) {
    // 0x1000 in the result is the close box, which 0x18 lacks and 0x20400, 0x1 and 0x2 have. The
    // style bit 0x10000000 adds 0x40, the resize border: 0x20400 gives 0x20001800 and 0x10020400
    // gives 0x20001840.
    const struct {
        uint32_t style;
        long window;
    } cases[] = {{0x18, 0x20000800}, {0x20400, 0x20001800}, {0x1, 0x20001800}, {0x2, 0x20001800},
                 {0x10000010, 0x20000840}, {0x10020400, 0x20001840}};
    for (const auto& c : cases)
        EXPECT_EQ(MessageDialog::GetWindowStyle(c.style), c.window) << std::hex << c.style;
}

TEST_F(MessageDialogTest, TwoIconBitsGiveAnEmptyPicture) {
    // 0x30400 combines the icon bits 0x10000 and 0x20000 with the Close button. The icon control
    // is still created, but its bitmap is not valid.
    MessageDialog dialog(nullptr, "message", "caption", 0x30400);
    wxStaticBitmap* icon = IconOf(&dialog);
    ASSERT_NE(icon, nullptr);
    EXPECT_FALSE(icon->GetBitmap().IsOk());
}

// The action runs inside the modal loop and has to end the dialog; result is what ShowModal must
// then return.
struct EndCase {
    const char* name;
    uint32_t style;
    std::function<void(wxDialog&)> action;
    int result;
};

TEST_F(MessageDialogTest, ButtonsEscapeAndCloseBoxEndWithTheirIds) {
    // Escape and the close box answer with Close where there is such a button. With Ok and Cancel,
    // Escape gives Cancel, and with Ok alone it gives Ok.
    const EndCase cases[] = {
        {"close button", 0x20400, [](wxDialog& d) { Click(&d, wxID_CLOSE); }, wxID_CLOSE},
        {"escape with Close", 0x20400, [](wxDialog& d) { PressEscape(&d); }, wxID_CLOSE},
        {"close box with Close", 0x20400, [](wxDialog& d) { d.Close(); }, wxID_CLOSE},
        {"escape with OK and Cancel", 0x20003, [](wxDialog& d) { PressEscape(&d); }, wxID_CANCEL},
        {"ok", 0x20003, [](wxDialog& d) { Click(&d, wxID_OK); }, wxID_OK},
        {"escape with OK only", 0x10001, [](wxDialog& d) { PressEscape(&d); }, wxID_OK},
        {"yes", 0x18, [](wxDialog& d) { Click(&d, wxID_YES); }, wxID_YES},
        {"escape with Yes and No does nothing",
         0x18,
         [](wxDialog& d) {
             // With just Yes and No the Escape must be ignored. The yield lets anything it queued
             // take effect before the dialog is checked to be still modal, and the click on No
             // then ends it; without that click the guard would.
             PressEscape(&d);
             guitest::Yield();
             EXPECT_TRUE(d.IsModal());
             Click(&d, wxID_NO);
         },
         wxID_NO},
        {"retry", 0x380, [](wxDialog& d) { Click(&d, wxID_RETRY); }, wxID_RETRY},
    };
    for (const EndCase& c : cases) {
        MessageDialog dialog(nullptr, "message", "caption", c.style);
        EXPECT_EQ(RunModal(dialog, [&] { c.action(dialog); }), c.result) << c.name;
    }
}

TEST_F(MessageDialogTest, FocusOnNo) {
    MessageDialog dialog(nullptr, "Really?", "caption", 0x2040018);
    wxWindow* focused = nullptr;
    // The focus is read while the dialog is still up, because it moves away once the dialog ends.
    // The wait's own result is not needed: if it runs out, the comparison after the loop fails.
    RunModal(dialog, [&] {
        guitest::WaitFor([&] { return wxWindow::FindFocus() == dialog.FindWindow(wxID_NO); });
        focused = wxWindow::FindFocus();
        Click(&dialog, wxID_NO);
    });
    EXPECT_EQ(focused, dialog.FindWindow(wxID_NO));
}

TEST_F(MessageDialogTest, CustomButtons) {
    // Buttons come as pairs of id and label. The pairs with 7002 and with id 0 make no button, and
    // the one after them still does, so a gap doesn't end the list.
    MessageDialog dialog(nullptr, "m", "c", 0x40000, 7001, "One", 7002, "", 0, "Three", 7004, "Four");
    EXPECT_EQ(ButtonLabels(&dialog), (std::vector<wxString>{"One", "Four"}));
    EXPECT_EQ(dialog.GetWindowStyleFlag() & wxCLOSE_BOX, 0);
    // Compared with 0x40000, the added bit 0x200000 makes the second button the answer to Escape,
    // here 7002, and brings the close box with it.
    MessageDialog closable(nullptr, "m", "c", 0x240000, 7001, "One", 7002, "Two");
    EXPECT_NE(closable.GetWindowStyleFlag() & wxCLOSE_BOX, 0);
    EXPECT_EQ(RunModal(closable, [&] { PressEscape(&closable); }), 7002);
    // A button with the id wxID_CANCEL is enough for a close box, with no style bit set.
    MessageDialog byCancelId(nullptr, "m", "c", 0, 7001, "One", wxID_CANCEL, "Stop");
    EXPECT_NE(byCancelId.GetWindowStyleFlag() & wxCLOSE_BOX, 0);
}

TEST_F(MessageDialogTest, OkAbortEscapesWithAbort) {
    int result = 0;
    // The value returned by the lambda takes the place of ShowModal's result, so this half checks
    // the labels and that the answer is passed on, not the handling of Escape.
    wxTEST_DIALOG(result = mvx::ShowMessageOkAbort(nullptr, "m", "c", 0x240000, "Go", "Stop"),
                  LookAt([](MessageDialog& d) {
                      EXPECT_EQ(ButtonLabels(&d), (std::vector<wxString>{"Go", "Stop"}));
                      return wxID_ABORT;
                  }));
    EXPECT_EQ(result, wxID_ABORT);
    // And for real: Escape picks the second button, which is Abort.
    MessageDialog dialog(nullptr, "m", "c", 0x240000, wxID_OK, "Go", wxID_ABORT, "Stop");
    EXPECT_EQ(RunModal(dialog, [&] { PressEscape(&dialog); }), wxID_ABORT);
}

TEST_F(MessageDialogTest, SaveAbortButtons) {
    wxTEST_DIALOG(mvx::ShowMessageSaveAbort(nullptr, "m", "c", 0x440000, "Save", 7010, "Discard", "Abort"),
                  LookAt([](MessageDialog& d) {
                      // EXPECT is used in these lambdas because a failing ASSERT returns without a
                      // value, which doesn't compile in a function that returns int.
                      EXPECT_NE(d.FindWindow(wxID_SAVE), nullptr);
                      EXPECT_NE(d.FindWindow(7010), nullptr);
                      EXPECT_NE(d.FindWindow(wxID_ABORT), nullptr);
                      // Here Escape belongs to the third button, Abort, while the middle one keeps
                      // the id that the caller chose.
                      EXPECT_EQ(d.GetEscapeId(), wxID_ABORT);
                      return wxID_SAVE;
                  }));
}

// The boxes of the program as their callers show them: every error box
// writes its text (and its details) to the error output once, whichever
// show function it came through; a question writes nothing.
TEST_F(MessageDialogTest, EveryErrorBoxWritesItsTextToTheErrorOutputOnce) {
    using namespace mvx;
    wxArrayString details;
    details.Add("Line 3: bad value");
    const wxString error = GetErrorCaption();
    // An error caption or the error icon is enough to have a box written. The failed record has a
    // warning icon under an error caption and is written; the warnings with other captions are
    // not.
    const struct {
        const char* name;
        std::function<int()> show;
        const char* line;  // null: none
    } cases[] = {
        {"error box with details", [&] { return ShowError(nullptr, "E1003 Can not open 'x.kst'!", &details); },
         "E1003 Can not open 'x.kst'!\nLine 3: bad value"},
        {"failed record, abort, retry or ignore",
         [&] {
             return ShowMessage("E214 Parameter 257 : ???: No answer from device!", nullptr, error,
                                mvxMD_ICON_WARNING | mvxMD_ABORT | mvxMD_RETRY | mvxMD_IGNORE);
         },
         "E214 Parameter 257 : ???: No answer from device!"},
        {"connection without a thread",
         [] { return ShowMessage("Unable to start communication thread", nullptr, "Error", kWarningOkStyle); },
         "Unable to start communication thread"},
        {"recording error without an icon",
         [&] { return ShowMessage(nullptr, "E290 Oscilloscope: failed", error, mvxMD_ABORT | mvxMD_IGNORE); },
         "E290 Oscilloscope: failed"},
        {"error icon with buttons of the caller",
         [] {
             // The caption is an ordinary one here, so the icon alone makes this box an error.
             return ShowMessageOkAbort(nullptr, "E1501 texts missing", "Check", mvxMD_ICON_ERROR | mvxMD_ESCAPE_BUTTON2,
                                       "Go on", "Stop");
         },
         "E1501 texts missing"},
        {"question", [] { return ShowMessage("Write?", nullptr, "Inverter", mvxMD_ICON_QUESTION | mvxMD_YES | mvxMD_NO); },
         nullptr},
        {"warning that asks",
         [] {
             return ShowMessage("Take manual control?", nullptr, "Manual control",
                                mvxMD_ICON_WARNING | mvxMD_YES | mvxMD_NO | mvxMD_FOCUS_NO);
         },
         nullptr},
        {"warning with buttons of the caller",
         [] {
             return ShowMessageSaveAbort(nullptr, "Save changes?", "Close", mvxMD_ICON_WARNING | mvxMD_ESCAPE_BUTTON3,
                                         "Save", wxID_CLOSE, "Discard", "Abort");
         },
         nullptr},
    };
    // This refers to the log's own array, which grows as boxes are shown. Earlier lines stay in
    // it, so each case compares against the size taken just before its box.
    const wxArrayString& lines = ConsoleLog::GetLines();
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        const size_t before = lines.size();
        // The answer is the same for each box, even for one without a Close button, as the result
        // isn't checked here.
        wxTEST_DIALOG(c.show(), LookAt([](MessageDialog&) { return wxID_CLOSE; }));
        if (!c.line) {
            EXPECT_EQ(lines.size(), before);
            continue;
        }
        // This must stop the test on failure: with no new line, the last one would belong to an
        // earlier case or not exist.
        ASSERT_EQ(lines.size(), before + 1);
        EXPECT_EQ(lines.Last(), ConsoleLog::GetErrorPrefix() + " " + c.line);
    }
}

TEST_F(MessageDialogTest, ShowErrorWithDetailsListsThemAndCopiesEverything) {
    wxArrayString details;
    details.Add("a");
    details.Add("b");
    int result = 0;
    wxTEST_DIALOG(result = mvx::ShowError(nullptr, "E200 failed", &details), LookAt([](MessageDialog& d) {
                      EXPECT_EQ(d.GetTitle(), "Error - " + wxTheApp->GetAppDisplayName());
                      EXPECT_EQ(d.GetStyle(), 0x10020400u);
                      EXPECT_NE(d.GetWindowStyleFlag() & wxRESIZE_BORDER, 0);
                      wxListCtrl* list = d.GetDetailsList();
                      EXPECT_NE(list, nullptr);
                      // The list is used only if it exists, so that a missing one is reported as a
                      // failure and doesn't crash the test.
                      if (list) {
                          EXPECT_EQ(list->GetItemCount(), 2);
                          EXPECT_EQ(list->GetItemText(0), "a");
                          EXPECT_EQ(list->GetItemText(1), "b");
                          // The first row the list shows is the first detail,
                          // with no empty heading row above it.
                          wxRect first;
                          EXPECT_TRUE(list->GetItemRect(0, first));
                          EXPECT_LT(first.y, first.height) << first.y;
                      }
                      // The message is the text, an empty line, then each detail followed by a
                      // line break. The copied text must be exactly the same.
                      const wxString expected = "E200 failed\n\na\nb\n";
                      EXPECT_EQ(d.GetMessage(), expected);
                      // A known text goes into the clipboard first, so a copy that wrongly
                      // happens, or one that doesn't happen, can be told apart.
                      mvx::SetClipboardText("before");
                      KeyUp(d.FindWindow(wxID_CLOSE), 'C', true, true);  // Ctrl+Shift+C is not copy
                      EXPECT_EQ(mvx::GetClipboardText(), "before");
                      KeyUp(d.FindWindow(wxID_CLOSE), 'C', true);
                      EXPECT_EQ(mvx::GetClipboardText(), expected);
                      // The clipboard already holds the expected text from the key press, so it is
                      // reset; otherwise a menu entry that did nothing would pass.
                      mvx::SetClipboardText("before");
                      wxCommandEvent copy(wxEVT_MENU, wxID_COPY);  // the right-click menu's entry
                      d.GetEventHandler()->ProcessEvent(copy);
                      EXPECT_EQ(mvx::GetClipboardText(), expected);
                      return wxID_CLOSE;
                  }));
    EXPECT_EQ(result, wxID_CLOSE);
}

TEST_F(MessageDialogTest, EmptyAndNullDetails) {
    MessageDialog dialog(nullptr, "m", "c", 0x10020400);
    // Null means no details at all: no list, and the message stays as it was. An empty array still
    // creates the list with no rows and adds the line breaks that would precede the first detail,
    // giving "m\n\n".
    dialog.SetDetails(nullptr);
    EXPECT_EQ(dialog.GetDetailsList(), nullptr);
    EXPECT_EQ(dialog.GetMessage(), "m");
    wxArrayString none;
    dialog.SetDetails(&none);
    ASSERT_NE(dialog.GetDetailsList(), nullptr);
    EXPECT_EQ(dialog.GetDetailsList()->GetItemCount(), 0);
    EXPECT_EQ(dialog.GetMessage(), "m\n\n");
}

TEST_F(MessageDialogTest, HelpPictureOnlyForSerialNoAnswer) {
    // The picture is looked for in a resources folder beside the running program, so the test puts
    // a file there for a short time.
    wxFileName picture(wxStandardPaths::Get().GetExecutablePath());
    picture.AppendDir("resources");
    picture.SetFullName("mmifaq.png");
    const wxString serial = "E103 No answer received at serial port 'COM1'!";
    const wxString tcp = "E103 No answer received at IP address '10.0.0.1'!";
    {
        // This has to come before the file is written: the text is the right one, but without the
        // picture there is nothing to show.
        MessageDialog without(nullptr, serial, "c", 0x20400);
        EXPECT_EQ(without.GetHelpPicture(), nullptr);
    }
    // Remembered so that the folder is removed at the end only if this test created it.
    bool madeDir = !picture.DirExists();
    ASSERT_TRUE(picture.Mkdir(wxS_DIR_DEFAULT, wxPATH_MKDIR_FULL));
    ASSERT_TRUE(wxImage(40, 30).SaveFile(picture.GetFullPath(), wxBITMAP_TYPE_PNG));
    MessageDialog withSerial(nullptr, serial, "c", 0x20400);
    MessageDialog withTcp(nullptr, tcp, "c", 0x20400);
    // This text contains the whole serial message but starts with "e103", and it must not get the
    // picture: finding the message somewhere in the text is not enough.
    MessageDialog lower(nullptr, "e103 " + serial, "c", 0x20400);
    // The dialogs have looked for the picture while being constructed, so the file can go now.
    // Doing it before the checks cleans up even if they fail.
    wxRemoveFile(picture.GetFullPath());
    if (madeDir)
        wxRmdir(picture.GetPath());
    EXPECT_NE(withSerial.GetHelpPicture(), nullptr);
    EXPECT_EQ(withTcp.GetHelpPicture(), nullptr);
    EXPECT_EQ(lower.GetHelpPicture(), nullptr);
}

TEST_F(MessageDialogTest, ServicesOfTheLowerLayersReachTheDialog) {
    int result = 0;
    wxTEST_DIALOG(result = mvx::ShowMessage(wxString("Continue?"), nullptr, "Question", 0x18),
                  LookAt([](MessageDialog& d) {
                      EXPECT_EQ(ButtonLabels(&d), (std::vector<wxString>{"&Yes", "&No"}));
                      return wxID_NO;
                  }));
    EXPECT_EQ(result, wxID_NO);
}

TEST_F(MessageDialogTest, CaptionAndInternalErrorTexts) {
    EXPECT_EQ(mvx::GetErrorCaption(), "Error - " + wxTheApp->GetAppDisplayName());
    // The arguments fill the text in order: file and line here, and value, file and line for the
    // default case error below.
    EXPECT_EQ(mvx::SoftwareInternalError.GetText("x.cpp", "12"),
              "E99999 Software: Internal error encountered, \nin file \n'x.cpp' \nat line 12");
    EXPECT_EQ(mvx::SoftwareDefaultCaseError.GetText("7", "y.cpp", "3"),
              "E99998 Software: Unexpected default case encountered, \nvalue=7 in file \n'y.cpp' \nat line 3");
    EXPECT_EQ(mvx::SoftwareInternalError.GetTypeName(), "Error");
    EXPECT_EQ(mvx::ErrorCaptionText.GetTypeName(), "Text");
}

// Leaves a picture of the error box with a details list for a person to
// look at: KESTRO_SCREENSHOT names the file (taken with ImageMagick's import).
TEST_F(MessageDialogTest, Screenshot) {
    const char* path = std::getenv("KESTRO_SCREENSHOT");
    if (!path)
        GTEST_SKIP() << "set KESTRO_SCREENSHOT to a file name to take the picture";
    wxArrayString details;
    for (const char* line : {"Parameter 2.101 Motor current: E201 Invalid value!",
                             "Parameter 2.102 Motor voltage: E201 Invalid value!",
                             "Parameter 2.205 Ramp up time: E200 Parameter is not writeable!"})
        details.Add(line);
    MessageDialog dialog(nullptr, "E213  Send failed!\nThree parameters could not be written.", mvx::GetErrorCaption(),
                         0x10020400);
    dialog.SetDetails(&details);
    // Shown without a modal loop, so that the test goes on and can run the command while the box
    // is on the screen.
    dialog.Show();
    ASSERT_TRUE(guitest::WaitFor([&] { return dialog.IsShownOnScreen(); }));
    // The condition is never true, so this simply handles events for one second.
    guitest::WaitFor([] { return false; }, 1000);  // let the window manager draw the frame
    EXPECT_EQ(wxExecute(wxString("import -window root ") + path, wxEXEC_SYNC), 0);
    dialog.Hide();
}

}  // namespace
