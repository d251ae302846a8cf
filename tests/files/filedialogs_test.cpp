/*
 * Checks two rules for save dialogs: which extension a typed name ends up with, and which folder
 * the dialog starts in. The first is tested on plain path texts, the second on real folders and a
 * symbolic link, because links and dot-dot parts have to be resolved before a folder can be
 * compared with the program's own.
 */
#include "files/filedialogs.h"

#include "filetestutil.h"

#include <gtest/gtest.h>

#include <wx/filename.h>
#include <wx/stdpaths.h>
#include <wx/utils.h>

#include <unistd.h>

using filetest::TempDir;

TEST(SaveDialogs, ANameTypedWithoutExtensionGetsTheKindsOne) {
    const struct {
        const char* typed;
        const char* extension;
        const char* saved;
    } cases[] = {
        {"/home/u/simsave1", "kst", "/home/u/simsave1.kst"},
        {"/home/u/rec2", "kstscope", "/home/u/rec2.kstscope"},
        {"/home/u/a.kst", "kst", "/home/u/a.kst"},
        // Another extension is the user's choice; it is kept.
        {"/home/u/a.b", "kst", "/home/u/a.b"},
        {"/home/u.d/name", "kstmot", "/home/u.d/name.kstmot"},
        {"/home/u/name", "", "/home/u/name"},
        // Cancelled: nothing to save.
        {"", "kst", ""},
    };
    // An extension is looked for in the last path part alone: the dot in /home/u.d/name belongs to
    // a folder, so .kstmot is still added.
    for (const auto& c : cases)
        EXPECT_EQ(mvx::AddDefaultExtension(c.typed, c.extension), c.saved) << c.typed;
}

TEST(SaveDialogs, TheProgramFolderIsNeverWhereASaveStarts) {
    const wxString program = wxFileName(wxStandardPaths::Get().GetExecutablePath()).GetPath();
    TempDir elsewhere;
    // A link to the program folder is the program folder.
    const wxString link = elsewhere.Path("link");
    ASSERT_EQ(symlink(program.fn_str(), link.fn_str()), 0);
    // The path ending in -other begins with the program folder's text without lying below it, so
    // comparing prefixes without a separator would give the wrong answer.
    const struct {
        wxString path;
        bool inProgram;
    } cases[] = {
        {program, true},
        {program + "/resources", true},
        {program + "/resources/@SIMULATOR@demo.kst", true},
        {program + "/resources/../resources", true},
        {link + "/resources", true},
        {program + "-other", false},
        {elsewhere.Dir(), false},
        {wxString(), false},
    };
    for (const auto& c : cases)
        EXPECT_EQ(mvx::IsInProgramFolder(c.path), c.inProgram) << c.path;

    EXPECT_EQ(mvx::GetSaveDialogFolder(program + "/resources"), wxGetHomeDir());
    EXPECT_EQ(mvx::GetSaveDialogFolder(wxString()), wxGetHomeDir());
    EXPECT_EQ(mvx::GetSaveDialogFolder(elsewhere.Path("gone")), wxGetHomeDir());
    EXPECT_EQ(mvx::GetSaveDialogFolder(elsewhere.Dir()), elsewhere.Dir());
}
