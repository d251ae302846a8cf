/*
 * Tests helpers for file names and file writing, and a pool that hands out separately loaded
 * copies of one shared library. The file cases use real files in a TempDir and look at bytes,
 * permissions and leftover entries as well as at return values. The pool cases copy zlib under
 * numbered names, because the loader returns the same handle when one file is opened twice. They
 * are skipped where no loaded zlib with a path can be found.
 */
#include "files/filehelpers.h"
#include "files/librarypool.h"

#include "filetestutil.h"

#include <gtest/gtest.h>

#include <wx/file.h>

#include <dlfcn.h>
#include <sys/stat.h>
#include <unistd.h>
#include <link.h>

#include <vector>

using filetest::ReadBytes;
using filetest::TempDir;

TEST(FileNames, CombineAppendsTheRelativeFoldersAndNormalises) {
    struct Case {
        const char* base;
        const char* relative;
        const char* result;
    } cases[] = {
        {"/prog/", "res/x.csv", "/prog/res/x.csv"},
        {"/prog/", "../x.csv", "/x.csv"},
        {"/prog/", "/tmp/x.csv", "/prog/tmp/x.csv"},
        {"/prog/bin/app", "./a/../b.txt", "/prog/bin/b.txt"},
    };
    for (const Case& c : cases)
        EXPECT_EQ(mvx::CombineFileNames(wxFileName(c.base), wxFileName(c.relative)).GetFullPath(), c.result)
            << c.base << " + " << c.relative;
}

TEST(FileNames, SafeNamesHoldNoSeparatorsNorControlCharacters) {
    struct Case {
        const wchar_t* text;
        const wchar_t* safe;
    };
    // A replaced character becomes one underscore, so the length stays the same. The names . and
    // .. stand for folders and are replaced whole, while three dots are an ordinary name and are
    // kept.
    const Case cases[] = {
        {L"Serial number ABC123", L"Serial number ABC123"},
        {L"../../etc/passwd", L".._.._etc_passwd"},
        {L"C:\\drives\\x", L"C:_drives_x"},
        {L"line\nbreak\ttab\x7F\x85", L"line_break_tab__"},
        {L"..", L"__"},
        {L".", L"_"},
        {L"...", L"..."},
        {L"\u00C4nderung 5", L"\u00C4nderung 5"},
        {L"", L""},
    };
    for (const Case& c : cases)
        EXPECT_EQ(mvx::MakeSafeFileName(c.text), wxString(c.safe)) << wxString(c.text);
}

TEST(FileNames, DeleteGuardRemovesUnlessDisarmed) {
    TempDir dir;
    {
        wxFile f(dir.Path("kept"), wxFile::write);
        // Declared after the file it points to, the guard is destroyed first, while f still
        // exists.
        mvx::FileDeleteGuard guard(dir.Path("kept"), &f);
        guard.Disarm();
        EXPECT_TRUE(f.IsOpened());
    }
    EXPECT_TRUE(wxFileExists(dir.Path("kept")));
    // Declared outside the block, so that f can still be asked afterwards whether the guard closed
    // it.
    wxFile f(dir.Path("gone"), wxFile::write);
    {
        mvx::FileDeleteGuard guard(wxFileName(dir.Path("gone")), &f);
    }
    EXPECT_FALSE(f.IsOpened());
    EXPECT_FALSE(wxFileExists(dir.Path("gone")));

    mvx::FileDeleteGuard unarmed(wxString(), nullptr);
    unarmed.DeleteNow();
    mvx::FileDeleteGuard twice(dir.Path("kept"), nullptr);
    twice.DeleteNow();
    EXPECT_FALSE(wxFileExists(dir.Path("kept")));
    // The file is already gone here; a repeated call has to be harmless.
    twice.DeleteNow();
}

