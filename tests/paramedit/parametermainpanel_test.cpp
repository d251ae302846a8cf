// The main window's parameter page: the rows of one filter group under the
// group's caption, following the document's group list; and the main
// window making it through the maker the parameter editor installs.

#include "gridfixture.h"

#include "core/valuetable.h"
#include "documents/propertynames.h"
#include "files/commandevent.h"
#include "gui/docframe.h"
#include "gui/docmanager.h"
#include "paramedit/parametereditor.h"
#include "paramedit/parametermainpanel.h"
#include "paramedit/parametermenu.h"
#include "comm/driveids.h"
#include "documents/commandids.h"
#include "documents/kestrodocumentkinds.h"
#include "documents/kestrofileformats.h"
#include "files/encodedfile.h"

#include <wx/button.h>
#include <wx/ffile.h>
#include <wx/menu.h>
#include <wx/stattext.h>
#include "shell/mainframe.h"
#include "shell/makerregistry.h"
#include "texts/appcommandtext.h"

using gridtest::GridTest;

namespace {

class ParameterPage : public GridTest {
protected:
    // The first real filter group of the document's list that has members
    // (the list also holds "all" and the pseudo groups).
    static int32_t FirstGroup(InverterDocument& doc) {
        wxString captions;
        doc.GetGroupCaption(captions, false, false);
        const mv::ValueTable table(captions);
        for (size_t i = 0; i < table.GetCount(); ++i)
            if (table.GetValue(i) >= 0 && !IdsOf(doc, table.GetValue(i)).empty())
                return table.GetValue(i);
        return -1;
    }
    static mvx::IdList IdsOf(InverterDocument& doc, int32_t group) {
        mvx::IdList ids;
        doc.GetEditorParameterIds(ids, group, false, 0);
        return ids;
    }
    // The page of the file's first group in the frame, instead of the
    // fixture's grid, its rows filled.
    void ShowFilledPage(ParameterMainPanel*& page) {
        KestroDeviceDocument* doc = OpenFile();
        const int32_t group = FirstGroup(*doc);
        ASSERT_GE(group, 0);
        grid->Hide();
        page = new ParameterMainPanel(group, doc, frame);
        frame->GetSizer()->Add(page, 1, wxEXPAND);
        frame->Layout();
        ParameterGrid* shown = page->GetGrid();
        ASSERT_TRUE(guitest::WaitFor([&] { return shown->GetNumberRows() > 0; }));
        Settle();
    }
    static wxString CaptionOf(const InverterDocument& doc, int32_t group) {
        wxString caption;
        doc.GetFilterGroupCaption(caption, group);
        return caption;
    }
};

TEST_F(ParameterPage, ShowsTheRowsOfItsGroupUnderItsCaptionAndAllWhenTheGroupGoes) {
    KestroDeviceDocument* doc = OpenFile();
    const int32_t group = FirstGroup(*doc);
    ASSERT_GE(group, 0);
    const mvx::IdList ids = IdsOf(*doc, group);
    ASSERT_FALSE(ids.empty());
    ASSERT_LT(ids.size(), IdsOf(*doc, -1).size());

    auto* page = new ParameterMainPanel(group, doc, frame);
    frame->GetSizer()->Add(page, 1, wxEXPAND);
    frame->Layout();
    EXPECT_EQ(page->GetFilterGroup(), group);
    EXPECT_EQ(page->GetTitleText(), CaptionOf(*doc, group));
    EXPECT_EQ(page->GetGrid()->GetMode(), ParameterGrid::ParValue);
    EXPECT_EQ(page->GetGrid()->GetRowIds(), ids);

    // The group list changes (a compare, a read): a page whose group is
    // still listed keeps it, one whose group is gone shows all parameters.
    doc->NotifyParameterChanged(SPF::Id::kCompareValuesChanged);
    Settle();
    EXPECT_EQ(page->GetFilterGroup(), group);
    EXPECT_EQ(page->GetGrid()->GetRowIds(), ids);
    page->SetDocument(nullptr);
    page->Destroy();
    constexpr int32_t kGone = 4711;
    page = new ParameterMainPanel(kGone, doc, frame);
    frame->GetSizer()->Add(page, 1, wxEXPAND);
    frame->Layout();
    EXPECT_TRUE(page->GetGrid()->GetRowIds().empty());
    doc->NotifyParameterChanged(SPF::Id::kCompareValuesChanged);
    ASSERT_TRUE(guitest::WaitFor([&] { return page->GetFilterGroup() == -1; }));
    EXPECT_EQ(page->GetGrid()->GetRowIds(), IdsOf(*doc, -1));
    EXPECT_EQ(page->GetTitleText(), CaptionOf(*doc, -1));
    page->SetDocument(nullptr);
    page->Destroy();
}

// In a narrow centre the page's margins give way until every column of
// the filled grid is in view, and after them the air inside the grid's
// box; a roomy page keeps its full margins.
TEST_F(ParameterPage, ANarrowPageGivesItsMarginsToTheGridsColumns) {
    ParameterMainPanel* page = nullptr;
    ASSERT_NO_FATAL_FAILURE(ShowFilledPage(page));
    ParameterGrid* shown = page->GetGrid();
    const int need = shown->GetWidthForAllColumns();
    struct Case {
        const char* name;
        int pageWidth;      // the page's client width
        int expectedLeft;   // the grid's left edge in the page
    };
    const Case cases[] = {
        {"roomy", need + 200, 50},
        {"narrow", need + 60, 30},
        {"no room for margins", need + 20, 10},
        {"no room for the box's full air", need + 8, 4},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        page->SetSize(c.pageWidth, 500);
        ASSERT_TRUE(guitest::WaitFor([&] { return page->GetClientSize().x == c.pageWidth; }));
        Settle();
        EXPECT_EQ(shown->GetPosition().x, c.expectedLeft);
        const int last = shown->GetNumberCols() - 1;
        const int right = shown->GetRowLabelSize() + shown->CellToRect(0, last).GetRight() + 1;
        EXPECT_LE(right, shown->GetClientSize().x) << "last column ends at " << right << " of " << shown->GetClientSize().x;
    }
    page->SetDocument(nullptr);
}

// The page tells the main window the width of its first column: the
// number, the name at its floor and the first values, for which a small
// window's side bar gives way. A page that wide shows them whole, the rest
// of the columns behind the grid's sideways bar.
TEST_F(ParameterPage, APageAsWideAsItsFirstColumnShowsTheFirstValuesWhole) {
    ParameterMainPanel* page = nullptr;
    ASSERT_NO_FATAL_FAILURE(ShowFilledPage(page));
    ParameterGrid* shown = page->GetGrid();
    const int first = page->GetFirstColumnWidth();
    ASSERT_GT(first, 0) << "the page tells no first column";
    EXPECT_LT(first, page->GetContentWidth()) << "the first column is the whole grid";
    page->SetSize(first, 500);
    ASSERT_TRUE(guitest::WaitFor([&] { return page->GetClientSize().x == first; }));
    Settle();
    const int values = shown->FindColumn(prop::kValue);
    ASSERT_GE(values, 0);
    const int right = shown->GetRowLabelSize() + shown->CellToRect(0, values).GetRight() + 1;
    EXPECT_LE(right, shown->GetClientSize().x)
        << "the first values end at " << right << " of " << shown->GetClientSize().x;
    EXPECT_TRUE(shown->IsScrollbarShown(wxHORIZONTAL)) << "the other columns cannot be reached";
    page->SetDocument(nullptr);
}

// A caption wider than the page breaks between its words, each line in
// view; a roomy page shows it on one line. The caption itself stays.
TEST_F(ParameterPage, ATitleWiderThanThePageBreaksBetweenItsWords) {
    KestroDeviceDocument* doc = OpenFile();
    const int32_t group = FirstGroup(*doc);
    ASSERT_GE(group, 0);
    const wxString caption = L"Datensätze unterschiedlich zwischen Gerät und Datei";
    doc->GetParameterVector()->SetFilterGroupName(size_t(group), caption);
    grid->Hide();
    auto* page = new ParameterMainPanel(group, doc, frame);
    frame->GetSizer()->Add(page, 1, wxEXPAND);
    frame->Layout();
    ASSERT_EQ(page->GetTitleText(), caption);
    auto* title = dynamic_cast<wxStaticText*>(wxWindow::FindWindowByName("staticText", page));
    ASSERT_TRUE(title);
    const int oneLine = title->GetTextExtent(caption).x;
    struct Case {
        const char* name;
        int pageWidth;
        bool broken;
    };
    const Case cases[] = {
        {"narrow", oneLine / 2 + 40, true},
        {"roomy", oneLine + 200, false},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        page->SetSize(c.pageWidth, 500);
        ASSERT_TRUE(guitest::WaitFor([&] { return page->GetClientSize().x == c.pageWidth; }));
        Settle();
        EXPECT_EQ(title->GetLabel().Contains(L"\n"), c.broken) << title->GetLabel().utf8_string();
        EXPECT_EQ(page->GetTitleText(), caption);
        EXPECT_LE(title->GetPosition().x + title->GetSize().x, page->GetClientSize().x)
            << "the title reaches past the page: " << title->GetLabel().utf8_string();
        for (const wxString& line : wxSplit(title->GetLabel(), L'\n', 0))
            EXPECT_LE(title->GetTextExtent(line).x, title->GetSize().x) << line.utf8_string();
    }
    page->SetDocument(nullptr);
}

TEST_F(ParameterPage, TheMainWindowShowsTheEditorsPageForTheGroupAsked) {
    RegisterParameterEditor();
    KestroDeviceDocument* doc = OpenFile();
    const int32_t group = FirstGroup(*doc);
    mvx::DocManager manager;
    MainFrame* main = MainFrame::GetUnusedFrame(&manager);
    main->Show();
    main->SetDocument(doc);
    mvxCommandEvent command(FormatCommandWithId(AppCommand::kParameterPanel, group));
    main->GetEventHandler()->ProcessEvent(command);
    auto* page = dynamic_cast<ParameterMainPanel*>(main->GetCentrePanel());
    ASSERT_NE(page, nullptr);
    EXPECT_EQ(page->GetFilterGroup(), group);
    EXPECT_EQ(page->GetGrid()->GetRowIds(), IdsOf(*doc, group));
    main->SetDocument(nullptr);
    main->DetachDocManager();
    main->Destroy();
    guitest::WaitFor([] { return mvx::DocFrame::GetFrameList().empty(); });
}

TEST_F(ParameterPage, TheParameterMenuOffersDataSetsAndFactorySettingsToTheMainFamilyOnly) {
    KestroDeviceDocument* doc = OpenFile();
    struct Case {
        const char* name;
        InverterDocument* document;
        bool dataSets;
    };
    const Case cases[] = {{"main family", doc, true}, {"no document", nullptr, false}};
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        std::unique_ptr<wxMenu> menu(ParameterMenu::CreateMenu(c.document, nullptr));
        EXPECT_NE(menu->FindItem(ParameterMenu::ID_EXPORT), nullptr);
        EXPECT_NE(menu->FindItem(ParameterMenu::ID_COMPARE_WITH_FILE), nullptr);
        EXPECT_NE(menu->FindItem(ParameterMenu::ID_COMPARE_OFF), nullptr);
        EXPECT_NE(menu->FindItem(ID_COPY_ALL_COMPARE_TO_VALUE), nullptr);
        EXPECT_EQ(menu->FindItem(ParameterMenu::ID_COMPARE_WITH_FACTORY_SETTINGS) != nullptr, c.dataSets);
        EXPECT_EQ(menu->FindItem(ParameterMenu::ID_DATA_SETS) != nullptr, c.dataSets);
        EXPECT_EQ(menu->FindItem(ID_COPY_ALL_VALUE_TO_VALUE2) != nullptr, c.dataSets);
        EXPECT_EQ(menu->FindItem(ID_COPY_ALL_COMPARE2_TO_VALUE2) != nullptr, c.dataSets);
    }
    std::unique_ptr<wxMenu> menu(ParameterMenu::CreateMenu(doc, nullptr));
    wxMenuItem* copy = menu->FindItem(ID_COPY_ALL_VALUE_TO_VALUE2);
    ASSERT_NE(copy, nullptr);
    EXPECT_EQ(copy->GetItemLabel(), "Copy all &displayed 'Value' to 'Value 2'");
}

