/*
 * Drives the shell's main panels in a real frame and checks what can be measured from outside:
 * pixels, sizes, list rows, container lifetime and the reads a panel asks for. The fixture opens
 * the frame before a test, the tests hang their panels in it, and the tear-down destroys it along
 * with any panel still there. For the value requests a counting document takes the drive's place
 * and notes each read, so a test compares lists of ids. What arrives through events is given a
 * yield or a timed wait before it is checked.
 */
#include "documents/testdocument.h"
#include "gui/consolelog.h"
#include "shell/controlitem.h"
#include "shell/mainpanelconnect.h"
#include "shell/mainpanelconsole.h"
#include "shell/mainpanelwithcontrolitems.h"
#include "shell/makerregistry.h"
#include "recordingitems.h"
#include "shellfixture.h"
#include "support/guitest.h"

#include <gtest/gtest.h>
#include <wx/dcmemory.h>
#include <wx/frame.h>
#include <wx/listctrl.h>
#include <wx/panel.h>
#include <wx/scrolwin.h>
#include <wx/sizer.h>
#include <wx/weakref.h>

#include <memory>

// The monitoring layer's actual-values panel, known to the shell by its
// class name only.
class ActualValuesMainPanel : public MainPanelWithControlItems {
public:
    // The dynamic class macros create an object with plain new and no arguments, so this
    // constructor has to exist although the tests use the other one.
    ActualValuesMainPanel() = default;
    ActualValuesMainPanel(InverterDocument* document, wxWindow* parent)
        : MainPanelWithControlItems(document, parent, "panel") {}
    wxDECLARE_DYNAMIC_CLASS(ActualValuesMainPanel);
};
// This enters the plain class name, without any namespace, into wxWidgets' run-time class
// information, so the class stands outside the unnamed namespace below.
wxIMPLEMENT_DYNAMIC_CLASS(ActualValuesMainPanel, MainPanelWithControlItems);