TEST(FileNames, AtomicWriteReplacesTheFileWholeKeepingItsPermissions) {
    TempDir dir;
    const wxString path = dir.Path("target");
    filetest::WriteBytes(path, "old content");
    // New files commonly start with 0644 or 0600, so finding 0640 afterwards shows that the mode
    // was carried over from the replaced file.
    ASSERT_EQ(::chmod(path.fn_str(), 0640), 0);
    EXPECT_EQ(mvx::WriteFileAtomically(path, {"new ", "", "parts"}), mvx::ReplaceFileError::None);
    EXPECT_EQ(ReadBytes(path), "new parts");
    struct stat st;
    ASSERT_EQ(::stat(path.fn_str(), &st), 0);
    EXPECT_EQ(st.st_mode & 07777, 0640u);
    // A temporary file left beside the target would show up in this listing.
    EXPECT_EQ(dir.Listing(), "target;");

    // Cleared so that an error number from earlier calls cannot pass for the one set by the failed
    // write.
    errno = 0;
    EXPECT_EQ(mvx::WriteFileAtomically(dir.Path("missing/x"), {"x"}), mvx::ReplaceFileError::CannotCreate);
    EXPECT_EQ(errno, ENOENT);
    // A folder in the way: the rename fails and the new file goes again.
    ASSERT_TRUE(wxMkdir(dir.Path("folder")));
    filetest::WriteBytes(dir.Path("folder/inside"), "i");
    errno = 0;
    EXPECT_EQ(mvx::WriteFileAtomically(dir.Path("folder"), {"x"}), mvx::ReplaceFileError::CannotCreate);
    EXPECT_NE(errno, 0);
    EXPECT_EQ(dir.Listing(), "folder;target;");
}

TEST(FileNames, ByteOrderMarksAndUtf16Writers) {
    TempDir dir;
    {
        wxFile f(dir.Path("t"), wxFile::write);
        EXPECT_TRUE(mvx::WriteUtf8Bom(f));
        EXPECT_TRUE(mvx::WriteUtf16Bom(f));
        EXPECT_TRUE(mvx::WriteUtf16Text(f, wxString::FromUTF8("A\xE2\x82\xAC")));
        EXPECT_TRUE(mvx::WriteUtf16Text(f, ""));
        EXPECT_TRUE(mvx::WriteUtf16LineEnd(f));
    }
    // The length is given because the text holds NUL bytes: 3 for the UTF-8 mark, 2 for the UTF-16
    // mark, then A as 41 00, the euro sign U+20AC as AC 20, and CR LF as 0D 00 0A 00. The empty
    // text adds nothing. The literal is split so that A is not read as another hex digit of the
    // escape before it.
    EXPECT_EQ(ReadBytes(dir.Path("t")), std::string("\xEF\xBB\xBF\xFF\xFE" "A\0\xAC\x20\r\0\n\0", 13));

    EXPECT_FALSE(mvx::HasUtf16Bom("\xFF", 1));
    EXPECT_TRUE(mvx::HasUtf16Bom("\xFF\xFE\x41\x00", 4));
    EXPECT_FALSE(mvx::HasUtf16Bom(nullptr, 4));
    EXPECT_TRUE(mvx::HasUtf8Bom("\xEF\xBB\xBF", 3));
    EXPECT_FALSE(mvx::HasUtf8Bom("\xEF\xBB", 2));

    wxFile readOnly(dir.Path("t"), wxFile::read);
    EXPECT_FALSE(mvx::WriteUtf16Bom(readOnly));
}

namespace {

// A real shared library to copy: the zlib that the toolkit loads.
wxString SomeSharedLibrary() {
    // With RTLD_NOLOAD the library is found only if the process already has it, otherwise the
    // result is null. A handle found this way still counts as a reference, which dlclose gives
    // back.
    void* h = dlopen("libz.so.1", RTLD_NOW | RTLD_NOLOAD);
    if (!h)
        return wxString();
    link_map* map = nullptr;
    wxString path;
    // The name belongs to the loader's own record, so it is copied before the handle is closed.
    if (dlinfo(h, RTLD_DI_LINKMAP, &map) == 0 && map && map->l_name)
        path = map->l_name;
    dlclose(h);
    return path;
}

}  // namespace

