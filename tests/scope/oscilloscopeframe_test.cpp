// The oscilloscope frame of a document as the program opens it: from the
// main window's command on the simulated drive, once and again and again,
// and on a drive and a recording file whose change marks it leaves alone.

#include "scope/oscilloscopeframe.h"

#include "controls/registercontrolitems.h"
#include "core/scopedata.h"
#include "documents/commandids.h"
#include "documents/inverterparameterobjectvector.h"
#include "documents/kestrodocumentkinds.h"
#include "documents/kestropeerfixture.h"
#include "gui/docframe.h"
#include "files/filedialogs.h"
#include "gui/docmanager.h"
#include "gui/mousetest.h"
#include "gui/modaldialogstacking.h"
#include "gui/themestyle.h"
#include "scope/oscilloscopecontrolpanelonline.h"
#include "scope/oscilloscopediagrampanel.h"
#include "scope/registerscope.h"
#include "scope/scopeids.h"
#include "shell/doctemplates.h"
#include "shell/inverterview.h"
#include "shell/inverterviewmain.h"
#include "shell/mainframe.h"
#include "shell/makerregistry.h"
#include "shell/programfolders.h"
#include "support/heapusage.h"
#include "support/programprocess.h"

#include <gtest/gtest.h>
#include <wx/scrolwin.h>
#include <wx/statbox.h>
#include <wx/filefn.h>
#include <wx/filehistory.h>
#include <wx/filename.h>
#include <wx/utils.h>
#include <wx/config.h>
#include <wx/filedlg.h>
#include <wx/modalhook.h>
#include <wx/toplevel.h>
#include <wx/weakref.h>

#include <memory>
#include <sstream>

namespace {

using doctest::KestroFrameTest;
using doctest::KestroPeerTest;
using State = mvx::ScopeData::AcquisitionState;

const wxString kDemoFile = KESTRO_BIN_DIR "/resources/@SIMULATOR@demo.kst";
const wxString kShippedRecording = KESTRO_BIN_DIR "/resources/simulated-drive.kstscope";
const wxString kScopeViewName = InverterView::GetViewNameOf(InverterView::FrameOscilloscope);

// The most a frame may leave behind over 50 openings and closings.
constexpr long kGrowthPer50Cycles = 1 << 20;

std::string Listed(const testenv::HeapGrowth& growth) {
    std::ostringstream text;
    for (long g : growth.perCycle)
        text << g << " ";
    return text.str();
}

// The frame of the document's oscilloscope view, as the main window opened it.
wxTopLevelWindow* ScopeFrameOf(InverterDocument* document) {
    wxView* view = document->FindView(kScopeViewName);
    return view ? dynamic_cast<wxTopLevelWindow*>(view->GetFrame()) : nullptr;
}

// The main window on the simulated drive, with the theme style the
// program's start installs.
class ScopeFrameBesideMainWindow : public doctest::KestroTest {
protected:
    void SetUp() override {
        KestroTest::SetUp();
        UseShippedResources();
        SetProgramDirOverride(KESTRO_BIN_DIR);
        RegisterScope();
        // The main window's cockpit page needs the program's item kinds.
        RegisterControlItems();
        mvx::SwitchOffThemeFades();
        manager = std::make_unique<mvx::DocManager>();
        new KestroDocTemplate(manager.get(), "kst files", "*.kst", "", "kst", "Inverter", "Inverter View",
                              KestroDeviceDocumentClass(), wxCLASSINFO(InverterViewMain));
        document = dynamic_cast<InverterDocument*>(manager->CreateDocument(kDemoFile, wxDOC_SILENT));
        ASSERT_NE(document, nullptr);
        ASSERT_EQ(mvx::DocFrame::GetFrameList().size(), 1u);
        main = dynamic_cast<MainFrame*>(mvx::DocFrame::GetFrameList()[0]);
        ASSERT_NE(main, nullptr);
        ASSERT_TRUE(guitest::WaitFor(
            [&] { return document->IsConnectionOpen() && document->GetState() == InverterDocument::StateReady; },
            20000))
            << "the simulated drive did not connect";
        ASSERT_TRUE(guitest::WaitFor([&] { return main->IsActive(); }, 10000)) << "the main window stayed behind";
    }
    void TearDown() override {
        for (mvx::DocFrame* frame : mvx::DocFrame::GetFrameList()) {
            frame->DetachDocManager();
            frame->Destroy();
        }
        guitest::WaitFor([] { return mvx::DocFrame::GetFrameList().empty(); });
        if (wxDocument* open = manager->GetCurrentDocument()) {
            open->Modify(false);
            manager->CloseDocument(open, true);
        }
        manager.reset();
        MakerRegistry::RegisterToolFrame(InverterView::FrameOscilloscope, nullptr);
        SetProgramDirOverride(wxString());
        KestroTest::TearDown();
    }

