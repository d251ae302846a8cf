// The customer extension: its choices file and the three dependent
// choices, its faults (a broken choices file, a missing parameter file),
// and the shipped extension opening a simulated drive that carries the
// customer's parameters, their computed values and the amortisation page.

#include "dialogs/qrvamortisationdialog.h"

#include "documents/kestrodocumentkinds.h"
#include "documents/kestrofixture.h"
#include "files/commandevent.h"
#include "gui/docmanager.h"
#include "shell/doctemplates.h"
#include "support/guitest.h"
#include "support/testenv.h"

#include <gtest/gtest.h>
#include <wx/combobox.h>
#include <wx/docview.h>
#include <wx/filename.h>
#include <wx/frame.h>

#include <memory>
#include <string>
#include <vector>

namespace {

// The texts come back in display order with duplicates kept, so one comparison checks the order
// and the number of entries as well as their wording.
std::vector<wxString> Entries(const wxComboBox* box) {
    std::vector<wxString> entries;
    for (unsigned i = 0; i < box->GetCount(); ++i)
        entries.push_back(box->GetString(i));
    return entries;
}

// Gives each test a program folder of its own with a custom1 folder in it, reached through the
// program folder override. A test writes its files first and opens the dialog afterwards, since
// the choices are already there once the dialog is constructed.
class AmortisationDialog : public doctest::KestroTest {
protected:
    void SetUp() override {
        KestroTest::SetUp();
        dir = testenv::MakeTempDir();
        wxFileName::Mkdir(wxString::FromUTF8(dir + "/custom1"));
        SetProgramDirOverride(wxString::FromUTF8(dir));
        parent = new wxFrame(nullptr, wxID_ANY, "parent");
    }
    // Destroy on a frame only queues it for deletion; the Yield lets the event loop carry that out
    // before the rest of the fixture is taken down.
    void TearDown() override {
        parent->Destroy();
        guitest::Yield();
        SetProgramDirOverride(wxString());
        KestroTest::TearDown();
    }
    void WriteChoices(const std::string& choices) {
        testenv::WriteFileBytes(dir + "/custom1/choices.xml",
                                "<?xml version=\"1.0\" encoding=\"utf-8\"?>\n<Amortisation>\n <Choices>\n" + choices +
                                    " </Choices>\n</Amortisation>\n");
    }
    // The caller owns the dialog although it has a parent window. It must be gone before TearDown
    // destroys the parent, which would delete its children too; a local variable of the test body
    // meets this.
    std::unique_ptr<QRVAmortisationDialog> Open() {
        return std::make_unique<QRVAmortisationDialog>(parent, wxString(), "frame");
    }
    std::string dir;
    wxFrame* parent = nullptr;
};

TEST_F(AmortisationDialog, TheChoicesDependOnEachOther) {
    // The rows differ only in letter case, in an unreadable or absent power, and in a resource
    // name that is not found, which is shown as its text after "resource:".
    WriteChoices(
        "  <choice load=\"Pump\" type=\"Centrifugal\" power=\"7.5\" file=\"a.kst\"/>\n"
        "  <choice load=\"pump\" type=\"Booster\" power=\"4\" file=\"b.kst\"/>\n"
        "  <choice load=\"Pump\" type=\"Booster\" power=\"x\" file=\"c.kst\"/>\n"
        "  <choice load=\"Pump\" type=\"Booster\" file=\"d.kst\"/>\n"
        "  <choice load=\"Pump\" type=\"centrifugal\" power=\"3\" file=\"e.kst\"/>\n"
        "  <choice load=\"resource:Text|Nowhere|Fan\" type=\"Roof\" power=\"11\" file=\"f.kst\"/>\n");
    auto dialog = Open();
    // All six rows are kept in file order, even those that share an entry in the boxes.
    ASSERT_EQ(dialog->GetChoices().size(), 6u);
    // Loads and machines once each, whatever the letter case; the first
    // spelling stays.
    EXPECT_EQ(Entries(dialog->GetLoadChoice()), (std::vector<wxString>{"Pump", "Text|Nowhere|Fan"}));
    EXPECT_EQ(Entries(dialog->GetMachineChoice()), (std::vector<wxString>{"Centrifugal", "Booster"}));
    // Merging ignores letter case, but the powers follow the exact spelling: the "centrifugal" row
    // with 3 is not offered under "Centrifugal", nor below the "pump" row with 4 under "Pump" and
    // "Booster".
    EXPECT_EQ(Entries(dialog->GetPowerChoice()), (std::vector<wxString>{"7.50 kW"}));
    // Setting a selection from code sends no event in wxWidgets, so the refill a user's choice
    // would bring about is called by hand.
    dialog->GetMachineChoice()->SetSelection(1);
    dialog->FillPowers();
    // A power that is no number, or none, is 0; equal texts are both offered.
    EXPECT_EQ(Entries(dialog->GetPowerChoice()), (std::vector<wxString>{"0.00 kW", "0.00 kW"}));
    dialog->GetLoadChoice()->SetSelection(1);
    // Refilling the machines refills the powers as well: 11.00 kW appears below without a call to
    // FillPowers.
    dialog->FillMachines();
    EXPECT_EQ(Entries(dialog->GetMachineChoice()), (std::vector<wxString>{"Roof"}));
    EXPECT_EQ(Entries(dialog->GetPowerChoice()), (std::vector<wxString>{"11.00 kW"}));
    // The row keeps its own spelling, although the box shows the first one.
    EXPECT_EQ(dialog->GetChoices()[1].load, "pump");
    EXPECT_EQ(dialog->GetChoices()[0].file, "a.kst");
    EXPECT_TRUE(Shown().empty());
}

TEST_F(AmortisationDialog, ABrokenChoicesFileIsReportedWithItsLineAndColumn) {
    const struct {
        const char* name;
        std::string text;
        const char* position;
    } files[] = {
        {"not well formed", "<?xml version=\"1.0\"?>\n<Amortisation>\n <Choices>\n  <choice load=\"a\"\n", "line 4"},
        {"another top element", "<?xml version=\"1.0\"?>\n<Choices/>\n", "line "},
    };
    for (const auto& f : files) {
        SCOPED_TRACE(f.name);
        // Messages add up over the loop, so the list is emptied for the count of one to apply to
        // this file alone.
        Shown().clear();
        testenv::WriteFileBytes(dir + "/custom1/choices.xml", f.text);
        auto dialog = Open();
        EXPECT_TRUE(dialog->GetChoices().empty());
        EXPECT_EQ(dialog->GetLoadChoice()->GetCount(), 0u);
        // Must stop the test on failure, because the next line reads the first message.
        ASSERT_EQ(Shown().size(), 1u);
        const wxString& message = Shown()[0].message;
        EXPECT_TRUE(message.StartsWith(wxString("E1001 Error in ") + f.position)) << message;
        EXPECT_NE(message.Find(", column "), wxNOT_FOUND) << message;
        EXPECT_NE(message.Find(wxString::FromUTF8(dir + "/custom1/choices.xml")), wxNOT_FOUND) << message;
    }
    // No file at all: nothing offered, nothing said.
    Shown().clear();
    wxRemoveFile(wxString::FromUTF8(dir + "/custom1/choices.xml"));
    EXPECT_TRUE(Open()->GetChoices().empty());
    EXPECT_TRUE(Shown().empty());
}

TEST_F(AmortisationDialog, AMissingParameterFileIsReportedWithItsPathAsWritten) {
    // The names differ only in their first letter, which makes them two different files on a
    // case-sensitive file system.
    testenv::WriteFileBytes(dir + "/custom1/Pump.kst", "x");
    WriteChoices("  <choice load=\"Pump\" type=\"A\" power=\"1\" file=\"pump.kst\"/>\n");
    auto dialog = Open();
    dialog->Confirm();
    ASSERT_EQ(Shown().size(), 1u);
    EXPECT_EQ(Shown()[0].message,
              "E1003 Can not open '" + wxString::FromUTF8(dir) + "/custom1/pump.kst'!")
        << "the name as written, although Pump.kst is there";
    EXPECT_TRUE(dialog->CheckCustomFile(""));
    EXPECT_TRUE(dialog->CheckCustomFile("Pump.kst"));
    // The two accepted names added nothing to the one message from Confirm.
    EXPECT_EQ(Shown().size(), 1u);
}

// The path is looked up anew on each call and needs no dialog, so a page written or a language
// switched between two calls shows in the next result.
TEST_F(AmortisationDialog, TheHelpPageOfTheLanguageOrElseTheEnglishOne) {
    EXPECT_EQ(QRVAmortisationDialog::GetHelpPagePath(), "");
    wxFileName::Mkdir(wxString::FromUTF8(dir + "/custom1/help"));
    testenv::WriteFileBytes(dir + "/custom1/help/amortisation.en.html", "<p>en</p>");
    EXPECT_EQ(QRVAmortisationDialog::GetHelpPagePath(), wxString::FromUTF8(dir) + "/custom1/help/amortisation.en.html");
    testenv::WriteFileBytes(dir + "/custom1/help/amortisation.de_DE.html", "<p>de</p>");
    doctest::UseLanguage(doctest::Language::German);
    EXPECT_EQ(QRVAmortisationDialog::GetHelpPagePath(),
              wxString::FromUTF8(dir) + "/custom1/help/amortisation.de_DE.html");
}

// A view whose frame notes the command strings it is sent.
class NotingFrame : public wxFrame {
public:
    NotingFrame() : wxFrame(nullptr, wxID_ANY, "document") {
        Bind(mvxEVT_COMMAND_STRING, [this](wxCommandEvent& event) { commands.push_back(event.GetString()); });
    }
    // In order of arrival, which the side bar test compares.
    std::vector<wxString> commands;
};

// The document template creates this view from its class information, which is why it needs the
// dynamic class macros and a default constructor.
class NotingView : public wxView {
public:
    bool OnCreate(wxDocument*, long) override {
        SetFrame(new NotingFrame);
        return true;
    }
    void OnDraw(wxDC*) override {}
    // The frame was made in OnCreate and goes with the view, whatever the argument says.
    bool OnClose(bool) override {
        if (GetFrame())
            GetFrame()->Destroy();
        return true;
    }
    wxDECLARE_DYNAMIC_CLASS(NotingView);
};
wxIMPLEMENT_DYNAMIC_CLASS(NotingView, wxView);

// Runs the same dialog against the files in the program's own output folder, with a document
// manager that can open the chosen drive.
class ShippedExtension : public AmortisationDialog {
protected:
    void SetUp() override {
        AmortisationDialog::SetUp();
        UseShippedResources();
        // Must follow the base SetUp, which points the override at the temporary folder.
        SetProgramDirOverride(KESTRO_BIN_DIR);
        manager = std::make_unique<mvx::DocManager>();
        new KestroDocTemplate(manager.get(), "kst files", "*.kst", "", "kst", "Inverter", "Inverter View",
                              KestroDeviceDocumentClass(), wxCLASSINFO(NotingView));
    }
    void TearDown() override {
        // Documents are closed by force while their manager still exists. Their views queue the
        // frames for deletion, and the Yield below finishes that before the base fixture goes.
        manager->CloseDocuments(true);
        manager.reset();
        guitest::Yield();
        AmortisationDialog::TearDown();
    }
    std::unique_ptr<mvx::DocManager> manager;
};

TEST_F(ShippedExtension, TheFirstMachineOpensAsASimulatedDriveWithTheCustomersValues) {
    auto dialog = Open();
    ASSERT_EQ(dialog->GetChoices().size(), 3u);
    EXPECT_EQ(Entries(dialog->GetLoadChoice()), (std::vector<wxString>{"Pump", "Fan"}));
    EXPECT_EQ(Entries(dialog->GetMachineChoice()), (std::vector<wxString>{"Centrifugal pump", "Booster pump"}));
    EXPECT_EQ(Entries(dialog->GetPowerChoice()), (std::vector<wxString>{"7.50 kW"}));
    dialog->Confirm();
    // The message is read only when the expectation fails, so the index never meets an empty list.
    EXPECT_TRUE(Shown().empty()) << Shown()[0].message;
    ASSERT_EQ(manager->GetDocumentsVector().size(), 1u);
    auto* document = dynamic_cast<KestroDeviceDocument*>(manager->GetDocumentsVector()[0]);
    ASSERT_NE(document, nullptr);
    EXPECT_TRUE(document->IsSimulator());
    EXPECT_EQ(document->GetSchematicFile().GetFullPath(wxPATH_UNIX), "schematics/amortisation.xml");
    // The machine's and the load's files over the common one, and the
    // formulas of the common one computed from them.
    EXPECT_DOUBLE_EQ(document->GetParameterDouble(0x110003, "value", -1), 7.5);
    EXPECT_DOUBLE_EQ(document->GetParameterDouble(0x110004, "value", -1), 30);
    EXPECT_DOUBLE_EQ(document->GetParameterDouble(0x110006, "value", -1), 2400);
    // The product is 6000 * 0.25 * 7.5 * 30 / 100 = 3375, which contains the 7.5 and the 30
    // checked above; the next value divides 2400 by it, about 0.711.
    EXPECT_DOUBLE_EQ(document->GetParameterDouble(0x110007, "value", -1), 6000 * 0.25 * 7.5 * 30 / 100);
    EXPECT_NEAR(document->GetParameterDouble(0x110034, "value", -1), 2400 / 3375.0, 1e-9);
    EXPECT_EQ(document->GetParameterString(0x110034, "label", ""), "Amortisation time");
    EXPECT_FALSE(document->HasModifiedValues());
    for (uint32_t id : {0x110003u, 0x110007u, 0x110034u})
        EXPECT_FALSE(document->IsPropertyModified(id, "value")) << std::hex << id << " is no change of the user's";

    // The side bar of its frame: the name first, then the page's values.
    auto* frame = dynamic_cast<NotingFrame*>(document->GetFirstView()->GetFrame());
    ASSERT_NE(frame, nullptr);
    // The commands arrive through the event loop, so the test waits for all nine: the name and
    // eight values.
    ASSERT_TRUE(guitest::WaitFor([&] { return frame->commands.size() >= 9; }));
    // The ids are decimal here: 1114118 is 0x110006, 1114119 is 0x110007 and 1114164 is 0x110034,
    // the values checked above.
    EXPECT_EQ(frame->commands,
              (std::vector<wxString>{"setsidebarname(AmortisationSidebar)", "add2sidebar(852059)",
                                     "add2sidebar(1114118)", "add2sidebar(1114119)", "add2sidebar(1114113)",
                                     "add2sidebar(1114114)", "add2sidebar(1114115)", "add2sidebar(1114116)",
                                     "add2sidebar(1114164)"}));
    // No processor is left for the next simulated drive.
    EXPECT_EQ(TakeNextDocumentProcessor(), nullptr);
}

// Goes through the choices as the dialog loaded them, so a new row in the shipped file is covered
// without a change here.
TEST_F(ShippedExtension, EveryFileTheChoicesNameShipsUnderThatName) {
    auto dialog = Open();
    for (const AmortisationChoice& choice : dialog->GetChoices()) {
        SCOPED_TRACE(choice.file);
        EXPECT_TRUE(IsSimulatorFileName(choice.file));
        for (const wxString& name : {choice.file, choice.machineParameterFile, choice.loadParameterFile})
            EXPECT_TRUE(wxFileName::FileExists(QRVAmortisationDialog::GetCustomFilePath(name))) << name;
    }
    // These names do not come from the choices, so the loop above does not reach them.
    EXPECT_TRUE(wxFileName::FileExists(QRVAmortisationDialog::GetCustomFilePath("customparameter.xml")));
    EXPECT_TRUE(wxFileName::FileExists(QRVAmortisationDialog::GetCustomFilePath("help/amortisation.en.html")));
    EXPECT_TRUE(wxFileName::FileExists(QRVAmortisationDialog::GetCustomFilePath("help/amortisation.de_DE.html")));
    EXPECT_TRUE(Shown().empty());
}

}  // namespace
