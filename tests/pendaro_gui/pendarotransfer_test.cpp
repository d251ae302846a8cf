// The second family's transfers through the data-transfer dialog against
// the stand-in library: the parameter values, the whole parameter list and
// the restoring of the default parameter set, as the stand-in sees them
// and as the document holds them afterwards; aborted and failing runs.
#include "comm/pendaronativeid.h"
#include "controls/registercontrolitems.h"
#include "dialogs/writeparameters.h"
#include "documents/documentdialogs.h"
#include "documents/kestrofileformats.h"
#include "documents/inverterparameterobjectvector.h"
#include "documents/propertynames.h"
#include "documents/shellservices.h"
#include "documents/writeparametersdialog.h"
#include "files/encodedfile.h"
#include "gui/consolelog.h"
#include "gui/docmanager.h"
#include "pendaro/pendarodevicedocument.h"
#include "pendaro/pendarodocument.h"
#include "pendaro/pendaroregistration.h"
#include "pendaro/pendaroreaddialog.h"
#include "pendaro/pendaroreplyevents.h"
#include "pendaro/pendarotransferdialogs.h"
#include "pendaro/pendarowritedialog.h"
#include "support/testenv.h"
#include "pendaroguifixture.h"
#include "shell/mainframe.h"
#include "shell/makerregistry.h"
#include "support/eventcounter.h"
#include "support/guitest.h"

#include <gtest/gtest.h>
#include <wx/dialog.h>
#include <wx/modalhook.h>
#include <wx/timer.h>

#include <algorithm>
#include <fstream>
#include <functional>
#include <memory>
#include <sstream>

