/*
 * Checks which document templates exist, which of them the document manager lists, and how a path
 * finds its template by scheme, extension or the first bytes of the file. Each test gets a new
 * manager, and Create registers the templates with it. The tests then read the list, ask
 * FindTemplateForPath or open through CreateDocument. Brand texts decide at creation whether the
 * second family is there, while a change of access level or language alters templates that already
 * exist. The access level and the stored settings are shared state outside the templates, so
 * several tests check them as well.
 */
#include "shell/doctemplates.h"

#include "documents/shellservices.h"
#include "gui/docmanager.h"
#include "shell/inverterviewmain.h"
#include "shell/kestropc.h"
#include "shell/lastrun.h"
#include "shellfixture.h"
#include "texts/apptexts.h"

#include "files/filedialogs.h"

#include <gtest/gtest.h>
#include <wx/config.h>
#include <wx/ffile.h>
#include <wx/filefn.h>
#include <wx/filename.h>

#include <vector>

namespace {

using shelltest::BrandText;

// SetUp makes only the manager. Create is a separate step so that a test can set its brand texts
// first, or do without the standard templates.
class Templates : public shelltest::ShellTest {
protected:
    void SetUp() override {
        ShellTest::SetUp();
        m_manager = std::make_unique<mvx::DocManager>();
    }
    void TearDown() override {
        // wxDocManager deletes the templates in its list when it is destroyed, and at User level
        // the download template is not among them. It therefore goes back into the list while the
        // manager still exists; after the reset there would be no list to put it in.
        m_templates.PutBackDownloadTemplate();
        m_manager.reset();
        ShellTest::TearDown();
    }
    void Create() { m_templates.Create(m_manager.get()); }
    // Copies the manager's untyped wxList into a vector, which can be compared as a whole, order
    // included.
    std::vector<wxDocTemplate*> List() const {
        std::vector<wxDocTemplate*> list;
        for (wxObject* object : m_manager->GetTemplates())
            list.push_back(static_cast<wxDocTemplate*>(object));
        return list;
    }
    bool Listed(wxDocTemplate* t) const {
        const auto list = List();
        // Exactly one entry counts as listed, so a template added twice fails here too.
        return std::count(list.begin(), list.end(), t) == 1;
    }

