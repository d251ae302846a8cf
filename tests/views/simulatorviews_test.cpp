// The error, utilisation and actual values views on the shipped
// demonstration file, opened as the program opens it: the simulated drive's
// history, counters and utilisation classes reach the views, a trip of its
// motor shows as an active error that Reset acknowledges, and the actual
// values show the error block once and flow into the width they get.
#include "controls/controlitemerror.h"
#include "controls/controlitemsetpointcontroller.h"
#include "controls/registercontrolitems.h"
#include "comm/kestrosimulator.h"
#include "comm/spfnativeid.h"
#include "documents/commandids.h"
#include "documents/controlitemproperties.h"
#include "documents/documentdialogs.h"
#include "documents/kestrodocumentkinds.h"
#include "documents/propertynames.h"
#include "documents/kestrofixture.h"
#include "views/actualvaluesframe.h"
#include "views/actualvaluesmainpanel.h"
#include "views/controlmainpanel.h"
#include "views/deviceutilizationpanel.h"
#include "views/errorstatepanel.h"
#include "support/guitest.h"
#include "support/testenv.h"
#include "gui/checkbox.h"
#include "gui/numberwithunitctrls.h"

#include <gtest/gtest.h>
#include <wx/button.h>
#include <wx/checkbox.h>
#include <wx/filefn.h>
#include <wx/frame.h>
#include <wx/grid.h>
#include <wx/listctrl.h>
#include <wx/scrolwin.h>
#include <wx/sizer.h>
#include <wx/tglbtn.h>
#include <wx/weakref.h>

#include <cstdio>
#include <functional>
#include <memory>

namespace {

const wxString kDemoFile = KESTRO_BIN_DIR "/resources/@SIMULATOR@demo.kst";
constexpr int kWaitMs = 20000;

// Counts the notifications of one id; subscribed after the window under
// test, its count rising means the notification has reached that window.
class Watcher : public wxEvtHandler {
public:
    Watcher(InverterDocument* document, uint32_t id) : m_document(document) {
        document->Subscribe(this, 1, id);
        Bind(wxEVT_COMMAND_ENTER, [this](wxCommandEvent&) { ++count; });
    }
    ~Watcher() override {
        if (m_document)
            m_document->Unsubscribe(this);
    }
    int count = 0;

private:
    wxWeakRef<InverterDocument> m_document;
};

class SimulatorViews : public doctest::KestroTest {
protected:
    void SetUp() override {
        KestroTest::SetUp();
        UseShippedResources();
        RegisterControlItems();
        KESTROpc::SetAccessLevel(KESTROpc::AccessApplication);
        host = new wxFrame(nullptr, wxID_ANY, "views", wxPoint(40, 40), wxSize(800, 600));
        host->SetSizer(new wxBoxSizer(wxVERTICAL));
        host->Show();
        const wxString copy = wxString::FromUTF8(testenv::MakeTempDir() + "/@SIMULATOR@demo.kst");
        ASSERT_TRUE(wxCopyFile(kDemoFile, copy));
        document = std::make_unique<KestroDeviceDocument>();
        ASSERT_TRUE(document->OnOpenDocument(copy)) << (Shown().empty() ? wxString() : Shown()[0].message);
    }
    void TearDown() override {
        KestroSimulator::Instance().SetRelease(false);
        if (host)
            host->Destroy();
        guitest::WaitFor([this] { return !host; });
        document.reset();
        KestroTest::TearDown();
    }
    void Place(wxWindow* window) {
        host->GetSizer()->Add(window, 1, wxEXPAND);
        host->Layout();
    }
    // One refresh pass of the panel, waited for to its end marker.
    bool Pass(ErrorStatePanel* panel) {
        Watcher watcher(document.get(), SPF::Id::kErrorStateBatchEnd);
        panel->RequestValues();
        const bool ended = guitest::WaitFor([&] { return watcher.count > 0; }, kWaitMs);
        guitest::Yield();
        return ended;
    }
    std::vector<uint32_t> Numbers(const std::vector<ErrorStatePanel::HistoryEntry>& entries) {
        std::vector<uint32_t> numbers;
        for (const ErrorStatePanel::HistoryEntry& e : entries)
            numbers.push_back(e.number);
        return numbers;
    }