namespace {

using pendarogui::PendaroTest;

constexpr int kWaitMs = 20000;

// Counts the end markers the document is handed.
class EndMarkers : public guitest::EventCounter {
public:
    // Only value events carrying the end marker id are counted, and the cast relies on the filter
    // seeing just that event type. Counting starts with construction, so a test creates it after
    // Ready() and before the read it wants to observe.
    EndMarkers()
        : EventCounter(EVT_PENDARO_VALUE, [](wxEvent& event) {
              return static_cast<PendaroValueWxEvent&>(event).GetId32() == SPF::Id::kEndMarker;
          }) {}
};

// Runs `step` inside the modal loop of the next dialog that opens.
class DuringModal {
public:
    // The dialog functions block until their dialog closes, so the step cannot simply follow the
    // call. A timer keeps firing in the dialog's own event loop and looks for a modal dialog every
    // 20 ms. Create the object before the call and keep it alive until the call returns, as the
    // handler holds `this`.
    explicit DuringModal(std::function<void(wxDialog&)> step) : m_step(std::move(step)) {
        m_timer.Bind(wxEVT_TIMER, [this](wxTimerEvent&) {
            for (wxWindow* w : wxTopLevelWindows)
                if (auto* d = dynamic_cast<wxDialog*>(w); d && d->IsModal() && !m_done) {
                    // Marked done and stopped before the step runs, because the step may process
                    // events or close the dialog and must not be entered a second time. The return
                    // afterwards leaves a window list that the step may have changed.
                    m_done = true;
                    m_timer.Stop();
                    m_step(*d);
                    return;
                }
        });
        m_timer.Start(20);
    }
    bool Done() const { return m_done; }

private:
    std::function<void(wxDialog&)> m_step;
    wxTimer m_timer;
    bool m_done = false;
};

// The titles of the modal dialogs shown while it lives.
class ModalTitles : public wxModalDialogHook {
public:
    // The hook sees dialogs only between Register() and Unregister(), so the object's lifetime
    // sets which titles are collected.
    ModalTitles() { Register(); }
    ~ModalTitles() override { Unregister(); }
    std::vector<wxString> titles;

protected:
    int Enter(wxDialog* dialog) override {
        titles.push_back(dialog->GetTitle());
        // wxID_NONE lets the dialog open as usual; any other value would become the result of
        // ShowModal() without the dialog being shown.
        return wxID_NONE;
    }
    void Exit(wxDialog*) override {}
};

void ClickAbort(wxDialog& dialog) {
    // The click is built by hand and handled before ProcessEvent() returns, so no real button has
    // to be found or focused.
    wxCommandEvent click(wxEVT_BUTTON, wxID_ABORT);
    click.SetEventObject(&dialog);
    dialog.GetEventHandler()->ProcessEvent(click);
}

// How the program runs: with its boxes, as a batch job, or quiet (-q).
enum class Mode { Dialog, Batch, Quiet };

// Both flags are set on every call, so a mode replaces the one before it, and Mode::Dialog clears
// both.
void RunIn(Mode mode) {
    KESTROpc::SetBatchMode(mode == Mode::Batch);
    KESTROpc::SetQuietMode(mode == Mode::Quiet);
}

class Transfer : public PendaroTest {
protected:
    void SetUp() override {
        PendaroTest::SetUp();
        // The family's threads and dialogs for connections of their own.
        RegisterSecondFamily();
        m_log = m_control + ".log";
    }
    void TearDown() override {
        // The documents and their connections go before the base fixture is taken down. The run
        // mode belongs to the whole process and is put back so that the next test starts with
        // boxes.
        documents.clear();
        RunIn(Mode::Dialog);
        PendaroTest::TearDown();
    }
    // Opens the port and runs the initial read as the main window would.
    PendaroDeviceDocument& Ready(const wxString& port) {
        // The vector owns the document through a pointer, so the returned reference survives
        // further calls of Ready() and ends with documents.clear(). The checks in here are EXPECT
        // ones because a fatal assertion cannot be used in a function that returns a value.
        documents.push_back(std::make_unique<PendaroDeviceDocument>());
        PendaroDeviceDocument& d = *documents.back();
        EXPECT_TRUE(d.OnOpenDocument(port));
        // Opening only starts the connection. The drive is identified later, which moves the state
        // to StateReading; only then may the read dialog run, and the end marker it produces makes
        // the document ready.
        EXPECT_TRUE(guitest::WaitFor([&] { return d.GetState() == InverterDocument::StateReading; }, kWaitMs))
            << "not identified, state " << d.GetState();
        EXPECT_EQ(RunPendaroReadDialog(nullptr, &d), wxID_OK);
        EXPECT_TRUE(guitest::WaitFor([&] { return d.GetState() == InverterDocument::StateReady; }, kWaitMs))
            << "the end marker did not make it ready";
        return d;
    }
    // The stand-in's log of calls from now on, with the faults given.
    void Watch(const std::string& faults) {
        // The temporary stream empties the file and closes it at once, before the library is told
        // to log there. The calls seen later therefore all come after this point.
        std::ofstream(m_log, std::ios::trunc);
        SetFaults("log=" + m_log + " " + faults);
    }
    std::string Calls() const {
        std::ifstream in(m_log);
        std::stringstream text;
        text << in.rdbuf();
        return text.str();
    }
    static size_t CountOf(const std::string& text, const std::string& word) {
        // Counts matches that do not overlap, and as plain substrings:
        // "ReadSingleParameterFromDrive 1" would also match a drive number 12. The word must not
        // be empty, or the search would never advance.
        size_t n = 0;
        for (size_t at = text.find(word); at != std::string::npos; at = text.find(word, at + word.size()))
            ++n;
        return n;
    }
    // -9999 stands for a value the document does not have, so a missing value cannot pass for an
    // expected one.
    static double Value(InverterDocument& d, uint32_t id) { return d.GetParameterDouble(id, prop::kValue, -9999); }
    // The document has its own thread and link back.
    static bool LinkBack(InverterDocument& d) {
        // A running thread alone is not enough, as its connection may still be opening; both have
        // to hold at the same moment.
        return guitest::WaitFor([&] { return d.IsCommunicationActive() && d.IsConnectionOpen(); }, kWaitMs);
    }
    std::vector<wxString> ErrorLines() const {
        // The console's lines are not cleared here, so callers note the count before a run and
        // compare with it afterwards.
        std::vector<wxString> lines;
        for (const wxString& line : ConsoleLog::GetLines())
            if (line.StartsWith(ConsoleLog::GetErrorPrefix()))
                lines.push_back(line);
        return lines;
    }