    // The main window's command opens the frame; looked at until its
    // diagram has drawn what there is and its refresh rests, it is closed,
    // and the main window is the active window again.
    void OpenAndClose() {
        wxCommandEvent command(wxEVT_MENU, ID_SHOW_OSCILLOSCOPE);
        main->ProcessWindowEvent(command);
        wxWeakRef<wxTopLevelWindow> frame(ScopeFrameOf(document));
        ASSERT_TRUE(frame) << "no frame";
        OscilloscopeDiagramPanel* diagram = static_cast<OscilloscopeFrame*>(frame.get())->GetDiagram();
        ASSERT_NE(diagram, nullptr);
        auto refreshes = std::make_shared<int>(0);
        diagram->Bind(wxEVT_TIMER, [refreshes](wxTimerEvent& event) {
            ++*refreshes;
            event.Skip();
        });
        ASSERT_TRUE(guitest::WaitFor(
            [&] { return frame && frame->IsActive() && *refreshes >= 1 && !diagram->IsRefreshTimerRunning(); }, 10000))
            << (!frame                             ? "the frame went"
                : *refreshes < 1                   ? "the diagram did not refresh"
                : diagram->IsRefreshTimerRunning() ? "the diagram's refresh did not rest"
                                                   : "the frame stayed behind");
        frame->Close();
        ASSERT_TRUE(guitest::WaitFor([&] { return !frame && main->IsActive(); }, 10000))
            << (frame ? "the frame stayed" : "the main window stayed behind");
    }

    // The frame as the main window's command opens it the first time, shown
    // with its diagram laid out; null when it did not come.
    OscilloscopeFrame* OpenWithoutStoredSize() {
        wxConfigBase::Get()->DeleteGroup("/LastRun");
        wxCommandEvent command(wxEVT_MENU, ID_SHOW_OSCILLOSCOPE);
        main->ProcessWindowEvent(command);
        auto* frame = dynamic_cast<OscilloscopeFrame*>(ScopeFrameOf(document));
        if (!frame ||
            !guitest::WaitFor([&] { return frame->IsShownOnScreen() && frame->GetDiagram()->GetSize().x > 0; }))
            return nullptr;
        return frame;
    }