TEST_F(ParameterPage, TheMainWindowsImportTakesTheFilesValuesIntoTheDocument) {
    KestroDeviceDocument* doc = OpenFile();
    // The file to import: the fixture with another maximum frequency.
    const wxString source = wxString::FromUTF8(dir + "/source.kst");
    ASSERT_TRUE(wxCopyFile(gridtest::kDeviceFile, source));
    {
        KestroDeviceDocument other;
        ASSERT_TRUE(other.OnOpenDocument(source));
        other.GetParameterVector()->SetProperty(SPF::Id::kMaxFrequency, "value", mv::Value(60.0));
        ASSERT_TRUE(other.OnSaveDocument(source));
    }
    mvx::DocManager manager;
    MainFrame* main = MainFrame::GetUnusedFrame(&manager);
    main->SetDocument(doc);
    ASSERT_NE(doc->GetParameterDouble(SPF::Id::kMaxFrequency, "value", 0), 60);
    EXPECT_TRUE(main->ImportParameterFile(source));
    EXPECT_EQ(doc->GetParameterDouble(SPF::Id::kMaxFrequency, "value", 0), 60);
    EXPECT_TRUE(doc->IsPropertyModified(SPF::Id::kMaxFrequency, "value"));
    // A file that is no parameter file changes nothing and says why.
    const wxString broken = wxString::FromUTF8(dir + "/broken.kst");
    {
        wxFFile file(broken, "wb");
        file.Write("garbage", 7);
    }
    Shown().clear();
    EXPECT_FALSE(main->ImportParameterFile(broken));
    EXPECT_EQ(Shown().size(), 1u);
    EXPECT_EQ(doc->GetParameterDouble(SPF::Id::kMaxFrequency, "value", 0), 60);
    // A parameter file with an entry that cannot be read names it.
    const wxString badEntry = wxString::FromUTF8(dir + "/badentry.kst");
    ASSERT_EQ(mvxEncodedFile::Write(badEntry, MakeKestroFileFormat(),
                                    "<Device><parameterlist><parameter id=\"#00020001\"><property-map><property "
                                    "key=\"value\" type=\"double\" value=\"sixty\"/></property-map></parameter>"
                                    "</parameterlist></Device>")
                  .code,
              0);
    Shown().clear();
    EXPECT_FALSE(main->ImportParameterFile(badEntry));
    ASSERT_EQ(Shown().size(), 1u);
    EXPECT_EQ(Shown()[0].message,
              "E1401 Unable to add parameters to XML data!\nEntry 1 (#00020001): the property "
              "'value' cannot take the value 'sixty' (double).");
    EXPECT_EQ(doc->GetParameterDouble(SPF::Id::kMaxFrequency, "value", 0), 60);
    main->SetDocument(nullptr);
    main->DetachDocManager();
    main->Destroy();
    guitest::WaitFor([] { return mvx::DocFrame::GetFrameList().empty(); });
}