    std::vector<std::unique_ptr<PendaroDeviceDocument>> documents;
    std::string m_log;
};

TEST_F(Transfer, TheParameterListSetsTheAccessOfEveryParameter) {
    PendaroDeviceDocument& d = Ready("serial.drivesupport:COM41[1]");
    // Not what the list makes of it: the list has to set it.
    d.GetParameterVector()->SetProperty(0x20004, prop::kPwlRd, mv::Value(int32_t{9}));
    // Started after the initial read, so the one list request counted below is the dialog's own.
    Watch("");
    ModalTitles shown;
    EXPECT_EQ(RunReadParameterListDialogOnDrive(nullptr, &d), wxID_OK);
    EXPECT_EQ(shown.titles, std::vector<wxString>{L"Data Transfer"});
    EXPECT_EQ(CountOf(Calls(), "ReadParameterListFromDrive 1"), 1u) << Calls();
    // The list reaches the document through events that may still be queued when the dialog
    // returns, hence the wait for the planted 9 to go away.
    EXPECT_TRUE(guitest::WaitFor([&] { return d.GetParameterDouble(0x20004, prop::kPwlRd, -1) != 9; }, kWaitMs));
    const double level = d.GetParameterDouble(0x20004, prop::kPwlRd, -1);
    EXPECT_TRUE(level == 2 || level == 3) << level;
    EXPECT_TRUE(LinkBack(d)) << "the thread went back to the document";
    EXPECT_TRUE(Boxes().empty());
}

TEST_F(Transfer, TheResetRestoresTheDriveAndTheReadShowsIt) {
    const wxString port = "serial.drivesupport:COM42[1]";
    PendaroDeviceDocument& d = Ready(port);
    ASSERT_EQ(d.SetParameterProperty(0x20004, prop::kValue, mv::Value(4.7), true, nullptr, 0), 0);
    // The value counts as modified until the drive has taken it. Without this wait the reset could
    // run first, and there would be nothing to restore.
    ASSERT_TRUE(guitest::WaitFor([&] { return !d.IsPropertyModified(0x20004, prop::kValue); }, kWaitMs));
    Watch("");
    EXPECT_EQ(RunResetParameterSetDialogOnDrive(nullptr, &d), wxID_OK);
    const std::string calls = Calls();
    EXPECT_EQ(CountOf(calls, "RestoreDefaultParamSet 1"), 1u) << calls;
    EXPECT_GE(CountOf(calls, "InitializeDriveSupport"), 1u) << "the dialog's own connection: " << calls;
    EXPECT_TRUE(Boxes().empty());
    ASSERT_TRUE(LinkBack(d)) << "the document connects again";
    // Created only now, so that the count covers the read that follows and not the initial one
    // from Ready().
    EndMarkers markers;
    // The document is read again after the reset, so the comparison below is with what the drive
    // now holds.
    EXPECT_EQ(RunPendaroReadDialog(nullptr, &d), wxID_OK);
    EXPECT_TRUE(guitest::WaitFor([&] { return markers.count == 1; }, kWaitMs));
    EXPECT_NE(Value(d, 0x20004), 4.7) << "the drive's default came back";
}

TEST_F(Transfer, AnAbortedListReadStillHandsTheListOver) {
    PendaroDeviceDocument& d = Ready("serial.drivesupport:COM43[1]");
    d.GetParameterVector()->SetProperty(0x20004, prop::kPwlRd, mv::Value(int32_t{9}));
    // Slow enough that Abort comes while the list is being read.
    Watch("pace=10");
    DuringModal abort(&ClickAbort);
    EXPECT_EQ(RunReadParameterListDialogOnDrive(nullptr, &d), wxID_CANCEL);
    // Shows that the abort really was clicked inside the dialog and that the result does not come
    // from some other way of ending.
    EXPECT_TRUE(abort.Done());
    EXPECT_TRUE(guitest::WaitFor([&] { return d.GetParameterDouble(0x20004, prop::kPwlRd, -1) != 9; }, kWaitMs))
        << "the list that came is the document's";
    EXPECT_TRUE(Boxes().empty());
    EXPECT_TRUE(LinkBack(d));
}

TEST_F(Transfer, FailingRequestsEndWithTheirText) {
    struct Case {
        const char* name;
        const char* faults;
        std::function<int32_t(InverterDocument*)> run;
        const wchar_t* text;
        Mode mode;
    };
    // The three lambdas give the dialogs one signature, so that a single loop can run them all.
    const auto reset = [](InverterDocument* d) { return RunResetParameterSetDialogOnDrive(nullptr, d); };
    const auto list = [](InverterDocument* d) { return RunReadParameterListDialogOnDrive(nullptr, d); };
    const auto values = [](InverterDocument* d) { return RunPendaroReadDialog(nullptr, d); };
    const Case cases[] = {
        {"reset refused", "refuse-restore", reset, L"Reset parameter set failed!\n", Mode::Dialog},
        {"reset refused, batch", "refuse-restore", reset, L"Reset parameter set failed!\n", Mode::Batch},
        {"reset refused, quiet", "refuse-restore", reset, L"Reset parameter set failed!\n", Mode::Quiet},
        {"list on a broken line", "link", list, L"Reading parameter list failed!\n", Mode::Dialog},
        {"list on a broken line, quiet", "link", list, L"Reading parameter list failed!\n", Mode::Quiet},
        {"values on a broken line", "link", values, L"Reading parameter failed!\n", Mode::Dialog},
        {"values on a broken line, batch", "link", values, L"Reading parameter failed!\n", Mode::Batch},
        {"values on a broken line, quiet", "link", values, L"Reading parameter failed!\n", Mode::Quiet},
    };
    // Each case has a port of its own, COM60 to COM67 for the eight cases, so none starts on a
    // connection left by the one before.
    int port = 60;
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        PendaroDeviceDocument& d = Ready(wxString::Format("serial.drivesupport:COM%d[1]", port++));
        Boxes().clear();
        const size_t errorsBefore = ErrorLines().size();
        // The mode changes only after Ready(), so the initial read runs the same way in each case
        // and only the failing request sees batch or quiet mode.
        RunIn(c.mode);
        Watch(c.faults);
        EndMarkers markers;
        EXPECT_EQ(c.run(&d), wxID_CANCEL);
        RunIn(Mode::Dialog);
        // Lets queued events arrive first; an end marker still on its way would otherwise be
        // missed by the check for zero.
        guitest::Yield();
        EXPECT_EQ(markers.count, 0) << "a failed read is no finished one";
        if (c.mode != Mode::Dialog) {
            EXPECT_TRUE(Boxes().empty()) << "no box holds up a batch or quiet run";
            const std::vector<wxString> errors = ErrorLines();
            // Fatal, because errors.back() below needs at least one line. One more than before
            // means that the failure was reported once.
            ASSERT_EQ(errors.size(), errorsBefore + 1);
            EXPECT_TRUE(errors.back().Contains(c.text)) << errors.back();
        } else {
            ASSERT_EQ(Boxes().size(), 1u);
            EXPECT_TRUE(Boxes()[0].message.StartsWith(c.text)) << Boxes()[0].message;
            EXPECT_GT(Boxes()[0].message.length(), wxString(c.text).length()) << "the reason follows";
        }
        // The fault is taken away before the document closes, so closing and the next case start
        // with a working line.
        SetFaults("");
        documents.clear();
    }
}