    std::unique_ptr<mvx::DocManager> manager;
    InverterDocument* document = nullptr;
    MainFrame* main = nullptr;
};

// The document keeps its model, sized for the longest recording, as long as
// it lives; a model that records nothing holds no memory for samples.
TEST_F(ScopeFrameBesideMainWindow, TheFirstOpeningTakesNoMemoryForARecordingNotMade) {
    const size_t before = testenv::HeapInUse();
    OpenAndClose();
    const long growth = long(testenv::HeapInUse()) - long(before);
    // The toolkit's caches for the first frame of its kind; the model's
    // buffers alone would be 44 MB.
    EXPECT_LT(growth, 4L << 20);
    mvx::ScopeData* model = document->GetScopeModel(scopeid::kModelRows, scopeid::kModelChannels);
    ASSERT_NE(model, nullptr);
    EXPECT_EQ(model->GetMaxSampleCount(), scopeid::kModelRows);
    const mv::ScopeRawData& raw = *model->GetRawData();
    EXPECT_LT(raw.GetInputQueue().GetResidentBytes() + raw.GetRecordBuffer().GetResidentBytes() +
                  model->GetCacheResidentBytes(),
              size_t(256) << 10);
}

// Opened without a size of the user's, the frame gives its diagram at least
// the control panel's width.
TEST_F(ScopeFrameBesideMainWindow, TheDiagramIsAtLeastAsWideAsTheControlPanel) {
    OscilloscopeFrame* frame = OpenWithoutStoredSize();
    ASSERT_NE(frame, nullptr);
    EXPECT_GE(frame->GetDiagram()->GetSize().x, frame->GetControlPanel()->GetSize().x)
        << "frame " << frame->GetSize().x << " px wide";
}

// On a screen lower than the control panel's rows the frame fits the
// screen: the panel scrolls down beside a diagram that stays whole.
TEST_F(ScopeFrameBesideMainWindow, OnALowScreenThePanelScrollsAndTheDiagramStaysWhole) {
    OscilloscopeFrame* frame = OpenWithoutStoredSize();
    ASSERT_NE(frame, nullptr);
    const int panelHeight = frame->GetControlPanel()->GetBestSize().y;
    const int low = panelHeight / 2 + (frame->GetSize().y - frame->GetClientSize().y);
    frame->SetSize(frame->GetSize().x, low);
    ASSERT_TRUE(guitest::WaitFor([&] { return frame->GetSize().y <= low; }, 5000))
        << "the frame kept " << frame->GetSize().y << " px for a screen of " << low;
    guitest::Yield();
    const wxRect diagram = frame->GetDiagram()->GetRect();
    EXPECT_LE(diagram.GetBottom(), frame->GetClientSize().y) << "the diagram runs out of the frame";
    auto* pane = dynamic_cast<wxScrolledWindow*>(frame->GetControlPanel()->GetParent());
    ASSERT_NE(pane, nullptr) << "the control panel does not scroll";
    EXPECT_GT(pane->GetVirtualSize().y, pane->GetClientSize().y);
    // The wheel over the panel's boxes scrolls the pane down.
    wxWindow* over = nullptr;
    for (wxWindow* child : frame->GetControlPanel()->GetChildren())
        if (dynamic_cast<wxStaticBox*>(child))
            over = child;
    ASSERT_NE(over, nullptr);
    mousetest::WheelDown(over);
    int x = 0;
    int y = 0;
    pane->GetViewStart(&x, &y);
    EXPECT_EQ(y, 3) << "the wheel over the panel did not scroll it";
}

TEST_F(ScopeFrameBesideMainWindow, OpenedAndClosedAgainAndAgainItKeepsNothing) {
    OpenAndClose();
    constexpr int kCycles = 12;
    const testenv::HeapGrowth growth = testenv::MeasureHeapGrowth(kCycles, [this] {
        OpenAndClose();
        return !HasFatalFailure();
    });
    ASSERT_EQ(growth.perCycle.size(), size_t(kCycles));
    EXPECT_LT(growth.Median(), 2048) << "bytes per cycle: " << Listed(growth);
    EXPECT_LT(growth.Total(), kGrowthPer50Cycles * kCycles / 50) << "bytes per cycle: " << Listed(growth);
}

// The modal dialogs the code runs, left to run.
class RunningDialogs : public wxModalDialogHook {
public:
    RunningDialogs() { Register(); }
    ~RunningDialogs() override { Unregister(); }
    std::vector<wxWeakRef<wxDialog>> dialogs;

protected:
    int Enter(wxDialog* dialog) override {
        dialogs.emplace_back(dialog);
        return wxID_NONE;
    }
    void Exit(wxDialog*) override {}
};

// The frame's "Select scope data file" dialog disables the main window, but
// a click on the main window while it is up brings the main window to the
// front: the dialog comes back in front of it, where the next click goes.
TEST_F(ScopeFrameBesideMainWindow, ItsFileDialogStaysInFrontOfTheMainWindow) {
    mvx::KeepModalDialogsInFront();
    programtest::XDisplay x;
    programtest::Window mainWindow = 0;
    ASSERT_TRUE(guitest::WaitFor([&] { return main->IsActive() && (mainWindow = x.ActiveWindow()) != 0; }, 10000));
    wxCommandEvent command(wxEVT_MENU, ID_SHOW_OSCILLOSCOPE);
    main->ProcessWindowEvent(command);
    wxWeakRef<wxTopLevelWindow> frame(ScopeFrameOf(document));
    ASSERT_TRUE(frame) << "no frame";
    ASSERT_TRUE(guitest::WaitFor([&] { return frame->IsActive(); }, 10000)) << "the frame stayed behind";

    auto activations = std::make_shared<int>(0);
    main->Bind(wxEVT_ACTIVATE, [activations](wxActivateEvent& event) {
        *activations += event.GetActive() ? 1 : 0;
        event.Skip();
    });
    RunningDialogs running;
    bool looked = false;
    frame->GetEventHandler()->QueueEvent(new wxCommandEvent(wxEVT_MENU, ID_SAVE_SCOPE_DATA));
    // Runs inside the dialog's loop.
    frame->CallAfter([&] {
        looked = true;
        wxWeakRef<wxDialog> dialog = running.dialogs.empty() ? nullptr : running.dialogs[0].get();
        EXPECT_TRUE(dynamic_cast<wxFileDialog*>(dialog.get())) << "no file dialog";
        if (!dialog)
            return;
        programtest::Window dialogWindow = 0;
        EXPECT_TRUE(guitest::WaitFor(
            [&] {
                dialogWindow = x.ActiveWindow();
                return dialog && dialog->IsShown() && dialogWindow != 0 && dialogWindow != mainWindow &&
                       x.IsAbove(dialogWindow, mainWindow);
            },
            10000))
            << "the dialog did not come up in front";
        const int before = *activations;
        x.Activate(mainWindow);
        EXPECT_TRUE(guitest::WaitFor([&] { return *activations > before; }, 10000))
            << "the main window did not come to the front";
        EXPECT_TRUE(guitest::WaitFor(
            [&] { return dialog && x.IsAbove(dialogWindow, mainWindow) && x.ActiveWindow() == dialogWindow; }, 5000))
            << "the main window stays in front of the dialog";
        if (dialog)
            dialog->EndModal(wxID_CANCEL);
    });
    ASSERT_TRUE(guitest::WaitFor([&] { return looked && !running.dialogs.empty() && !running.dialogs[0]; }, 60000))
        << (looked ? "the dialog stayed" : "no dialog ran");
    frame->Close();
    ASSERT_TRUE(guitest::WaitFor([&] { return !frame; }, 10000)) << "the frame stayed";
}

// Change marks stand for values not saved or not written to the drive:
// the oscilloscope adds none, whether it only shows or also records.
// Names typed without extension: the recording and the document are saved
// as files of their kinds, which their open dialogs list; the save starts
// in the user's home folder.
TEST_F(ScopeFrameBesideMainWindow, SavesOfNamesWithoutExtensionGetTheKindsExtension) {
    const wxString home = wxGetHomeDir();
    std::vector<mvx::FileDialogRequest> asked;
    wxString answer;
    // The dialog again after the test, however it ends.
    struct Restore {
        ~Restore() { mvx::SetFileDialogAnswer({}); }
    } restore;
    mvx::SetFileDialogAnswer([&](const mvx::FileDialogRequest& request) {
        asked.push_back(request);
        return answer;
    });
    wxCommandEvent command(wxEVT_MENU, ID_SHOW_OSCILLOSCOPE);
    main->ProcessWindowEvent(command);
    wxWeakRef<wxTopLevelWindow> frame(ScopeFrameOf(document));
    ASSERT_TRUE(frame) << "no frame";
    answer = home + "/rec2";
    wxCommandEvent save(wxEVT_MENU, ID_SAVE_SCOPE_DATA);
    frame->ProcessWindowEvent(save);
    ASSERT_EQ(asked.size(), 1u);
    EXPECT_TRUE(wxFileExists(home + "/rec2.kstscope"));
    EXPECT_FALSE(wxFileExists(home + "/rec2"));
    frame->Close();
    ASSERT_TRUE(guitest::WaitFor([&] { return !frame; }, 10000)) << "the frame stayed";

    // No folder chosen yet and no file opened before (the toolkit takes the
    // folder of the last one): the home.
    while (manager->GetHistoryFilesCount() > 0)
        manager->GetFileHistory()->RemoveFileFromHistory(0);
    manager->SetLastDirectory(wxString());
    answer = home + "/simsave1";
    EXPECT_TRUE(document->SaveAs());
    ASSERT_EQ(asked.size(), 2u);
    EXPECT_EQ(asked[1].folder, home);
    EXPECT_EQ(asked[1].wildcard, "kst files (*.kst)|*.kst");
    EXPECT_TRUE(wxFileExists(home + "/simsave1.kst"));
    EXPECT_FALSE(wxFileExists(home + "/simsave1"));
    EXPECT_EQ(document->GetTitle(), "simsave1.kst");
    EXPECT_EQ(document->GetFilename(), home + "/simsave1.kst");
    // The next one starts where this one saved.
    const wxString other = home + "/other";
    ASSERT_TRUE(wxFileName::Mkdir(other));
    answer = other + "/simsave2.kst";
    EXPECT_TRUE(document->SaveAs());
    answer.clear();
    EXPECT_FALSE(document->SaveAs());
    ASSERT_EQ(asked.size(), 4u);
    EXPECT_EQ(asked[3].folder, other);
    EXPECT_EQ(asked[3].fileName, "simsave2.kst");
    EXPECT_TRUE(wxFileExists(other + "/simsave2.kst"));
}

class ScopeFrameOnADrive : public KestroPeerTest {
protected:
    void SetUp() override {
        KestroPeerTest::SetUp();
        if (IsSkipped())
            return;
        RegisterScope();
        OpenDocument();
        ASSERT_TRUE(WaitUntilRead());
        // As after a save: nothing left to save or to write.
        document->Modify(false);
        document->GetParameterVector()->MarkClean(nullptr);
    }
    void TearDown() override {
        MakerRegistry::RegisterToolFrame(InverterView::FrameOscilloscope, nullptr);
        KestroPeerTest::TearDown();
    }
};

TEST_F(ScopeFrameOnADrive, OpeningRecordingAndClosingLeaveTheChangeMarksAlone) {
    InverterView* view = InverterView::Create(document.get(), InverterView::FrameOscilloscope);
    auto* frame = dynamic_cast<OscilloscopeFrameOnline*>(view->GetFrame());
    ASSERT_NE(frame, nullptr);
    auto* panel = dynamic_cast<OscilloscopeControlPanelOnline*>(frame->GetControlPanel());
    ASSERT_NE(panel, nullptr);
    ASSERT_TRUE(guitest::WaitFor([&] { return panel->GetButtonCommand() == InverterDocument::ScopeStart; }, 5000))
        << "the panel never showed the idle state";
    EXPECT_FALSE(document->IsModified()) << "opened";
    EXPECT_FALSE(document->HasModifiedValues()) << "opened";

    mvx::ScopeData* model = frame->GetScopeData();
    panel->PressStart();
    ASSERT_TRUE(guitest::WaitFor([&] { return model->GetState() == State::Running; }, 20000)) << "no start";
    ASSERT_TRUE(guitest::WaitFor(
        [&] {
            model->Update();
            return model->GetSampleCount() >= 5;
        },
        20000));
    ASSERT_TRUE(guitest::WaitFor([&] { return panel->GetButtonCommand() == InverterDocument::ScopeStop; }, 5000))
        << "the panel never offered the stop";
    panel->PressStart();
    ASSERT_TRUE(guitest::WaitFor([&] { return model->GetState() == State::Stopped; }, 20000)) << "no stop";
    EXPECT_FALSE(document->IsModified()) << "recorded";
    EXPECT_FALSE(document->HasModifiedValues()) << "recorded";

    if (view->Close(true))
        delete view;
    guitest::Yield();
    EXPECT_FALSE(document->IsModified()) << "closed";
    EXPECT_FALSE(document->HasModifiedValues()) << "closed";
}

class ScopeFrameOnARecordingFile : public KestroFrameTest {
protected:
    void SetUp() override {
        KestroFrameTest::SetUp();
        RegisterScope();
    }
    void TearDown() override {
        MakerRegistry::RegisterToolFrame(InverterView::FrameOscilloscope, nullptr);
        KestroFrameTest::TearDown();
    }
};

TEST_F(ScopeFrameOnARecordingFile, OpeningAndClosingLeaveTheDocumentUnmodified) {
    KestroOscilloscopeDocument* recording = NewDocument<KestroOscilloscopeDocument>();
    ASSERT_TRUE(recording->OnOpenDocument(kShippedRecording));
    ASSERT_FALSE(recording->IsModified());
    InverterView* view = InverterView::Create(recording, InverterView::FrameOscilloscope);
    auto* frame = dynamic_cast<OscilloscopeFrameOffline*>(view->GetFrame());
    ASSERT_NE(frame, nullptr);
    ASSERT_NE(frame->GetDiagram(), nullptr);
    guitest::Yield();
    EXPECT_FALSE(recording->IsModified()) << "opened";
    if (view->Close(true))
        delete view;
    guitest::Yield();
    EXPECT_FALSE(recording->IsModified()) << "closed";
    EXPECT_FALSE(recording->HasModifiedValues());
}

}  // namespace