    std::unique_ptr<KestroDeviceDocument> document;
    wxWeakRef<wxFrame> host;
};

TEST_F(SimulatorViews, TheErrorAndUtilisationViewsAreOffered) {
    EXPECT_TRUE(document->IsSimulator());
    EXPECT_TRUE(document->HasErrorState());
    EXPECT_TRUE(document->HasUtilizationData());
}

TEST_F(SimulatorViews, TheHistoryAndCountersReachTheErrorStatePanel) {
    auto* panel = new ErrorStatePanel(document.get(), host, "panel");
    Place(panel);
    ASSERT_TRUE(panel->GetCountersList()) << "no counters page on the simulated drive";
    ASSERT_TRUE(Pass(panel)) << "the refresh pass did not end";
    // The demonstration drive's past errors, newest first.
    const KestroDriveRecords records = KestroSimulator::Instance().GetRecords();
    std::vector<uint32_t> expected;
    for (uint32_t slot = KestroDriveRecords::kHistorySlots; slot-- > 0;) {
        const uint32_t number = SPF::GetU32(records.GetHistoryEntry(slot).data(), 0);
        if (number != KestroDriveRecords::kNoError)
            expected.push_back(number);
    }
    ASSERT_FALSE(expected.empty());
    EXPECT_EQ(Numbers(panel->GetChronologyEntries()), expected);
    EXPECT_EQ(panel->GetChronologyList()->GetItemCount(), static_cast<int>(expected.size()));
    wxString text;
    document->GetTemplateText(text, static_cast<int32_t>(expected.front()));
    EXPECT_FALSE(text.empty());
    // Every counted error once, with its count.
    ASSERT_FALSE(panel->GetCounterEntries().empty());
    for (const ErrorStatePanel::CounterEntry& c : panel->GetCounterEntries())
        EXPECT_EQ(c.count, records.GetErrorCount(c.number)) << "error " << c.number;
    size_t counted = 0;
    for (uint32_t n = 1; n <= KestroDriveRecords::kLastErrorNumber; ++n)
        counted += records.GetErrorCount(n) > 0;
    EXPECT_EQ(panel->GetCounterEntries().size(), counted);
    // Every read was answered: the link stayed up and nothing was reported.
    EXPECT_TRUE(document->IsConnectionOpen());
    EXPECT_TRUE(Shown().empty()) << Shown()[0].message;
}

TEST_F(SimulatorViews, TheUtilisationClassesReachTheUtilisationPanel) {
    auto* panel = new DeviceUtilizationPanel(document.get(), host, "panel");
    Place(panel);
    wxGrid* load = panel->GetUtilizationGrid();
    wxGrid* temperatures = panel->GetTemperatureGrid();
    auto seconds = [](const wxString& text) {
        unsigned long h = 0, m = 0, s = 0;
        return std::sscanf(text.utf8_str(), "%lu:%lu:%lu", &h, &m, &s) == 3 ? h * 3600 + m * 60 + s : 0;
    };
    auto columnSum = [&](int column) {
        unsigned long sum = 0;
        for (int row = 0; row < load->GetNumberRows(); ++row)
            sum += seconds(load->GetCellValue(row, column));
        return sum;
    };
    ASSERT_TRUE(guitest::WaitFor([&] { return columnSum(0) > 0 && columnSum(2) > 0; }, kWaitMs))
        << "the load table was not filled from the simulated drive";
    // Each block's two series were read together: they add up to the same
    // running time, which is the drive's (read apart, a few seconds on).
    EXPECT_EQ(columnSum(0), columnSum(1));
    EXPECT_EQ(columnSum(2), columnSum(3));
    const unsigned long running =
        seconds(document->GetParameterString(SPF::Id::kMotorRunningTime, L"value", wxString()));
    EXPECT_GT(running, 3600ul * 100);
    EXPECT_NEAR(static_cast<double>(columnSum(0)), static_cast<double>(running), 120.0);
    ASSERT_TRUE(guitest::WaitFor([&] { return seconds(temperatures->GetCellValue(1, 0)) > 0; }, kWaitMs))
        << "the temperature table was not filled";
    // The classes are named by the templates.
    EXPECT_EQ(load->GetRowLabelValue(0), L"Below 25 %");
    EXPECT_EQ(temperatures->GetRowLabelValue(3), L"Above 70 °C");
    // The pie shows the first series once its queued choice has run.
    ASSERT_TRUE(guitest::WaitFor([&] {
        const auto& slices = panel->GetPieData()->GetSlices();
        return slices.size() == 7 && slices[2].GetValue() > 0;
    }, kWaitMs));
}

// Under PC control the simulated motor trips on a fast reversal: the
// active error shows, Reset stays off while the condition lasts, then
// acknowledges it, and the history and counters have the new error.
TEST_F(SimulatorViews, ATripShowsAndResetAcknowledgesIt) {
    auto* panel = new ErrorStatePanel(document.get(), host, "panel");
    Place(panel);
    auto* item = dynamic_cast<ControlItemError*>(panel->GetActiveErrorItem());
    ASSERT_TRUE(item);
    ASSERT_TRUE(item->GetResetButton());
    ASSERT_TRUE(Pass(panel));
    const uint16_t count = KestroSimulator::Instance().GetRecords().GetErrorCount(KestroDriveModel::kTripError);
    EXPECT_EQ(item->GetCount(), 0);

    KestroSimulator& simulator = KestroSimulator::Instance();
    simulator.SetRelease(true);
    simulator.SetSetpoint(100);
    simulator.SetRun(true);
    ASSERT_TRUE(guitest::WaitFor([&] { return simulator.GetChannelValue(KestroDriveModel::kCodeFrequency) > 40; },
                                 kWaitMs))
        << "the simulated motor did not speed up";
    simulator.SetSetpoint(-100);
    ASSERT_EQ(simulator.GetState(), SPF::StateError);

    ASSERT_TRUE(Pass(panel));
    ASSERT_EQ(item->GetCount(), 1);
    EXPECT_EQ(item->GetList()->GetItemText(0, 1), L"2");
    EXPECT_FALSE(item->GetResetButton()->IsEnabled()) << "Reset offered while the error is active";
    EXPECT_EQ(Numbers(panel->GetChronologyEntries()).front(), KestroDriveModel::kTripError);

    // Once the condition has gone the stored error waits for Reset.
    ASSERT_TRUE(guitest::WaitFor(
        [&] {
            return Pass(panel) && item->GetResetButton()->IsEnabled();
        },
        kWaitMs))
        << "Reset was not offered after the condition had gone";
    wxCommandEvent click(wxEVT_BUTTON, ID_ERROR_ITEM_RESET);
    click.SetEventObject(item->GetResetButton());
    item->GetResetButton()->ProcessWindowEvent(click);
    ASSERT_TRUE(guitest::WaitFor([&] { return Pass(panel) && item->GetCount() == 0; }, kWaitMs))
        << "the acknowledged error stayed";
    EXPECT_EQ(simulator.GetState(), SPF::StateReady);
    bool counted = false;
    for (const ErrorStatePanel::CounterEntry& c : panel->GetCounterEntries())
        if (c.number == KestroDriveModel::kTripError)
            counted = c.count == uint32_t{count} + 1;
    EXPECT_TRUE(counted) << "the counter of the trip's error did not grow";
}

// The history's and the counters' columns grow to the texts they get:
// times, numbers, messages and the recorded values show whole, the lists
// scrolling sideways for what the window has no room for.
TEST_F(SimulatorViews, TheHistoryColumnsFitTheirTexts) {
    auto* panel = new ErrorStatePanel(document.get(), host, "panel");
    Place(panel);
    ASSERT_TRUE(Pass(panel)) << "the refresh pass did not end";
    for (wxListCtrl* list : {panel->GetChronologyList(), panel->GetCountersList()}) {
        ASSERT_TRUE(list);
        ASSERT_GT(list->GetItemCount(), 1) << list->GetName();
        // Up to the message the columns are in view at once.
        int right = 0;
        for (int column = 0; column < list->GetColumnCount(); ++column) {
            wxListItem heading;
            heading.SetMask(wxLIST_MASK_TEXT);
            list->GetColumn(column, heading);
            right += list->GetColumnWidth(column);
            if (heading.GetText() == L"Message") {
                EXPECT_LE(right, list->GetClientSize().GetWidth()) << list->GetName();
                break;
            }
        }
        for (int column = 1; column < list->GetColumnCount(); ++column)
            for (long row = 0; row < list->GetItemCount(); ++row) {
                const wxString text = list->GetItemText(row, column);
                EXPECT_LE(list->GetTextExtent(text).GetWidth() + 8, list->GetColumnWidth(column))
                    << list->GetName() << " row " << row << " column " << column << ": \"" << text << "\"";
            }
    }
}

}  // namespace