TEST_F(Transfer, TheValuesAreReadThroughTheDataTransferDialog) {
    // The number in brackets is the drive's address, and it comes back in the log: the call looked
    // for below is "ReadSingleParameterFromDrive 2".
    PendaroDeviceDocument& d = Ready("serial.drivesupport:COM49[2]");
    d.GetParameterVector()->SetProperty(0x2006D, prop::kValue, mv::Value(1.0));
    Watch("");
    ModalTitles shown;
    EndMarkers markers;
    EXPECT_EQ(RunPendaroReadDialog(nullptr, &d), wxID_OK);
    EXPECT_EQ(shown.titles, std::vector<wxString>{L"Data Transfer"});
    EXPECT_TRUE(guitest::WaitFor([&] { return markers.count == 1; }, kWaitMs));
    EXPECT_DOUBLE_EQ(Value(d, 0x2006D), 50) << "read again";
    EXPECT_GE(CountOf(Calls(), "ReadSingleParameterFromDrive 2"), 1u);
    // The wait above ends at the first marker. Handling the remaining events gives a second one
    // the chance to show up.
    guitest::Yield();
    EXPECT_EQ(markers.count, 1) << "once";
    EXPECT_TRUE(LinkBack(d));
}

// The reads of the values are queued at once, yet the drive sees what one
// read at a time makes it see: a read that fails is asked again at once,
// three more times, before any read after it; then the user decides.
// Abort ends the read there, Ignore reads the rest, each once.
TEST_F(Transfer, AFailingReadIsAskedAgainBeforeTheReadsAfterIt) {
    struct Case {
        const char* name;
        int answer;
        int result;
    };
    int port = 70;
    for (const Case& c : {Case{"abort", wxID_ABORT, wxID_CANCEL}, Case{"ignore", wxID_IGNORE, wxID_OK}}) {
        SCOPED_TRACE(c.name);
        PendaroDeviceDocument& d = Ready(wxString::Format("serial.drivesupport:COM%d[1]", port++));
        // Static, so the lambda can use it without a capture and it still exists while the service
        // stays installed. It is assigned separately because an initialiser would run only on the
        // first pass.
        static int answer;
        answer = c.answer;
        // Starts from a copy of the installed services, so only the message box is replaced. The
        // replacement still records each message, then gives the case's answer in the user's
        // place.
        mvx::GuiServices services = mvx::GetGuiServices();
        services.showMessage = [](const wxString& message, wxWindow*, const wxString&, long) {
            Boxes().push_back({message});
            return answer;
        };
        mvx::InstallGuiServices(services);
        Boxes().clear();
        Watch("busy=5");
        EXPECT_EQ(RunPendaroReadDialog(nullptr, &d), c.result);
        SetFaults("");
        // Ignore ends with the list of what was not read, after the question.
        ASSERT_EQ(Boxes().size(), c.answer == wxID_IGNORE ? 2u : 1u) << "asked once, after the fourth failure";
        if (c.answer == wxID_IGNORE) {
            EXPECT_TRUE(Boxes()[1].message.StartsWith(L"These parameters were not read:")) << Boxes()[1].message;
        }
        // The single reads, by their address.
        std::vector<std::string> reads;
        std::istringstream calls(Calls());
        // Keeps only the single reads of drive 1 and cuts off the first 31 characters, the length
        // of the prefix with its last space, which leaves texts such as "5 0 0".
        for (std::string line; std::getline(calls, line);)
            if (line.rfind("ReadSingleParameterFromDrive 1 ", 0) == 0)
                reads.push_back(line.substr(31));
        const auto busy = std::find(reads.begin(), reads.end(), "5 0 0");
        ASSERT_NE(busy, reads.end());
        // Takes up to four reads from the first failing one on; the minimum keeps the range inside
        // the list when fewer follow. Four equal entries in a row are the first try and its three
        // repeats, with no other read between them.
        const std::vector<std::string> tries(busy, busy + std::min<std::ptrdiff_t>(4, reads.end() - busy));
        EXPECT_EQ(tries, std::vector<std::string>(4, "5 0 0"));
        for (const std::string& read : reads)
            EXPECT_EQ(std::count(reads.begin(), reads.end(), read), read == "5 0 0" ? 4 : 1) << read;
        const std::vector<std::string> after(busy + 4, reads.end());
        // After Abort the fourth try has to be the last read in the log. After Ignore the next one
        // has to be "6 0 0", so nothing is skipped or started over.
        if (c.answer == wxID_ABORT) {
            EXPECT_TRUE(after.empty()) << after.front();
        } else {
            ASSERT_FALSE(after.empty());
            EXPECT_EQ(after.front(), "6 0 0") << "the read goes on after the one ignored";
        }
        EXPECT_TRUE(LinkBack(d));
        documents.clear();
    }
}