    std::unique_ptr<mvx::DocManager> m_manager;
    DocumentTemplates m_templates;
};

TEST_F(Templates, DefaultBrandGivesFiveTemplatesWithoutTheSecondFamily) {
    Create();
    const DocumentTemplates& t = m_templates;
    // The order matters as well as the content, with the template for all files first.
    const std::vector<wxDocTemplate*> expected = {t.GetAllFilesTemplate(), t.GetMainTemplate(),
                                                  t.GetMotorTemplate(), t.GetOscilloscopeTemplate()};
    // The download template exists but stays out of the list at User level.
    EXPECT_EQ(List(), expected);
    // An ASSERT, because the template is dereferenced further down.
    ASSERT_NE(t.GetDownloadTemplate(), nullptr);
    EXPECT_EQ(t.GetProduct2Template(), nullptr);
    EXPECT_EQ(t.GetProduct3Template(), nullptr);
    EXPECT_FALSE(IsPendaroEnabled());
    EXPECT_FALSE(KESTROpc::IsPendaroEnabled());

    EXPECT_EQ(t.GetAllFilesTemplate()->GetDescription(), "all Inverter files");
    EXPECT_EQ(t.GetMainTemplate()->GetDescription(), "kst files");
    EXPECT_EQ(t.GetMainTemplate()->GetFileFilter(), "*.kst");
    EXPECT_EQ(t.GetMainTemplate()->GetDefaultExtension(), "kst");
    EXPECT_EQ(t.GetMainTemplate()->GetDocumentName(), "Inverter");
    EXPECT_EQ(t.GetMotorTemplate()->GetDocumentName(), "Motor");
    EXPECT_EQ(t.GetOscilloscopeTemplate()->GetFileFilter(), "*.kstscope");
    EXPECT_EQ(t.GetDownloadTemplate()->GetDocumentName(), "Download");
    // A braced list in a range for needs one element type. GetMainTemplate returns a
    // KestroDocTemplate pointer, hence the cast to the base.
    for (wxDocTemplate* docTemplate : {static_cast<wxDocTemplate*>(t.GetMainTemplate()), t.GetMotorTemplate(),
                                       t.GetOscilloscopeTemplate(), t.GetDownloadTemplate()}) {
        EXPECT_EQ(docTemplate->GetViewName(), "Inverter View");
        EXPECT_EQ(docTemplate->GetViewClassInfo(), wxCLASSINFO(InverterViewMain));
        EXPECT_TRUE(docTemplate->IsVisible());
    }
}

TEST_F(Templates, SecondFamilyTemplatesFollowTheBrandsFileText) {
    // These texts must be in place before Create, which makes the two templates of the second
    // family only when the brand has them.
    BrandText files2(apptext::BrandFiles2, "pnd files");
    BrandText ext2(apptext::BrandFileExtension2, "pnd");
    BrandText ext3(apptext::BrandFileExtension3, "pne");
    Create();
    PendaroDocTemplate* product2 = m_templates.GetProduct2Template();
    PendaroDocTemplate* product3 = m_templates.GetProduct3Template();
    ASSERT_NE(product2, nullptr);
    ASSERT_NE(product3, nullptr);
    EXPECT_EQ(List().back(), product3);
    EXPECT_EQ(product2->GetDocumentName(), "Product2");
    EXPECT_EQ(product3->GetDocumentName(), "Product3");
    EXPECT_EQ(product2->GetFileFilter(), "*.pnd");
    EXPECT_EQ(product3->GetDefaultExtension(), "pne");
    EXPECT_TRUE(KESTROpc::IsPendaroEnabled()) << "the port selection offers the family too";
}

TEST_F(Templates, PathsFindTheirTemplateByExtensionOrScheme) {
    Create();
    KestroDocTemplate* main = m_templates.GetMainTemplate();
    // Ports are matched by the scheme before the colon, files by their extension in any case.
    // "a.kstmot" guards against a comparison of the beginning only, since its extension starts
    // with "kst" too.
    const struct {
        const char* path;
        bool main;
    } mainCases[] = {
        {"serial.auto:COM3", true},   {"serial.spf:COM3|38400", true}, {"tcp.spf:COM1?192.168.0.20", true},
        {"simulator.spf:1", false},   {"a.kst", true},                 {"/x/DRIVE.KST", true},
        {"a.kstmot", false},          {"serial.drivesupport:COM2", false},
    };
    for (const auto& c : mainCases)
        EXPECT_EQ(main->FileMatchesTemplate(c.path), c.main) << c.path;

    // This template matches no path and creates no document. It carries the joint filter of the
    // open dialog, and a match here would take files away from the template of their kind.
    EXPECT_FALSE(m_templates.GetAllFilesTemplate()->FileMatchesTemplate("a.kst"));
    EXPECT_EQ(m_templates.GetAllFilesTemplate()->CreateDocument("a.kst", 0), nullptr);

    EXPECT_EQ(m_manager->FindTemplateForPath("MOTOR.KSTMOT"), m_templates.GetMotorTemplate());
    EXPECT_EQ(m_manager->FindTemplateForPath("rec.KstScope"), m_templates.GetOscilloscopeTemplate());
    // Without the second family a drive-support port has no template.
    EXPECT_EQ(m_manager->FindTemplateForPath("serial.drivesupport:COM2"), nullptr);
    // Download files open only above the User level.
    EXPECT_EQ(m_manager->FindTemplateForPath("set.kstdownload"), nullptr);
    // The same path that found nothing at User level now finds the template, without a new Create.
    ASSERT_TRUE(ApplyAccessLevel(KESTROpc::AccessOEM, m_templates, m_manager.get()));
    EXPECT_EQ(m_manager->FindTemplateForPath("set.kstdownload"), m_templates.GetDownloadTemplate());
}

// A file that begins as a container of the kind does: the magic, then the
// kind's tag; the template is chosen by these alone.
wxString WriteKindFile(const wxString& path, const wxString& header) {
    // Binary mode keeps the header bytes as given. The file is closed when the function returns,
    // so the caller can pass the path straight on to a reader.
    wxFFile file(path, "wb");
    file.Write(header + "and an archive behind it");
    return path;
}

TEST_F(Templates, AFileOfAProgramKindFindsItsTemplateWhateverItsName) {
    Create();
    // CreateTempFileName also creates a file of that name. It is removed so that the unique name
    // can serve for a folder.
    const wxString folder = wxFileName::CreateTempFileName("kinds");
    wxRemoveFile(folder);
    ASSERT_TRUE(wxFileName::Mkdir(folder));
    // Most names here have no extension a template knows, so the tag behind the magic decides:
    // "drive.backup" with TN goes to the main template. The last two rows lack the magic or have
    // an unknown tag, and either is enough to find nothing.
    const struct {
        const char* name;
        const char* header;
        wxDocTemplate* found;
    } cases[] = {
        {"simsave1", "mvXDPV1*TN*", m_templates.GetMainTemplate()},
        {"motor", "mvXDPV1*TM*", m_templates.GetMotorTemplate()},
        {"rec2", "mvXDPV1*TS*", m_templates.GetOscilloscopeTemplate()},
        {"drive.backup", "mvXDPV1*TN*", m_templates.GetMainTemplate()},
        // The extension of a kind still decides for its files.
        {"named.kstmot", "mvXDPV1*TN*", m_templates.GetMotorTemplate()},
        // Download files open only above the User level, whatever their name.
        {"update", "mvXDPV1*U2*", nullptr},
        {"notes", "just a text", nullptr},
        {"other", "mvXDPV1*XX*", nullptr},
    };
    for (const auto& c : cases)
        EXPECT_EQ(m_manager->FindTemplateForPath(WriteKindFile(folder + "/" + c.name, c.header)), c.found) << c.name;
    // There are no bytes to read in a file that does not exist, and the search has to end without
    // a template.
    EXPECT_EQ(m_manager->FindTemplateForPath(folder + "/missing"), nullptr);
    wxFileName::Rmdir(folder, wxPATH_RMDIR_RECURSIVE);
}

// Opened from the command line or the open dialog, a path that no template
// takes says why, and nothing opens.
TEST_F(Templates, APathOfNoKindIsRefusedWithTheReason) {
    Create();
    const wxString folder = wxFileName::CreateTempFileName("kinds");
    wxRemoveFile(folder);
    ASSERT_TRUE(wxFileName::Mkdir(folder));
    const wxString notes = WriteKindFile(folder + "/notes", "just a text");
    // One case for each reason: a file of no known kind, a path that does not exist and a folder.
    // Each has its own error number, so a general message would not pass.
    const struct {
        wxString path;
        wxString shown;
    } cases[] = {
        {notes, "E10206 Invalid format. File = '" + notes + "'!"},
        {folder + "/missing", "E10200 File '" + folder + "/missing' not found!"},
        {folder, "E10211 Incorrect file system object. '" + folder + "' is not a file!"},
    };
    for (const auto& c : cases) {
        // The messages are collected across calls. Clearing them first makes the count of one
        // below speak for this call alone.
        Shown().clear();
        EXPECT_EQ(m_manager->CreateDocument(c.path, wxDOC_SILENT), nullptr);
        ASSERT_EQ(Shown().size(), 1u) << c.path;
        EXPECT_EQ(Shown()[0].message, c.shown);

        Shown().clear();
        std::vector<mvx::FileDialogRequest> asked;
        // Stands in for the open dialog, which CreateDocument asks when the path is empty. It
        // notes the request and answers with the path of the case.
        mvx::SetFileDialogAnswer([&](const mvx::FileDialogRequest& request) {
            asked.push_back(request);
            return c.path;
        });
        const wxDocument* opened = m_manager->CreateDocument(wxString(), 0);
        // The answer refers to locals of this loop pass, so it is taken out right after the call,
        // before they go out of scope.
        mvx::SetFileDialogAnswer({});
        EXPECT_EQ(opened, nullptr);
        ASSERT_EQ(asked.size(), 1u);
        // Every file is listed, so that one saved without extension is seen.
        EXPECT_TRUE(asked[0].wildcard.EndsWith("|*")) << asked[0].wildcard;
        // Three patterns only: the brand has no second family here, and the download files are
        // left out at User level.
        EXPECT_TRUE(asked[0].wildcard.StartsWith("all Inverter files (*.kst;*.kstmot;*.kstscope)|"))
            << asked[0].wildcard;
        ASSERT_EQ(Shown().size(), 1u) << c.path;
        EXPECT_EQ(Shown()[0].message, c.shown);
    }
    EXPECT_TRUE(m_manager->GetDocumentsVector().empty());
    wxFileName::Rmdir(folder, wxPATH_RMDIR_RECURSIVE);
}

TEST_F(Templates, SecondFamilyTemplateTakesDriveSupportPorts) {
    // Made by hand, as Create adds no such template for the default brand. No document is opened,
    // so the class infos can stay null.
    PendaroDocTemplate product(m_manager.get(), "pnd files", "*.pnd", "", "pnd", "Product2", "Inverter View",
                               nullptr, nullptr);
    EXPECT_TRUE(product.FileMatchesTemplate("serial.drivesupport:COM2"));
    EXPECT_TRUE(product.FileMatchesTemplate("x.PND"));
    EXPECT_FALSE(product.FileMatchesTemplate("serial.spf:COM2"));
    // The template lives on the stack, but the manager deletes what is in its list. It has to
    // leave the list before the test ends.
    m_manager->DisassociateTemplate(&product);
}

TEST_F(Templates, FileFilterFollowsLevelAndBrand) {
    // Level 2 is User; level 3 is the first that adds the download files.
    EXPECT_EQ(BuildFileFilter(2), "*.kst;*.kstmot;*.kstscope");
    EXPECT_EQ(BuildFileFilter(3), "*.kst;*.kstmot;*.kstscope;*.kstdownload");
    {
        BrandText ext2(apptext::BrandFileExtension2, "pnd");
        // The place of the second family's pattern depends on the level: before the oscilloscope
        // files at level 2, behind them at level 3. The whole text is compared, so a change of
        // order shows up.
        EXPECT_EQ(BuildFileFilter(2), "*.kst;*.kstmot;*.pnd;*.kstscope");
        EXPECT_EQ(BuildFileFilter(3), "*.kst;*.kstmot;*.kstscope;*.pnd;*.kstdownload");
    }
    {
        BrandText vendor(apptext::BrandVendor, "TARMEX");
        // The first pattern comes without its leading "*." while the added one has it, so the
        // caller puts "*." in front of the whole text. The vendor is compared with regard to case,
        // as the lower case text below adds nothing.
        EXPECT_EQ(GetScopeFilePattern(), "kstscope;*.KESTROScope");
    }
    BrandText vendor(apptext::BrandVendor, "tarmex");
    EXPECT_EQ(GetScopeFilePattern(), "kstscope");
}

TEST_F(Templates, AccessLevelOutsideTheRangeChangesNothing) {
    Create();
    // 1 and 6 lie directly beside the range, 0 and -3 further below it.
    for (int32_t level : {1, 6, 0, -3}) {
        EXPECT_FALSE(ApplyAccessLevel(level, m_templates, m_manager.get())) << level;
        EXPECT_EQ(KESTROpc::GetAccessLevel(), KESTROpc::AccessUser);
    }
    // A refused level must not be stored either, or the next start would read it back.
    EXPECT_FALSE(Config()->Exists("/LastRun/App/AccessLevel"));
}

TEST_F(Templates, AccessLevelMovesTheDownloadFilesInAndOut) {
    Create();
    ASSERT_TRUE(ApplyAccessLevel(3, m_templates, m_manager.get()));
    // A second level that also allows download files must not add the template again; Listed would
    // then count two.
    ASSERT_TRUE(ApplyAccessLevel(4, m_templates, m_manager.get()));
    EXPECT_TRUE(Listed(m_templates.GetDownloadTemplate()));
    EXPECT_TRUE(m_templates.GetAllFilesTemplate()->GetFileFilter().EndsWith(";*.kstdownload"));
    // The default of 0 makes a missing entry fail instead of passing unnoticed.
    EXPECT_EQ(Config()->ReadLong("/LastRun/App/AccessLevel", 0), 4);

    ASSERT_TRUE(ApplyAccessLevel(2, m_templates, m_manager.get()));
    const auto list = List();
    // Counted directly, because Listed is also false for a template that is in the list twice.
    EXPECT_EQ(std::count(list.begin(), list.end(), m_templates.GetDownloadTemplate()), 0);
    EXPECT_EQ(m_templates.GetAllFilesTemplate()->GetFileFilter(), "*.kst;*.kstmot;*.kstscope");
    // Going up again shows that the template was only taken out of the list and not deleted.
    ASSERT_TRUE(ApplyAccessLevel(3, m_templates, m_manager.get()));
    EXPECT_TRUE(Listed(m_templates.GetDownloadTemplate()));
}

TEST_F(Templates, HasAccessLevelComparesWithTheWorkingLevel) {
    Create();
    // The test starts at User level, which is 2 and so below the 3 asked for.
    EXPECT_FALSE(HasAccessLevel(3));
    for (int32_t level : {3, 4, 5}) {
        ApplyAccessLevel(level, m_templates, m_manager.get());
        // The comparison is "at least": 3 itself is enough, and 4 and 5 include it.
        EXPECT_TRUE(HasAccessLevel(3)) << level;
    }
}

TEST_F(Templates, LastRunKeepsTheStoredFolderWhenTheLevelIsApplied) {
    Create();
    // Both entries are written before the load. Applying level 4 saves the settings in the middle
    // of it, which could overwrite the stored folder with the manager's old one, so the folder is
    // checked in the manager and in the settings.
    Config()->Write("/LastRun/App/AccessLevel", 4L);
    Config()->Write("/LastRun/App/FilePath", "/srv/drives");
    LoadLastRunSettings(m_templates, m_manager.get());
    EXPECT_EQ(KESTROpc::GetAccessLevel(), 4);
    EXPECT_EQ(m_manager->GetLastDirectory(), "/srv/drives");
    // Applying the level saved the settings; the folder survived that.
    EXPECT_EQ(Config()->Read("/LastRun/App/FilePath", ""), "/srv/drives");
}

TEST_F(Templates, StoredLevelOutsideTheRangeIsIgnored) {
    Create();
    Config()->Write("/LastRun/App/AccessLevel", 7L);
    LoadLastRunSettings(m_templates, m_manager.get());
    // The load goes through without the stored 7 having any effect, and the working level stays
    // where it was.
    EXPECT_EQ(KESTROpc::GetAccessLevel(), KESTROpc::AccessUser);
}

TEST_F(Templates, TextsOfTheLanguageReachTheTemplatesAndTheDialogs) {
    Create();
    // Set after Create on purpose: the templates still carry the earlier texts, and only
    // ApplyTexts brings in the new ones.
    BrandText files(apptext::BrandFiles, "kst Dateien");
    BrandText name(apptext::BrandName, "Antrieb");
    ApplyTexts(nullptr, m_templates, m_manager.get());
    EXPECT_EQ(m_templates.GetMainTemplate()->GetDescription(), "kst Dateien");
    // This description is put together around the brand name, so it has to be built anew and not
    // just copied.
    EXPECT_EQ(m_templates.GetAllFilesTemplate()->GetDescription(), "all Antrieb files");
    // The captions contain no brand text and keep their wording under the two texts set above.
    EXPECT_EQ(m_manager->GetOpenCaption(), "Open file");
    EXPECT_EQ(m_manager->GetSaveAsCaption(), "Save as");
}

}  // namespace