// The commissioning group of a drive that has a port carries the button
// that opens the self-commissioning wizard, with the panel as its parent.
InverterDocument* g_commissioned = nullptr;
wxWindow* g_commissioningParent = nullptr;
int32_t RecordCommissioning(InverterDocument* document, wxWindow* parent) {
    g_commissioned = document;
    g_commissioningParent = parent;
    return wxID_CANCEL;
}

TEST_F(ParameterPage, TheCommissioningGroupOfAConnectedDriveOpensTheWizard) {
    constexpr int32_t kCommissioningGroup = 33;
    KestroDeviceDocument* withoutPort = OpenFile();
    ASSERT_FALSE(withoutPort->HasDevicePort());
    auto* page = new ParameterMainPanel(kCommissioningGroup, withoutPort, frame);
    EXPECT_EQ(page->FindWindow(ID_PARAMETER_PANE_COMMISSIONING), nullptr) << "a button on a document without a port";
    page->SetDocument(nullptr);
    page->Destroy();

    const wxString copy = wxString::FromUTF8(dir + "/@SIMULATOR@demo.kst");
    ASSERT_TRUE(wxCopyFile(KESTRO_BIN_DIR "/resources/@SIMULATOR@demo.kst", copy));
    file = std::make_unique<KestroDeviceDocument>();
    ASSERT_TRUE(file->OnOpenDocument(copy)) << (Shown().empty() ? wxString() : Shown()[0].message);
    ASSERT_TRUE(file->HasDevicePort());
    page = new ParameterMainPanel(kCommissioningGroup - 1, file.get(), frame);
    EXPECT_EQ(page->FindWindow(ID_PARAMETER_PANE_COMMISSIONING), nullptr) << "a button outside the commissioning group";
    page->SetDocument(nullptr);
    page->Destroy();

    page = new ParameterMainPanel(kCommissioningGroup, file.get(), frame);
    frame->GetSizer()->Add(page, 1, wxEXPAND);
    frame->Layout();
    auto* button = dynamic_cast<wxButton*>(page->FindWindow(ID_PARAMETER_PANE_COMMISSIONING));
    ASSERT_NE(button, nullptr);
    EXPECT_EQ(button->GetLabel(), L"Co&mmissioning");
    EXPECT_EQ(button->GetName(), L"button");
    MakerRegistry::RegisterServiceDialog(MakerRegistry::ServiceDialog::SelfCommissioning, &RecordCommissioning);
    wxCommandEvent click(wxEVT_BUTTON, ID_PARAMETER_PANE_COMMISSIONING);
    click.SetEventObject(button);
    button->ProcessWindowEvent(click);
    MakerRegistry::RegisterServiceDialog(MakerRegistry::ServiceDialog::SelfCommissioning, nullptr);
    EXPECT_EQ(g_commissioned, file.get());
    EXPECT_EQ(g_commissioningParent, page);
    page->SetDocument(nullptr);
    page->Destroy();
}

}  // namespace