TEST(WriteFilter, TheDrivesAccessValuesChooseWhatIsWritten) {
    // Group-2 indexes 4, 14, 15, 50, 51 and 99, one of group 5, and for
    // the second variant hundreds digits 1, 2, 6 and 8.
    const mvx::IdList listA{0x20004, 0x2000E, 0x2000F, 0x20032, 0x20033, 0x20063, 0x50006, 0x20082};
    // The low 16 bits are 100, 200, 600 and 800, then an id of group 5, and 10, whose hundreds
    // digit is 0.
    const mvx::IdList listB{0x20064, 0x200C8, 0x20258, 0x20320, 0x50006, 0x2000A};
    struct Case {
        const char* name;
        bool variantA;
        // The values read from the drive, in the order A, B and, for the second variant, C.
        std::vector<uint32_t> values;
        int32_t level;
        bool passes;
        mvx::IdList kept;
    };
    // At level 3 the values do not matter. Below it they decide: 1234 = 1134 + 100 opens
    // everything, 7 = 7 drops indexes 51 and 99 but keeps 50, and 0 with 1134 leaves 4, 14 and the
    // id of group 5. In the second variant {5, 1, 5} has A equal to C, {5, 5, 6} has A equal to B
    // only, and {5, 4, 6} has neither.
    const Case cases[] = {
        {"A: all open at level 3", true, {0, 1134}, 3, true, listA},
        {"A: A = B + 100 opens all", true, {1234, 1134}, 2, true, listA},
        {"A: A = B keeps up to 50", true, {7, 7}, 2, true, {0x20004, 0x2000E, 0x2000F, 0x20032, 0x50006, 0x20082}},
        {"A: otherwise up to 14", true, {0, 1134}, 2, true, {0x20004, 0x2000E, 0x50006}},
        {"A: one value is too few", true, {0}, 2, false, listA},
        {"B: A = C opens all", false, {5, 1, 5}, 2, true, listB},
        {"B: A = B keeps 1, 2, 8", false, {5, 5, 6}, 2, true, {0x20064, 0x200C8, 0x20320, 0x50006, 0x2000A}},
        {"B: otherwise 1 and 0 only", false, {5, 4, 6}, 2, true, {0x20064, 0x50006, 0x2000A}},
        {"B: two values are too few", false, {5, 5}, 2, false, listB},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        // FilterIds() removes ids from the list it is given, so each case works on a copy.
        mvx::IdList ids = c.variantA ? listA : listB;
        mvx::IdList dropped;
        EXPECT_EQ(PendaroWriteParametersDialog::FilterIds(ids, c.values, c.variantA, !c.variantA, c.level, dropped),
                  c.passes);
        // When the values are too few the call reports failure, and the lists are not compared.
        if (!c.passes)
            continue;
        EXPECT_EQ(ids, c.kept);
        EXPECT_EQ(ids.size() + dropped.size(), (c.variantA ? listA : listB).size()) << "every id kept or dropped";
    }
    // Three values are enough for either variant, so the refusal comes from both variant flags
    // being false.
    mvx::IdList ids{0x20004};
    mvx::IdList dropped;
    EXPECT_FALSE(PendaroWriteParametersDialog::FilterIds(ids, {1, 2, 3}, false, false, 2, dropped))
        << "no known variant";
}

