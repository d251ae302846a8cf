// The image item: the picture found by name, scaled by "rescale" with a
// decimal point whatever the locale, and only ever read from inside the
// program folder; a refused picture is named by its file.
#include "controls/controlitemimage.h"

#include "documents/shellservices.h"
#include "kindsfixture.h"
#include "support/commalocale.h"
#include "support/testenv.h"

#include <wx/file.h>
#include <wx/filefn.h>
#include <wx/filename.h>

#include <clocale>
#include <cstdlib>
#include <string>
#include <unistd.h>

namespace {

// Builds a program folder with a picture folder below it, inside a temporary root. What lies in
// the root but beside "program" counts as outside, which the refusal test relies on.
class ImageItem : public kindstest::KindsTest {
protected:
    void SetUp() override {
        KindsTest::SetUp();
        root = wxString::FromUTF8(testenv::MakeTempDir());
        program = root + "/program";
        panels = program + "/schematics";
        ASSERT_TRUE(wxFileName::Mkdir(panels, wxS_DIR_DEFAULT, wxPATH_MKDIR_FULL));
        // Set once the folders exist and before a test creates an item, since pictures are judged
        // against this folder.
        SetProgramDirOverride(program);
    }
    void TearDown() override {
        SetProgramDirOverride(wxString());
        KindsTest::TearDown();
    }
    // A failed save ends just this helper, not the calling test; the path in the message tells
    // which picture is missing. The single fill colour lets a scaled picture be checked at one
    // pixel.
    static void Save(const wxString& path, int width, int height, wxBitmapType type) {
        wxImage image(width, height);
        image.SetRGB(wxRect(0, 0, width, height), 10, 120, 200);
        ASSERT_TRUE(image.SaveFile(path, type)) << path;
    }
    ControlItemImage* MakeImage(kindstest::Attributes attributes) {
        PropertyMap map = FileAttributes(attributes);
        // A test that gives its own "basepath" keeps it; the others look in the picture folder.
        if (!map.Has("basepath"))
            map.Set("basepath", panels);
        return dynamic_cast<ControlItemImage*>(Make(L"Image", map, &document));
    }

    wxString root;
    wxString program;
    wxString panels;
};

TEST_F(ImageItem, RescaleReadsADecimalPointUnderAGermanLocale) {
    Save(panels + "/pump.png", 200, 101, wxBITMAP_TYPE_PNG);
    ControlItemImage* item = nullptr;
    {
        // The locale object lives just for this block, so the item is created under it and the
        // checks below run without it.
        testenv::CommaNumbers german;
        ASSERT_TRUE(german.IsActive()) << "the test's German locale was not built";
        // Proves that the comma locale is in force: atof stops at the point and returns 0. Without
        // this, the test could pass under a locale that reads "0.5" anyway.
        ASSERT_EQ(std::atof("0.5"), 0.0) << "the locale reads no decimal point";
        // The file's own "width" and "height" give way to the picture's.
        item = MakeImage({{"src", "pump.png"}, {"rescale", "0.5"}, {"width", "999"}, {"height", "999"}});
    }
    ASSERT_TRUE(item && item->IsValid()) << item->GetErrorText();
    // The picture is 200 by 101, so half of it is 100 by 50.5, and the height must come out as 50,
    // not 51. The 999 from the file appears nowhere.
    EXPECT_EQ(item->GetSize(), wxSize(100, 50));
    EXPECT_EQ(item->GetAttributes().GetLong("width", 0), 100);
    EXPECT_EQ(item->GetAttributes().GetLong("height", 0), 50);
    EXPECT_EQ(item->GetShownImage().GetSize(), wxSize(100, 50));
    EXPECT_FALSE(item->HasValue());

    // The zoom scales the written size, and the size event the picture.
    item->SetZoom(2.0, 0, 0);
    EXPECT_EQ(item->GetSize(), wxSize(200, 100));
    EXPECT_TRUE(guitest::WaitFor([&] { return item->GetShownImage().GetSize() == wxSize(200, 100); }));
    const wxImage drawn = kindstest::DrawnImage(item->GetSize(), [&](wxDC& dc) { item->DrawImage(dc); });
    // The middle of the 200 by 100 drawing. PNG keeps colours exactly and the picture has one
    // colour, so the scaled pixel must equal the saved one.
    EXPECT_EQ(kindstest::PixelAt(drawn, 100, 50), wxColour(10, 120, 200));
}

TEST_F(ImageItem, NameWithoutExtensionFindsAJpegAndHqResamples) {
    Save(panels + "/logo.jpg", 40, 20, wxBITMAP_TYPE_JPEG);
    ControlItemImage* item = MakeImage({{"src", "logo"}, {"scaling", "hq"}, {"rescale", "0.25"}});
    ASSERT_TRUE(item && item->IsValid()) << item->GetErrorText();
    EXPECT_TRUE(item->GetFileName().EndsWith("logo.jpg"));
    // A quarter of 40 by 20.
    EXPECT_EQ(item->GetSize(), wxSize(10, 5));
    EXPECT_EQ(item->GetShownImage().GetSize(), wxSize(10, 5));
}

TEST_F(ImageItem, PictureOutsideTheProgramFolderIsNeverRead) {
    const wxString outside = root + "/secret";
    ASSERT_TRUE(wxFileName::Mkdir(outside, wxS_DIR_DEFAULT, wxPATH_MKDIR_FULL));
    Save(outside + "/x.png", 8, 8, wxBITMAP_TYPE_PNG);
    Save(panels + "/inside.png", 8, 8, wxBITMAP_TYPE_PNG);
    // A page names its own file as "basepath"; its pictures lie beside it.
    wxFile(panels + "/page.xml", wxFile::write).Write("<schematic/>");
    // Both links lie in the picture folder by name but lead to the outside folder: one is a link
    // to the file itself, the other to the directory above it.
    ASSERT_EQ(symlink((outside + "/x.png").fn_str(), (panels + "/link.png").fn_str()), 0);
    ASSERT_EQ(symlink(outside.fn_str(), (panels + "/linkdir").fn_str()), 0);
    // A relative path is resolved before it is judged and reported: "../../secret/x.png" climbs
    // from program/schematics to the root and is refused as root/secret/x.png. A link is refused
    // under its own name, not under that of its target.
    struct Case {
        wxString src;
        wxString basepath;
        wxString refused;  // the file the refusal names; empty: the picture is shown
    } cases[] = {
        {"inside.png", panels, ""},
        {"inside", panels + "/page.xml", ""},
        {program + "/schematics/inside.png", "", ""},
        {"../../secret/x.png", panels, outside + "/x.png"},
        {outside + "/x.png", panels, outside + "/x.png"},
        {"link.png", panels, panels + "/link.png"},
        {"linkdir/x.png", panels, panels + "/linkdir/x.png"},
        {"x.png", outside, outside + "/x.png"},
        // Neither "missing.png" nor "missing.jpg": the name as it was given.
        {"missing", panels + "/page.xml", panels + "/missing"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.src);
        ControlItemImage* item = MakeImage({{"src", c.src}, {"basepath", c.basepath}});
        ASSERT_NE(item, nullptr);
        EXPECT_EQ(item->IsValid(), c.refused.empty()) << item->GetErrorText();
        if (!c.refused.empty()) {
            EXPECT_EQ(item->GetErrorText(), "E1003 Can not open '" + c.refused + "'!");
            // An error text alone would not prove that the file stayed closed, so the loaded image
            // has to be empty too.
            EXPECT_FALSE(item->GetLoadedImage().IsOk()) << "the picture was read";
        }
        item->Destroy();
    }
}

}  // namespace
