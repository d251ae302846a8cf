/*
 * Tests the builder of wildcard texts for file dialogs. An Add call appends a filter, made of a
 * label with its patterns in brackets and the patterns again, with bars between the parts. A type
 * number can be kept beside a filter, so that the index of the chosen filter leads back to it; the
 * order of the Add calls therefore fixes the indexes.
 */
#include "files/filedialogs.h"
#include "files/filedialogwildcard.h"

#include <gtest/gtest.h>

#include <wx/gdicmn.h>

TEST(FileDialogWildcard, FiltersJoinWithBarsAndRepeatTheirPatterns) {
    FileDialogWildcard w;
    EXPECT_EQ(w.GetText(), "");
    EXPECT_EQ(w.GetFilterCount(), 0u);
    w.AddCsv();
    EXPECT_EQ(w.GetText(), "CSV text files (*.csv)|*.csv");
    w.AddAllFiles();
    EXPECT_EQ(w.GetText(), "CSV text files (*.csv)|*.csv|All files (*.*)|*.*");
    w.AddTwoExtensions("Docs", "kst", "kstmot");
    w.AddThreeExtensions("Three", "a", "b", "c");
    EXPECT_TRUE(w.GetText().EndsWith("|Docs (*.kst;*.kstmot)|*.kst;*.kstmot|Three (*.a;*.b;*.c)|*.a;*.b;*.c"));
    // The refused empty list adds no filter, so the count below is 5: CSV, all files, Docs, Three
    // and List.
    EXPECT_FALSE(w.AddExtensionList("none", wxArrayString()));
    wxArrayString list;
    list.Add("x");
    EXPECT_TRUE(w.AddExtensionList("List", list));
    EXPECT_EQ(w.GetFilterCount(), 5u);
    w.Clear();
    EXPECT_EQ(w.GetText(), "");
    EXPECT_EQ(w.GetFilterCount(), 0u);

    w.AddText();
    w.AddXml();
    w.AddExcelCsv();
    w.AddExcelAsciiCsv(7);
    EXPECT_EQ(w.GetText(),
              "Text files (*.txt)|*.txt|XML EXtensible Markup Language files (*.xml)|*.xml|"
              "Excel CSV (Tab separated) files (*.csv)|*.csv|Excel CSV (; separated) files (*.csv)|*.csv");
    // Index 3 is the fourth filter added since Clear, the one that was given 7.
    EXPECT_EQ(w.GetFilterType(3), 7);
}

TEST(FileDialogWildcard, ImageTypesMapBackFromTheFilterIndex) {
    FileDialogWildcard w;
    EXPECT_TRUE(w.AddImageType(15));
    EXPECT_TRUE(w.AddImageType(1));
    EXPECT_EQ(w.GetText(), "PNG Portale network graphics files (*.png)|*.png|BMP Windows bitmap files (*.bmp)|*.bmp");
    EXPECT_EQ(w.GetFilterType(0), 15);
    EXPECT_EQ(w.GetFilterType(1), 1);
    // Index 2 lies behind the last filter; the type of the first filter, 15, is returned for it.
    EXPECT_EQ(w.GetFilterType(2), 15);
    // A refused type must leave the list alone, or the indexes of later filters would shift.
    EXPECT_FALSE(w.AddImageType(3));
    EXPECT_EQ(w.GetFilterCount(), 2u);
    struct Case {
        int type;
        const char* pattern;
    } cases[] = {{wxBITMAP_TYPE_BMP, "*.bmp"}, {wxBITMAP_TYPE_TIFF, "*.tif"}, {wxBITMAP_TYPE_GIF, "*.gif"},
                 {wxBITMAP_TYPE_PNG, "*.png"}, {wxBITMAP_TYPE_JPEG, "*.jpg"}};
    EXPECT_EQ(int(wxBITMAP_TYPE_JPEG), 17);
    EXPECT_EQ(int(wxBITMAP_TYPE_TIFF), 11);
    for (const Case& c : cases) {
        FileDialogWildcard one;
        ASSERT_TRUE(one.AddImageType(c.type));
        EXPECT_TRUE(one.GetText().EndsWith(wxString("|") + c.pattern)) << one.GetText();
        EXPECT_EQ(one.GetFilterType(0), c.type);
    }
}

TEST(FileDialogWildcard, TextsAreTakenInTheLanguageOfTheMoment) {
    FileDialogWildcard w;
    filterText::AllFiles.SetTranslation("Alle Dateien");
    w.AddAllFiles();
    // The label object is global, so its translation has to be cleared or later cases would see
    // it. Clearing it before GetText also shows that the label was taken when the filter was
    // added.
    filterText::AllFiles.ClearTranslation();
    EXPECT_EQ(w.GetText(), "Alle Dateien (*.*)|*.*");
    FileDialogWildcard copy(w);
    EXPECT_EQ(copy.GetText(), w.GetText());
}

TEST(FileDialogs, DefaultWildcardAndStartPath) {
    EXPECT_EQ(mvx::GetFileDialogWildcard(""), "All files (*.*)|*.*");
    EXPECT_EQ(mvx::GetFileDialogWildcard("X (*.x)|*.x"), "X (*.x)|*.x");
    wxString folder = "stale", name;
    mvx::GetLastDialogPath(nullptr, "PathDebugDecodeFileLoad", "/data/p.kst", folder, name);
    // The folder is overwritten with an empty text, and the given path goes whole into the name.
    EXPECT_EQ(folder, "");
    EXPECT_EQ(name, "/data/p.kst");
}