namespace {

int32_t ConfirmControl(wxWindow*) { return ID_MANUAL_CONTROL_CONFIRMED; }

template <class Control>
void Click(Control* control, wxEventType type, bool value) {
    ASSERT_NE(control, nullptr);
    control->SetValue(value);
    wxCommandEvent event(type, control->GetId());
    event.SetEventObject(control);
    event.SetInt(value ? 1 : 0);
    control->ProcessWindowEvent(event);
}

wxCheckBox* BoxOf(wxWindow* overrideBox) { return wxDynamicCast(overrideBox->FindWindow(ID_ITEM_OVERRIDE), wxCheckBox); }

}  // namespace

// The control page after a trip: the drive has switched itself off, so
// once Reset has acknowledged the error the page offers start again; and
// when the PC gives control back, the setpoint field shows the 0 the drive
// gets from it.
TEST_F(SimulatorViews, TheControlPageFollowsATripAndTheHandingBack) {
    InstallDocumentDialogs({.controlWarning = ConfirmControl});
    auto* panel = new ControlMainPanel(document.get(), host, "panel");
    Place(panel->GetWindow());
    ControlItemSetpointController* controller = nullptr;
    for (ControlItem* item : panel->GetItems())
        if (auto* c = dynamic_cast<ControlItemSetpointController*>(item))
            controller = c;
    ASSERT_NE(controller, nullptr);
    const uint32_t id = controller->GetParameterId();
    KestroSimulator& simulator = KestroSimulator::Instance();
    // The main window reads the drive state once a second.
    const auto driveStateIs = [&](uint32_t state) {
        return guitest::WaitFor(
            [&] {
                document->ReadParameter(SPF::Id::kDriveState);
                guitest::Yield();
                return document->GetParameterUInt(SPF::Id::kDriveState, prop::kValue, 0) == state;
            },
            kWaitMs);
    };

    Click(BoxOf(controller->GetOverrideBox()), wxEVT_CHECKBOX, true);
    ASSERT_TRUE(document->GetParameterBool(id, ctrlprop::kManualOverride, false));
    Click(controller->GetStartButton(), wxEVT_TOGGLEBUTTON, true);
    const double high = document->GetParameterDouble(id, prop::kLimitHi, 0);
    ASSERT_GT(high, 0);
    controller->SetSetpoint(high);
    ASSERT_TRUE(guitest::WaitFor([&] { return simulator.GetChannelValue(KestroDriveModel::kCodeFrequency) > 40; },
                                 kWaitMs))
        << "the simulated motor did not speed up";
    controller->SetSetpoint(-high);
    ASSERT_TRUE(driveStateIs(SPF::StateError)) << "no trip";
    ASSERT_TRUE(guitest::WaitFor(
        [&] {
            simulator.AcknowledgeErrors();
            return simulator.GetState() == SPF::StateReady;
        },
        kWaitMs))
        << "Reset did not acknowledge the trip";
    ASSERT_TRUE(driveStateIs(SPF::StateReady));
    guitest::Yield();
    EXPECT_TRUE(controller->GetStartButton()->IsEnabled()) << "start greyed on a drive that is ready";
    EXPECT_FALSE(controller->GetStopButton()->IsEnabled());

    // Started and given a setpoint again, then handed back.
    Click(controller->GetStartButton(), wxEVT_TOGGLEBUTTON, true);
    controller->SetSetpoint(7.3);
    ASSERT_TRUE(guitest::WaitFor([&] { return controller->GetValueField()->GetValue() == 7.3; }));
    Click(BoxOf(controller->GetOverrideBox()), wxEVT_CHECKBOX, false);
    ASSERT_TRUE(guitest::WaitFor([&] { return controller->GetValueField()->GetValue() == 0.0; }))
        << "the field kept " << controller->GetValueField()->GetValue();
    EXPECT_TRUE(controller->GetStartButton()->IsEnabled());
    EXPECT_FALSE(document->GetParameterBool(id, ctrlprop::kManualOverride, true));
    EXPECT_TRUE(Shown().empty()) << Shown()[0].message;
    InstallDocumentDialogs({});
}