TEST_F(Transfer, AWriteReadsTheAccessValuesBackAndWritesWhatTheyAllow) {
    PendaroDeviceDocument& d = Ready("serial.drivesupport:COM50[1]");
    // Index 4 and 14 may be written below level 3 (the stand-in's drive
    // answers A = 0 and B = 1134), 16 and 52 may not.
    const mvx::IdList ids{0x20004, 0x2000E, 0x20010, 0x20034};
    // A value the drive does not hold yet (its store keeps what an earlier
    // run wrote).
    const double written = Value(d, 0x20004) == 4.2 ? 4.4 : 4.2;
    // This changes only the document's copy; the drive gets the value through the write dialog
    // below.
    d.GetParameterVector()->SetProperty(0x20004, prop::kValue, mv::Value(written));
    struct Case {
        const char* name;
        int32_t level;
        size_t written;
    };
    // At user level indexes 4 and 14 are written, and 16 and 52 are left out. Level 3 opens all
    // four.
    for (const Case& c : {Case{"user level", KESTROpc::AccessUser, 2}, Case{"level 3", KESTROpc::AccessOEM, 4}}) {
        SCOPED_TRACE(c.name);
        KESTROpc::SetAccessLevel(c.level);
        Boxes().clear();
        Watch("");
        EXPECT_EQ(RunPendaroWriteParametersDialog(nullptr, &d, d.GetParameterVector(), ids, c.level, 0, nullptr, 0,
                                                  wxString()),
                  wxID_OK);
        const std::string calls = Calls();
        // The two access values are read at either level, even at level 3, where they do not limit
        // the choice.
        EXPECT_EQ(CountOf(calls, "ReadSingleParameterFromDrive 1"), 2u) << "the two access values: " << calls;
        EXPECT_EQ(CountOf(calls, "WriteSingleParameterToDrive 1"), c.written) << calls;
        if (c.written < ids.size()) {
            ASSERT_EQ(Boxes().size(), 1u) << "the parameters left out are named";
            // A parameter left out has to be named by its caption, so that the user knows what the
            // drive did not get.
            for (uint32_t id : {0x20010u, 0x20034u})
                EXPECT_TRUE(Boxes()[0].message.Contains(d.GetParameterVector()->GetParameterCaption(id)))
                    << Boxes()[0].message;
        } else {
            EXPECT_TRUE(Boxes().empty());
        }
        EXPECT_TRUE(LinkBack(d));
    }
    EndMarkers markers;
    // The document already holds the new value from above, so it has to be read from the drive
    // again before the comparison means anything.
    ASSERT_EQ(RunPendaroReadDialog(nullptr, &d), wxID_OK);
    EXPECT_TRUE(guitest::WaitFor([&] { return markers.count == 1; }, kWaitMs));
    EXPECT_DOUBLE_EQ(Value(d, 0x20004), written) << "the drive holds the written value";
}

