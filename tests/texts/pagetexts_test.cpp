// The pages of the program folder as their German users read them: a page
// whose controls carry captions has its German variant beside it ("name"
// plus ".de_DE.xml", the file the program shows in German), with a caption
// for the same control, in the same order, wherever the English page has
// one. Without it a German user reads the English captions.

#include "platform/xmlnode.h"

#include <gtest/gtest.h>
#include <wx/dir.h>
#include <wx/filename.h>

#include <vector>

namespace {

// A captioned control: its type and parameter, the page's description
// name first.
struct Caption {
    wxString control;
    wxString caption;
};

std::vector<Caption> Captions(const xmlkit::XmlNode& page) {
    std::vector<Caption> captions;
    if (const xmlkit::XmlNode description = page.GetChild("description"))
        captions.push_back({"description", description.GetAttribute("name")});
    for (int i = 0; i < page.ChildCount(); ++i) {
        const xmlkit::XmlNode control = page.GetChild(i);
        if (control.GetName() == "control" && control.HasAttribute("label"))
            captions.push_back({control.GetAttribute("type") + " " + control.GetAttribute("paramobjid"),
                                control.GetAttribute("label")});
    }
    return captions;
}

TEST(PageTexts, EveryCaptionedPageHasItsGermanVariant) {
    wxFileName folder = wxFileName::DirName(KESTRO_TEST_DATA_DIR "/../../../resources/schematics");
    folder.Normalize(wxPATH_NORM_DOTS);
    wxArrayString files;
    ASSERT_GT(wxDir::GetAllFiles(folder.GetPath(), &files, "*.xml", wxDIR_FILES), 0u) << folder.GetPath();
    size_t pages = 0;
    for (const wxString& path : files) {
        const wxFileName file(path);
        if (file.GetName().Contains("."))
            continue;  // a language variant
        SCOPED_TRACE(file.GetFullName().utf8_string());
        const xmlkit::XmlNode page = xmlkit::XmlNode::ParseFile(path, "schematic", nullptr);
        ASSERT_TRUE(page) << "not a page";
        const std::vector<Caption> english = Captions(page);
        if (english.size() <= 1)
            continue;  // no captions of its own
        ++pages;
        const wxString germanPath = file.GetPathWithSep() + file.GetName() + ".de_DE.xml";
        ASSERT_TRUE(wxFileName::FileExists(germanPath)) << "no German variant";
        const xmlkit::XmlNode germanPage = xmlkit::XmlNode::ParseFile(germanPath, "schematic", nullptr);
        ASSERT_TRUE(germanPage) << "German variant not a page";
        const std::vector<Caption> german = Captions(germanPage);
        ASSERT_EQ(german.size(), english.size()) << "German variant captions other controls";
        for (size_t i = 0; i < english.size(); ++i) {
            EXPECT_EQ(german[i].control, english[i].control) << english[i].caption;
            EXPECT_FALSE(german[i].caption.empty()) << english[i].caption;
        }
    }
    EXPECT_GT(pages, 0u);
}

}  // namespace