namespace {

size_t ErrorBlocks(const std::vector<ControlItem*>& items) {
    size_t blocks = 0;
    for (ControlItem* item : items)
        blocks += dynamic_cast<ControlItemError*>(item) != nullptr;
    return blocks;
}

// The items whose right edge lies beyond the visible width of `window`.
std::vector<std::string> BeyondTheRightEdge(const std::vector<ControlItem*>& items, wxWindow* window) {
    std::vector<std::string> beyond;
    const int right = window->GetClientSize().x;
    for (ControlItem* item : items) {
        const wxRect rect(window->ScreenToClient(item->GetScreenPosition()), item->GetSize());
        if (rect.GetRight() >= right)
            beyond.push_back(wxString::Format("0x%X at %d of %d", item->GetParameterId(), rect.GetRight(), right).utf8_string());
    }
    return beyond;
}

}  // namespace

TEST_F(SimulatorViews, TheActualValuesShowTheErrorBlockOnceAfterTheColumns) {
    // The drive's four error-list values are one block of count, list and
    // Reset.
    uint32_t errorListId = 0;
    const std::vector<uint32_t> ids = actualvalues::ColumnActualValueIds(*document, errorListId);
    EXPECT_NE(errorListId, 0u);
    for (uint32_t id : ids)
        EXPECT_FALSE(SPF::IsErrorListId(id)) << id;
    mvx::IdList all;
    document->GetActualValueIds(all);
    size_t lists = 0;
    for (uint32_t id : all)
        lists += SPF::IsErrorListId(id);
    EXPECT_GT(lists, 1u) << "the demonstration drive lists several error-list values";
    EXPECT_EQ(ids.size(), all.size() - lists);

    wxWeakRef<ActualValuesFrame> view(new ActualValuesFrame(document.get(), nullptr, host, L"Actual Values"));
    view->Show();
    EXPECT_EQ(ErrorBlocks(view->GetItems()), 1u);
    ASSERT_FALSE(view->GetItems().empty());
    EXPECT_TRUE(dynamic_cast<ControlItemError*>(view->GetItems().back())) << "the block stands last";
    view->Destroy();
    guitest::WaitFor([&] { return !view; });
}