TEST_F(Transfer, TheFamilysTransfersStayWhenTheMainFamilysComeAfterIt) {
    // The family registered in SetUp; the main family's dialogs after it.
    TransferDialogs main;
    // Only this one entry is filled in. Registering it must leave the family's other entries as
    // they are, which the three checks below confirm.
    main.writeParameters = &RunWriteParametersDialogOnDrive;
    MakerRegistry::RegisterTransferDialogs(main);
    EXPECT_EQ(GetTransferDialogs().readParameterList, &RunReadParameterListDialogOnDrive);
    EXPECT_EQ(GetTransferDialogs().resetParameterSet, &RunResetParameterSetDialogOnDrive);
    EXPECT_EQ(GetTransferDialogs().downloadSecondFamilyFile, &DownloadPendaroFile);
    PendaroDeviceDocument& d = Ready("serial.drivesupport:COM60[1]");
    KESTROpc::SetAccessLevel(KESTROpc::AccessOEM);
    Watch("");
    // This is the general entry point, not the family's own function, so the write in the log
    // shows that the call was passed on to the family for its document.
    EXPECT_EQ(RunWriteParametersDialog(nullptr, &d, d.GetParameterVector(), {0x20004}, KESTROpc::AccessOEM, 0, nullptr,
                                       0, wxString()),
              wxID_OK);
    EXPECT_EQ(CountOf(Calls(), "WriteSingleParameterToDrive 1"), 1u) << "the family's own write: " << Calls();
    EXPECT_TRUE(LinkBack(d));
    // Registers an empty set at the end, so that the entry added here does not stay for later
    // tests.
    MakerRegistry::RegisterTransferDialogs({});
}

TEST_F(Transfer, AFailedReadBackWritesNothing) {
    int port = 54;
    for (Mode mode : {Mode::Dialog, Mode::Batch, Mode::Quiet}) {
        SCOPED_TRACE(static_cast<int>(mode));
        PendaroDeviceDocument& d = Ready(wxString::Format("serial.drivesupport:COM%d[1]", port++));
        Boxes().clear();
        const size_t errorsBefore = ErrorLines().size();
        RunIn(mode);
        // With the line broken, the access values cannot be read back. Nothing is then known about
        // what may be written, so the run has to end before the first write.
        Watch("link");
        EXPECT_EQ(RunPendaroWriteParametersDialog(nullptr, &d, d.GetParameterVector(), {0x20004}, 2, 0, nullptr, 0,
                                                  wxString()),
                  wxID_CANCEL);
        RunIn(Mode::Dialog);
        // Searched without a drive number, so a write to any address would count.
        EXPECT_EQ(CountOf(Calls(), "WriteSingleParameterToDrive"), 0u);
        const wxString text = L"Writing parameter failed!\n";
        if (mode != Mode::Dialog) {
            EXPECT_TRUE(Boxes().empty());
            const std::vector<wxString> errors = ErrorLines();
            ASSERT_EQ(errors.size(), errorsBefore + 1);
            EXPECT_TRUE(errors.back().Contains(text)) << errors.back();
        } else {
            ASSERT_EQ(Boxes().size(), 1u);
            EXPECT_TRUE(Boxes()[0].message.StartsWith(text)) << Boxes()[0].message;
        }
        SetFaults("");
        documents.clear();
    }
}