namespace {

using doctest::TestDocument;

// Notes the ids in the order they were asked for, repeats included, and answers true without any
// value arriving. A test can thus tell one request from two, and the family answer can be switched
// by a plain field.
class CountingDocument : public TestDocument {
public:
    bool ReadParameter(uint32_t id) override {
        reads.push_back(id);
        return true;
    }
    bool IsPendaroFamily() const override { return pendaro; }
    std::vector<uint32_t> reads;
    bool pendaro = false;
};

class GradientPanel : public MainPanelWithGradient {
public:
    // There is no document behind this panel; only the mode differs between the tests, and it
    // decides whether the panel is its own window or sits in a scrolled container.
    GradientPanel(wxWindow* parent, int32_t mode) : MainPanelWithGradient(nullptr, parent, mode, "panel") {}
    void RequestValues() override {}
};

class Panels : public shelltest::ShellTest {
protected:
    void SetUp() override {
        ShellTest::SetUp();
        frame = new wxFrame(nullptr, wxID_ANY, "panels", wxDefaultPosition, wxSize(400, 600));
        frame->Show();
    }
    void TearDown() override {
        // Destroy on a frame only puts it on wxWidgets' list of windows to delete in idle time, so
        // events get a turn before the base fixture is taken down.
        frame->Destroy();
        guitest::Yield();
        ShellTest::TearDown();
    }
    static wxString Pixel(const wxImage& image, int x, int y) {
        return Rgb(wxColour(image.GetRed(x, y), image.GetGreen(x, y), image.GetBlue(x, y)));
    }
    // Colours are compared as text such as "rgb(232, 232, 232)", so a failed check prints readable
    // values.
    static wxString Rgb(const wxColour& colour) { return colour.GetAsString(wxC2S_CSS_SYNTAX); }
    wxFrame* frame = nullptr;
};

TEST_F(Panels, GradientCoversTheTop400RowsAndTheEndColourTheRest) {
    auto* panel = new GradientPanel(frame, MainPanelWithGradient::ModeDirect);
    panel->SetSize(100, 600);
    const wxSize size = panel->GetClientSize();
    // Row 450 is sampled below, so the client area must really reach it.
    ASSERT_GT(size.y, 450);
    wxBitmap bitmap(size.x, size.y, 24);
    {
        // The inner block ends the memory DC's life, which releases the bitmap before it is
        // converted to an image.
        wxMemoryDC dc(bitmap);
        panel->DrawBackground(dc, true);
    }
    const wxImage image = bitmap.ConvertToImage();
    EXPECT_EQ(Pixel(image, 50, 0), Rgb(MainPanelWithGradient::kGradientTop));
    // Row 200 is half way down the 400 rows of the gradient, so its red must lie strictly between
    // the bounds, 221 to 237. A plain fill with one of the end colours is caught by the checks at
    // rows 0 and 450 together.
    const int mid = image.GetRed(50, 200);
    EXPECT_GT(mid, 220);
    EXPECT_LT(mid, 238);
    EXPECT_EQ(Pixel(image, 50, 450), Rgb(MainPanelWithGradient::kGradientBottom));
    EXPECT_EQ(Pixel(image, size.x - 1, size.y - 1), Rgb(MainPanelWithGradient::kGradientBottom));
    EXPECT_EQ(Rgb(panel->GetBackgroundColour()), "rgb(232, 232, 232)");
    EXPECT_EQ(panel->GetWindow(), panel);
}

TEST_F(Panels, ScrolledPanelsDockAndDestroyTheirContainer) {
    auto* panel = new GradientPanel(frame, MainPanelWithGradient::ModeScrolled);
    wxWindow* container = panel->GetWindow();
    ASSERT_NE(container, panel);
    EXPECT_NE(wxDynamicCast(container, wxScrolledWindow), nullptr);
    EXPECT_EQ(container->GetName(), "panel");
    EXPECT_EQ(panel->GetParent(), container);
    // The weak reference turns null when the window is deleted; a plain pointer could not be asked
    // afterwards. It must be empty right after Destroy, without a yield, since child windows are
    // deleted at once.
    wxWeakRef<wxWindow> weak(container);
    panel->Destroy();
    EXPECT_FALSE(weak);

    auto* document = new TestDocument;
    auto* connect = new MainPanelConnect(document, frame, "panel");
    wxWeakRef<wxWindow> connectContainer(connect->GetWindow());
    EXPECT_NE(connect->GetWindow(), connect);
    connect->Destroy();
    EXPECT_FALSE(connectContainer);
    // The document goes last, after the panel that was given it.
    delete document;
}

TEST_F(Panels, ConnectMessageNamesThePortOrTheAddress) {
    TestDocument document;
    document.SetDevicePort(DevicePort::FromString("tcp.spf:COM1?192.168.0.20"));
    EXPECT_EQ(MainPanelConnect::MakeMessage(&document),
              "Trying to connect to '' device with IP address '192.168.0.20' ...");
    document.SetDevicePort(DevicePort::FromString("serial.spf:COM3[Pump 1]|38400"));
    EXPECT_EQ(MainPanelConnect::MakeMessage(&document), "Trying to connect to '' device on port '" +
                                                            document.GetDevicePort().GetDisplayName() + "' ...");
    EXPECT_TRUE(Shown().empty());
    document.kestro = false;
    EXPECT_EQ(MainPanelConnect::MakeMessage(&document), "???");
    ASSERT_EQ(Shown().size(), 1u);
    EXPECT_TRUE(Shown()[0].message.StartsWith("E99998"));
}

// The message breaks into lines for a narrow centre, and the air beside
// the texts gives way, before anything needs a sideways bar; down to the
// width the title needs, which is what the pane asks the side panes for,
// and a little below it, where the borders beside the texts give way.
TEST_F(Panels, ConnectMessageBreaksToTheCentreWidth) {
    TestDocument document;
    document.SetDevicePort(DevicePort::FromString("tcp.spf:COM1?192.168.100.200"));
    // A host that leaves its child at the size given, as a docked pane.
    auto* host = new wxPanel(frame);
    auto* connect = new MainPanelConnect(&document, host, "panel");
    wxWindow* container = connect->GetWindow();
    container->Show();
    connect->Show();
    // The title comes first, the message last.
    ASSERT_EQ(connect->GetChildren().size(), 2u);
    wxWindow* message = connect->GetChildren().back();
    const int oneLine = message->GetTextExtent(MainPanelConnect::MakeMessage(&document)).x;
    const int least = connect->GetContentWidth();
    ASSERT_GT(least, 0);
    ASSERT_LT(least, oneLine);
    // The widths follow from the measured texts, so the fonts of the machine do not matter. With a
    // one-line message of 400 pixels and a content width of 250 the rows would be 600, 280, 250
    // and 234, and only the first leaves the message unbroken.
    const struct {
        int width;
        bool broken;
    } rows[] = {{oneLine + 200, false}, {least + 30, true}, {least, true}, {least - 16, true}};
    for (const auto& row : rows) {
        SCOPED_TRACE(row.width);
        container->SetSize(row.width, 500);
        // Layout and wrapping follow the size change through events, so they need a turn before
        // anything is measured.
        guitest::Yield();
        ASSERT_EQ(container->GetClientSize().x, row.width);
        EXPECT_EQ(message->GetLabel().Contains("\n"), row.broken);
        // A minimum wider than the container is what would bring up the sideways bar.
        EXPECT_LE(container->GetSizer()->GetMinSize().x, row.width);
        // Where the container shows the message; screen positions lag
        // behind on X.
        const wxRect shown(connect->GetPosition() + message->GetPosition(), message->GetSize());
        EXPECT_GE(shown.GetLeft(), 0);
        // GetRight names the last pixel inside the rectangle: at a width of 300 the message may
        // reach pixel 299.
        EXPECT_LE(shown.GetRight(), row.width - 1);
    }
}

TEST_F(Panels, ConsoleListFollowsTheLogAndShowsErrorsInRed) {
    ConsoleLog::Write("first line");
    ConsoleLog::WriteError("broken");
    auto* console = new MainPanelConsole(frame, "panel");
    wxListCtrl* list = console->GetList();
    ASSERT_NE(list, nullptr);
    EXPECT_EQ(list->GetName(), "listCtrl");
    const auto& lines = ConsoleLog::GetLines();
    // The log may hold lines from earlier tests, so the list is compared with the log's size and
    // not with the two lines written here.
    ASSERT_EQ(static_cast<size_t>(list->GetItemCount()), lines.size());
    const long last = list->GetItemCount() - 1;
    EXPECT_TRUE(list->GetItemText(last).StartsWith(ConsoleLog::GetErrorPrefix()));
    EXPECT_EQ(Rgb(list->GetItemTextColour(last)), "rgb(255, 0, 0)");
    EXPECT_NE(Rgb(list->GetItemTextColour(last - 1)), "rgb(255, 0, 0)");

    ConsoleLog::Write("third line");
    EXPECT_TRUE(guitest::WaitFor([&] { return static_cast<size_t>(list->GetItemCount()) == lines.size(); }));
    EXPECT_EQ(list->GetItemText(list->GetItemCount() - 1), "third line");

    // Once the log drops its oldest lines the list is filled again.
    const wxString oldest = ConsoleLog::GetLines()[0];
    // The loop ends only because the log has an upper limit: once it is full, a new line pushes
    // out the first one. The text of the first line was copied before, as the log changes
    // underneath.
    while (ConsoleLog::GetLines()[0] == oldest)
        ConsoleLog::AddLine("filler");
    EXPECT_TRUE(guitest::WaitFor(
        [&] { return static_cast<size_t>(list->GetItemCount()) == ConsoleLog::GetLines().size(); }, 10000));
    EXPECT_EQ(list->GetItemText(0), ConsoleLog::GetLines()[0]);
    // A list that shows every line already is left as it is.
    const size_t rows = static_cast<size_t>(list->GetItemCount());
    // The marked text exists in the list only. Were the list filled again from the log, the mark
    // would be gone, so its survival shows that the handler did nothing.
    list->SetItemText(static_cast<long>(rows / 2), "marked");
    wxCommandEvent notification(wxEVT_COMMAND_ENTER, ConsoleLog::kListenerId);
    // ProcessEvent runs the handler within the call, so no wait is needed before the check.
    console->GetEventHandler()->ProcessEvent(notification);
    EXPECT_EQ(list->GetItemText(static_cast<long>(rows / 2)), "marked");
    console->Destroy();
}

// Two process values with a row each, and one parameter whose value no
// kind shows.
void AddPanelParameters(CountingDocument& document) {
    // The kinds must be known before AddItemForParameter is called, as an item is made by a
    // registered kind.
    itemtest::RegisterRecordingKinds();
    for (uint32_t id : {0x60001u, 0x60002u})
        doctest::AddCleanObject(*document.GetParameterVector(), id, {{"value", mv::Value(1.5)}});
    doctest::AddCleanObject(*document.GetParameterVector(), 0x20099, {{"value", mv::Value(1.5f)}});
}

TEST_F(Panels, ValueRequestsReachEveryItemOnEveryCall) {
    CountingDocument document;
    AddPanelParameters(document);
    auto* panel = new MainPanelWithControlItems(&document, frame, "panel");
    auto* sizer = new wxBoxSizer(wxVERTICAL);
    panel->SetSizer(sizer);
    for (uint32_t id : {0x60001u, 0x20099u, 0x60002u})
        panel->AddItemForParameter(sizer, id);
    // Three ids were added, but 0x20099 gets no item and so leaves no gap: the second item, index
    // 1, belongs to 0x60002.
    ASSERT_EQ(panel->GetItems().size(), 2u);
    panel->SetSize(200, 200);
    panel->Layout();
    // Positions mean something only after the size and the layout above. One pixel inside the
    // second item gives its index, and a point outside the panel gives -1.
    EXPECT_EQ(panel->ItemAt(panel->GetItems()[1]->GetPosition() + wxPoint(1, 1)), 1);
    EXPECT_EQ(panel->ItemAt(wxPoint(-5, -5)), -1);

    panel->RequestValues();
    panel->RequestValues();
    EXPECT_EQ(document.reads, (std::vector<uint32_t>{0x60001, 0x60002, 0x60001, 0x60002}));
    // Without a document a request is dropped: the count stays at the four reads of two calls with
    // two items.
    panel->SetDocument(nullptr);
    panel->RequestValues();
    EXPECT_EQ(document.reads.size(), 4u);
    panel->Destroy();
}

TEST_F(Panels, SecondFamilyActualValuesAskOnlyOnce) {
    CountingDocument document;
    AddPanelParameters(document);
    // The family is set before the panel is made, so it holds however early the panel asks for it.
    document.pendaro = true;
    auto* panel = new ActualValuesMainPanel(&document, frame);
    auto* sizer = new wxBoxSizer(wxVERTICAL);
    panel->SetSizer(sizer);
    panel->AddItemForParameter(sizer, 0x60001);
    panel->RequestValues();
    panel->RequestValues();
    // Two calls, one read. The plain panel class in the test above repeats its reads, so the
    // single request belongs to this class together with the second family.
    EXPECT_EQ(document.reads, (std::vector<uint32_t>{0x60001}));
    panel->Destroy();

    // The same panel on a main-family drive asks every time.
    CountingDocument kestro;
    AddPanelParameters(kestro);
    auto* again = new ActualValuesMainPanel(&kestro, frame);
    auto* sizer2 = new wxBoxSizer(wxVERTICAL);
    again->SetSizer(sizer2);
    again->AddItemForParameter(sizer2, 0x60001);
    again->RequestValues();
    again->RequestValues();
    EXPECT_EQ(kestro.reads.size(), 2u);
    again->Destroy();
}

}  // namespace