TEST(LibraryPool, LoadsEachNumberedCopyOnce) {
    const wxString lib = SomeSharedLibrary();
    if (lib.empty() || !lib.Contains("/"))
        GTEST_SKIP() << "zlib is linked statically";
    TempDir dir;
    for (const char* name : {"x.so", "x.1.so", "x.2.so", "x.4.so"})
        ASSERT_TRUE(wxCopyFile(lib, dir.Path(name)));
    // A link is the same file to the loader, so it is no private copy.
    ASSERT_EQ(::symlink(dir.Path("x.so").fn_str(), dir.Path("x.3.so").fn_str()), 0);
    ASSERT_TRUE(wxCopyFile(lib, dir.Path("x.5.so")));

    mvx::LibraryPool pool{wxFileName(dir.Path("x.so"))};
    ASSERT_EQ(pool.GetCount(), 5u);  // x.3 passed over, the search goes on to x.4, x.5
    EXPECT_EQ(pool.GetPath(1), dir.Path("x.1.so"));
    EXPECT_EQ(pool.GetPath(3), dir.Path("x.4.so"));

    void* handles[5];
    for (void*& h : handles) {
        h = pool.LoadNext();
        ASSERT_NE(h, nullptr);
    }
    for (int i = 1; i < 5; ++i)
        EXPECT_NE(handles[i], handles[0]);
    // Five calls have used up the five copies, so a sixth gets null.
    EXPECT_EQ(pool.LoadNext(), nullptr);
    EXPECT_EQ(pool.GetFreeCount(), 0u);
    EXPECT_TRUE(pool.IsLoaded(dir.Path("x.1.so")));

    EXPECT_TRUE(pool.Unload(handles[1]));
    // The pool gave up this handle with the first Unload, so a second one is refused. As x.1 is
    // then the one free copy, the next LoadNext has to take it again.
    EXPECT_FALSE(pool.Unload(handles[1]));
    EXPECT_FALSE(pool.IsLoaded(dir.Path("x.1.so")));
    EXPECT_EQ(pool.GetFreeCount(), 1u);
    EXPECT_NE(pool.LoadNext(), nullptr);
    EXPECT_TRUE(pool.IsLoaded(dir.Path("x.1.so")));
    EXPECT_FALSE(pool.Unload(nullptr));
}

TEST(LibraryPool, GapEndsTheListAndAMissingFileGivesAnEmptyPool) {
    const wxString lib = SomeSharedLibrary();
    if (lib.empty() || !lib.Contains("/"))
        GTEST_SKIP();
    TempDir dir;
    for (const char* name : {"y.1.so", "y.2.so"})
        ASSERT_TRUE(wxCopyFile(lib, dir.Path(name)));
    mvx::LibraryPool missing{wxFileName(dir.Path("y.so"))};
    // The file without a number is required: y.1.so and y.2.so exist, but they do not count
    // without y.so.
    EXPECT_EQ(missing.GetCount(), 0u);
    EXPECT_EQ(missing.LoadNext(), nullptr);

    ASSERT_TRUE(wxCopyFile(lib, dir.Path("y.so")));
    wxRemoveFile(dir.Path("y.1.so"));
    mvx::LibraryPool gap{wxFileName(dir.Path("y.so"))};
    // With y.1.so gone the search stops at that number and does not reach y.2.so. A link, in
    // contrast, is passed over and the search goes on.
    EXPECT_EQ(gap.GetCount(), 1u);

    filetest::WriteBytes(dir.Path("z.so"), "not a library");
    mvx::LibraryPool bad{wxFileName(dir.Path("z.so"))};
    // Counting does not try to load the file. That it is no library shows up in LoadNext, and the
    // copy that failed still counts as free.
    EXPECT_EQ(bad.GetCount(), 1u);
    EXPECT_EQ(bad.LoadNext(), nullptr);
    EXPECT_EQ(bad.GetFreeCount(), 1u);
}

// What the user is told when a connection can have no copy: the file that
// is missing, or how many copies there are and that all of them are taken.
TEST(LibraryPool, SaysWhichLimitKeepsACopyFromBeingHad) {
    const wxString lib = SomeSharedLibrary();
    if (lib.empty() || !lib.Contains("/"))
        GTEST_SKIP();
    TempDir dir;
    mvx::LibraryPool missing{wxFileName(dir.Path("w.so"))};
    EXPECT_EQ(missing.DescribeShortage(), "The library 'w.so' is missing from the program folder.");

    for (const char* name : {"w.so", "w.1.so", "w.2.so"})
        ASSERT_TRUE(wxCopyFile(lib, dir.Path(name)));
    mvx::LibraryPool pool{wxFileName(dir.Path("w.so"))};
    std::vector<void*> taken;
    for (int i = 0; i < 3; ++i) {
        EXPECT_EQ(pool.DescribeShortage(), "") << "a copy is free while " << i << " are loaded";
        taken.push_back(pool.LoadNext());
        ASSERT_NE(taken.back(), nullptr);
    }
    EXPECT_EQ(pool.DescribeShortage(),
              "All 3 copies of the library 'w.so' in the program folder are in use; close a connection to free one.");
    // Giving back the middle copy is enough to end the shortage; the order of loading does not
    // matter.
    ASSERT_TRUE(pool.Unload(taken[1]));
    EXPECT_EQ(pool.DescribeShortage(), "");
}