TEST_F(Transfer, AFileOfTheFamilyIsDownloadedIntoADriveOnItsPort) {
    const wxString port = "serial.drivesupport:COM53[1]";
    const wxString path = wxString(testenv::MakeTempDir()) + "/drive.kst";
    {
        // The file is made from a live document, and the document is closed again so that the port
        // is free for the download's own connection.
        PendaroDeviceDocument& d = Ready(port);
        ASSERT_TRUE(d.OnSaveDocument(path));
        documents.clear();
    }
    // At this level the access values hold nothing back, so the count of writes below does not
    // depend on them.
    KESTROpc::SetAccessLevel(KESTROpc::AccessOEM);
    Watch("");
    EXPECT_EQ(DownloadPendaroFile(nullptr, nullptr, path, port), wxID_OK);
    const std::string calls = Calls();
    EXPECT_GE(CountOf(calls, "InitializeDriveSupport"), 1u) << "a connection of its own: " << calls;
    EXPECT_GE(CountOf(calls, "ReadDriveID 1"), 1u) << "the drive's type is checked";
    EXPECT_GE(CountOf(calls, "WriteSingleParameterToDrive 1"), 40u) << calls;
    EXPECT_TRUE(Boxes().empty());
    // The main window's File Download reaches the same write.
    {
        // The program folder as built: the frame's pages are there.
        SetProgramDirOverride(KESTRO_BIN_DIR);
        RegisterControlItems();
        auto manager = std::make_unique<mvx::DocManager>();
        MainFrame* frame = MainFrame::GetUnusedFrame(manager.get());
        ASSERT_TRUE(frame);
        // Empties the log again, so the 40 writes counted next belong to the main window's
        // download alone.
        Watch("");
        EXPECT_EQ(frame->DownloadFile(path, port), wxID_OK);
        EXPECT_GE(CountOf(Calls(), "WriteSingleParameterToDrive 1"), 40u) << Calls();
        // The frame is detached from the manager before it goes. Destroy() only schedules the
        // deletion, so the wait keeps the manager alive until the last frame has left the list.
        frame->DetachDocManager();
        frame->Destroy();
        EXPECT_TRUE(guitest::WaitFor([] { return mvx::DocFrame::GetFrameList().empty(); }, kWaitMs));
        SetProgramDirOverride(wxString());
    }
    // Covers both downloads above; the failing files come after it because they may show boxes of
    // their own.
    for (const pendarogui::Shown& box : Boxes())
        ADD_FAILURE() << box.message;
    // A file of another kind is no parameter file of the family.
    const wxString other = wxString(testenv::MakeTempDir()) + "/other.kst";
    std::ofstream(other.ToStdString()) << "not an encoded file";
    Watch("");
    EXPECT_EQ(DownloadPendaroFile(nullptr, nullptr, other, port), wxID_CANCEL);
    EXPECT_EQ(CountOf(Calls(), "WriteSingleParameterToDrive"), 0u);
    // Nor is a file of the family with an entry that cannot be read; the
    // box names the entry.
    const wxString bad = wxString(testenv::MakeTempDir()) + "/bad.kst";
    // Written in the family's own format, so it gets past the decoding that stops the previous
    // file and fails only at the parameter id.
    ASSERT_EQ(mvxEncodedFile::Write(bad, MakePendaroFileFormat(),
                                    "<Device><parameterlist><parameter id=\"#0x\"/></parameterlist></Device>")
                  .code,
              0);
    Watch("");
    // Drops what the previous file may have shown, so the single box expected below is this
    // file's.
    Boxes().clear();
    EXPECT_EQ(DownloadPendaroFile(nullptr, nullptr, bad, port), wxID_CANCEL);
    EXPECT_EQ(CountOf(Calls(), "WriteSingleParameterToDrive"), 0u);
    ASSERT_EQ(Boxes().size(), 1u);
    // Entries are counted from 1 in the message, and the unreadable id is quoted as it stands in
    // the file.
    EXPECT_EQ(Boxes()[0].message, "E1401 Unable to add parameters to XML data!\nEntry 1: '#0x' is no parameter id.");
}

}  // namespace