TEST_F(SimulatorViews, TheActualValuesFlowIntoTheWidthTheyGet) {
    // Widths a frame or page of the program gets at its usual sizes.
    {
        wxWeakRef<ActualValuesFrame> view(new ActualValuesFrame(document.get(), nullptr, host, L"Actual Values"));
        view->Show();
        for (const int width : {1278, 1000, 700, 500}) {
            view->SetSize(wxSize(width, 600));
            view->SendSizeEvent();
            guitest::WaitFor([&] { return view->GetSize().x == width; });
            guitest::Yield();
            wxScrolledWindow* panel = view->GetPanel();
            EXPECT_LE(panel->GetVirtualSize().x, panel->GetClientSize().x) << width << " px";
            EXPECT_EQ(BeyondTheRightEdge(view->GetItems(), panel), std::vector<std::string>()) << width << " px";
        }
        view->Destroy();
        guitest::WaitFor([&] { return !view; });

        // The page in a centre pane of the same widths.
        auto* page = new ActualValuesMainPanel(document.get(), host, L"panel");
        Place(page->GetWindow());
        for (const int width : {1000, 700, 560}) {
            host->SetSize(wxSize(width, 600));
            host->SendSizeEvent();
            guitest::WaitFor([&] { return host->GetSize().x == width; });
            guitest::Yield();
            EXPECT_EQ(BeyondTheRightEdge(page->GetItems(), page->GetWindow()), std::vector<std::string>())
                << width << " px";
        }
        page->Destroy();
        guitest::Yield();
    }
}

// A centre pane as wide as the page says its content needs (the side panes
// give way down to that) shows every column whole: the page's margins give
// way, and no sideways bar is needed.
TEST_F(SimulatorViews, ThePagesShowTheirColumnsWholeAtTheWidthTheyAskFor) {
    const struct {
        const char* name;
        std::function<MainPanelWithControlItems*()> make;
    } pages[] = {
        {"actual values", [this] { return new ActualValuesMainPanel(document.get(), host, L"panel"); }},
        {"control", [this] { return new ControlMainPanel(document.get(), host, L"panel"); }},
    };
    for (const auto& p : pages) {
        SCOPED_TRACE(p.name);
        MainPanelWithControlItems* page = p.make();
        Place(page->GetWindow());
        page->GetWindow()->Show();
        page->Show();
        guitest::Yield();
        const int width = page->GetContentWidth();
        ASSERT_GT(width, 0);
        host->SetClientSize(wxSize(width, 600));
        host->SendSizeEvent();
        wxWindow* centre = page->GetWindow();
        ASSERT_TRUE(guitest::WaitFor([&] { return centre->GetSize().x == width; }));
        guitest::Yield();
        EXPECT_LE(centre->GetSizer()->GetMinSize().x, centre->GetClientSize().x);
        EXPECT_TRUE(guitest::WaitFor([&] { return BeyondTheRightEdge(page->GetItems(), centre).empty(); }))
            << ::testing::PrintToString(BeyondTheRightEdge(page->GetItems(), centre));
        page->Destroy();
        guitest::Yield();
    }
}
