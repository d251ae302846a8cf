// The self-commissioning wizard: the drive-state tests and the page
// transitions of both families as tables, the score and result display
// from known measured values, and whole runs driven by clicks against the
// drive peer's measurement: success, failure, a missing release, the
// confirmation pause, cancel on every page and late start replies.

#include "comm/comthread.h"
#include "comm/kestrosimulator.h"
#include "comm/replyevents.h"
#include "controls/registercontrolitems.h"
#include "dialogs/selfcommissioning.h"
#include "dialogs/selfcommissioningpages.h"
#include "dialogs/selfcommissioningtexts.h"
#include "dialogs/wizardscript.h"
#include "documents/inverterparameterobjectvector.h"
#include "documents/kestrodocumentkinds.h"
#include "documents/kestropeerfixture.h"
#include "documents/propertynames.h"
#include "documents/testdocument.h"
#include "files/libtexts.h"
#include "shell/controlitem.h"
#include "shell/makerregistry.h"
#include "paramedit/parametergrid.h"
#include "support/testenv.h"
#include "tools/peerselfcom.h"

#include <gtest/gtest.h>

#include <wx/button.h>
#include <wx/filefn.h>
#include <wx/frame.h>
#include <wx/stattext.h>
#include <wx/textctrl.h>
#include <wx/timer.h>
#include <wx/weakref.h>

#include <algorithm>
#include <chrono>
#include <cstring>
#include <functional>
#include <memory>
#include <string>
#include <vector>

namespace {

using selfcom::Family;
using selfcom::Step;

// --- the pure rules

TEST(SelfComStateTests, FollowTheFamilysStateNumbers) {
    // The same number means different things in the two families, which is why the rows come in
    // pairs: 3 is released for Kestro but a missing release for Pendaro, and 2 is a missing
    // release for Kestro but a fault for Pendaro. Family::None must answer false to the three
    // questions even for numbers that mean something to the others.
    struct Case {
        Family family;
        uint32_t state;
        bool released, missing, faulted;
    } cases[] = {
        {Family::Kestro, 3, true, false, false},  {Family::Kestro, 2, false, true, false},
        {Family::Kestro, 5, false, false, true},  {Family::Kestro, 0, false, false, false},
        {Family::Pendaro, 0, true, false, false}, {Family::Pendaro, 3, false, true, false},
        {Family::Pendaro, 2, false, false, true}, {Family::Pendaro, 5, false, false, false},
        {Family::None, 3, false, false, false},   {Family::None, 0, false, false, false},
    };
    // Each row asks all three predicates, not just the one that should hold, so a state that
    // counted as released and faulted at once would fail here.
    for (const Case& c : cases) {
        SCOPED_TRACE(testing::Message() << "family " << int(c.family) << " state " << c.state);
        EXPECT_EQ(selfcom::IsReleasedState(c.family, c.state), c.released);
        EXPECT_EQ(selfcom::IsReleaseMissingState(c.family, c.state), c.missing);
        EXPECT_EQ(selfcom::IsFaultedState(c.family, c.state), c.faulted);
    }
    // Main family: exactly 0.0 V stands still; a missing value (-1) does not.
    EXPECT_TRUE(selfcom::IsAtStandstillValue(Family::Kestro, 4, 0.0));
    EXPECT_FALSE(selfcom::IsAtStandstillValue(Family::Kestro, 3, -1.0));
    EXPECT_FALSE(selfcom::IsAtStandstillValue(Family::Kestro, 3, 0.01));
    // Pendaro's standstill is judged by the state and not by the voltage: state 0 passes although
    // 5.0 V is given, and state 3 fails although the voltage is 0.0.
    EXPECT_TRUE(selfcom::IsAtStandstillValue(Family::Pendaro, 0, 5.0));
    EXPECT_FALSE(selfcom::IsAtStandstillValue(Family::Pendaro, 3, 0.0));
    // 1.30 is 0x1001E; an unknown version (all bits set) passes.
    EXPECT_FALSE(selfcom::IsVersion130OrLater(0x1001D));
    // The high word holds the major number and the low word the minor one: 0x1E is 30, so 0x1001E
    // is the first value that passes, while 0x1001D (1.29) just misses it.
    EXPECT_TRUE(selfcom::IsVersion130OrLater(0x1001E));
    EXPECT_TRUE(selfcom::IsVersion130OrLater(-1));
}

// The pages that follow the drive: (page, family, id, value) to the step.
TEST(SelfComTransitions, PageAndDriveStateGiveTheNextPage) {
    // These values only select which rule function the switch below calls. Active and Paused rows
    // are split by the parameter that is announced, and the drive state on the active page is
    // tested separately, because that rule carries progress from call to call.
    enum Page { Start, Standstill, Reset, ActiveConfirmation, Paused, PausedConfirmation };
    // The value column holds the drive state even in rows whose id is the motor voltage; the
    // voltage has its own column and reaches only the start page's rule. So {Start, Kestro,
    // kMotorVoltage, 3, 12.5} means that a voltage was announced while the drive is in state 3,
    // and it gives Standstill because 12.5 is not 0.0.
    struct Case {
        Page page;
        Family family;
        uint32_t id;
        uint32_t value;
        double voltage;
        Step step;
    } cases[] = {
        {Start, Family::Kestro, SPF::Id::kDriveState, 3, 0.0, Step::Stay},
        {Start, Family::Kestro, SPF::Id::kDriveState, 2, 0.0, Step::Release},
        {Start, Family::Kestro, SPF::Id::kMotorVoltage, 3, 0.0, Step::Stay},
        {Start, Family::Kestro, SPF::Id::kMotorVoltage, 3, 12.5, Step::Standstill},
        {Start, Family::Kestro, SPF::Id::kMotorVoltage, 3, -1.0, Step::Standstill},
        {Start, Family::Pendaro, SPF::Id::kDriveState, 7, 0.0, Step::Release},
        {Start, Family::Pendaro, SPF::Id::kDriveState, 3, 0.0, Step::Standstill},
        {Start, Family::Pendaro, SPF::Id::kDriveState, 0, 9.0, Step::Stay},
        {Start, Family::None, SPF::Id::kDriveState, 3, 0.0, Step::Unexpected},
        {Standstill, Family::Kestro, SPF::Id::kDriveState, 2, 0.0, Step::Release},
        {Standstill, Family::Kestro, SPF::Id::kDriveState, 3, 0.0, Step::Stay},
        {Standstill, Family::Kestro, SPF::Id::kMotorVoltage, 2, 0.0, Step::Stay},
        {Standstill, Family::Pendaro, SPF::Id::kDriveState, 3, 0.0, Step::Release},
        {Reset, Family::Kestro, SPF::Id::kDriveState, 2, 0.0, Step::Done},
        {Reset, Family::Kestro, SPF::Id::kDriveState, 3, 0.0, Step::Done},
        {Reset, Family::Kestro, SPF::Id::kDriveState, 4, 0.0, Step::Stay},
        {Reset, Family::Pendaro, SPF::Id::kDriveState, 0, 0.0, Step::Done},
        {Reset, Family::Pendaro, SPF::Id::kDriveState, 3, 0.0, Step::Stay},
        {Reset, Family::None, SPF::Id::kDriveState, 0, 0.0, Step::Unexpected},
        {ActiveConfirmation, Family::Kestro, SPF::Id::kCommissioningConfirmation, 2, 0.0, Step::Paused},
        {ActiveConfirmation, Family::Kestro, SPF::Id::kCommissioningConfirmation, 3, 0.0, Step::Paused},
        {ActiveConfirmation, Family::Kestro, SPF::Id::kCommissioningConfirmation, 4, 0.0, Step::Stay},
        {ActiveConfirmation, Family::Kestro, SPF::Id::kCommissioningConfirmation, 0, 0.0, Step::Stay},
        {Paused, Family::Kestro, SPF::Id::kDriveState, 5, 0.0, Step::Error},
        {Paused, Family::Kestro, SPF::Id::kDriveState, 4, 0.0, Step::Stay},
        {Paused, Family::Pendaro, SPF::Id::kDriveState, 5, 0.0, Step::Unexpected},
        {PausedConfirmation, Family::Kestro, SPF::Id::kCommissioningConfirmation, 0, 0.0, Step::Active},
        {PausedConfirmation, Family::Kestro, SPF::Id::kCommissioningConfirmation, 4, 0.0, Step::Active},
        {PausedConfirmation, Family::Kestro, SPF::Id::kCommissioningConfirmation, 3, 0.0, Step::Stay},
        {PausedConfirmation, Family::Kestro, SPF::Id::kCommissioningConfirmation, 2, 0.0, Step::Stay},
    };
    for (const Case& c : cases) {
        // The scoped enum Family has no stream output of its own and is therefore cast to int. The
        // stream keeps std::hex once set, so std::dec has to follow the id or the state would be
        // printed in hexadecimal too.
        SCOPED_TRACE(testing::Message() << "page " << c.page << " family " << int(c.family) << " id " << std::hex
                                        << c.id << " value " << std::dec << c.value << " voltage " << c.voltage);
        // The switch has no default branch. A new Page enumerator without its own case would leave
        // Stay in place, and rows that expect Stay would then pass without having tested a rule.
        Step step = Step::Stay;
        switch (c.page) {
        case Start: step = selfcom::OnStartNotification(c.family, c.id, c.value, c.voltage); break;
        case Standstill: step = selfcom::OnStandstillNotification(c.family, c.id, c.value); break;
        // From here on the rules take only the family and the value. The id of these rows is not
        // passed on and serves just the trace text.
        case Reset: step = selfcom::OnResetState(c.family, c.value); break;
        case ActiveConfirmation: step = selfcom::OnActiveConfirmation(c.family, c.value); break;
        case Paused: step = selfcom::OnPausedState(c.family, c.value); break;
        case PausedConfirmation: step = selfcom::OnPausedConfirmation(c.family, c.value); break;
        }
        EXPECT_EQ(step, c.step);
    }
}

// The active page as a sequence of drive states after its entry.
TEST(SelfComTransitions, TheActivePageFollowsTheMeasurement) {
    // The active page cannot be judged from a single state, because the same number means "not
    // started yet" before the measurement and "finished" after it. Each row is therefore a
    // sequence: for a Kestro drive {4, 4, 3} ends in Reset since 4 was seen, whereas eight states
    // without a 4 keep the page where it is.
    struct Case {
        const char* what;
        Family family;
        uint32_t entryState;
        std::vector<uint32_t> states;
        Step last;  // the step of the last state; every earlier one stays
    } cases[] = {
        {"main: measures, then released", Family::Kestro, 3, {4, 4, 3}, Step::Reset},
        {"main: measuring at entry", Family::Kestro, 4, {2}, Step::Reset},
        {"main: never measures", Family::Kestro, 3, {3, 3, 3, 3, 3, 3, 3, 2}, Step::Stay},
        {"main: fault while measuring", Family::Kestro, 3, {4, 5}, Step::Error},
        {"main: fault before", Family::Kestro, 3, {5}, Step::Error},
        {"second: measures, then at rest", Family::Pendaro, 0, {5, 5, 0}, Step::Reset},
        {"second: fault", Family::Pendaro, 0, {5, 2}, Step::Error},
        // A second-family drive that never reports its measuring state has
        // measured nothing: the fifth state without it is a failure.
        {"second: never measures", Family::Pendaro, 0, {0, 0, 0, 0, 0}, Step::Error},
        {"second: never measures, other states", Family::Pendaro, 3, {3, 0, 7, 3, 0}, Step::Error},
        {"second: measuring late", Family::Pendaro, 0, {0, 0, 5, 0}, Step::Reset},
        {"second: measuring after four polls", Family::Pendaro, 0, {0, 0, 0, 0, 5, 5, 0}, Step::Reset},
        {"neither family", Family::None, 0, {3}, Step::Unexpected},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        // One progress object is created per row and handed to every call of that row, so it
        // carries what has been seen so far. The entry state counts as well: a Kestro drive that
        // enters in 4 and then reports 2 goes straight to Reset.
        selfcom::ActiveProgress progress = selfcom::EnterActive(c.family, c.entryState);
        for (size_t i = 0; i < c.states.size(); ++i) {
            const Step step = selfcom::OnActiveState(c.family, c.states[i], progress);
            // Only the last state of a row may move the page. In {0, 0, 0, 0, 0} the numbers 0 to
            // 3 must give Stay and number 4 gives Error; in {0, 0, 0, 0, 5, 5, 0} the fifth state
            // is the measuring one, so the count no longer matters and the final 0 gives Reset.
            EXPECT_EQ(step, i + 1 == c.states.size() ? c.last : Step::Stay) << "state number " << i;
        }
    }
}

// The errors a failed drive reports, by number: one bit per error in the
// main family's two error words, the current error's number in the
// second family's 0x70077.
TEST(SelfComFailure, TheDriveReportsItsErrorsByNumber) {
    // Bit n of the first word is error n + 1 and bit n of the second word is error n + 32. So
    // 0x2001 (bits 0 and 13) gives 1 and 14, 0x2 in the second word gives 33, and bit 30 gives 31
    // or 62. Bit 31 is left out in both words; with it, the first word would also yield 32, the
    // number of bit 0 of the second. For Pendaro the first word is ignored and the second one is
    // the number itself.
    const struct {
        const char* what;
        Family family;
        uint32_t word1, word2;
        // The vectors are compared element by element, so the order of the numbers is part of the
        // expectation: first word before second, low bits before high ones.
        std::vector<int32_t> numbers;
    } cases[] = {
        {"the failed identification", Family::Kestro, 0x1000000, 0, {25}},
        {"errors of both words, in order", Family::Kestro, 0x2001, 0x2, {1, 14, 33}},
        {"the last of each word", Family::Kestro, 0x40000000, 0x40000000, {31, 62}},
        {"bit 31 numbers no error", Family::Kestro, 0x80000000, 0x80000000, {}},
        {"nothing stored", Family::Kestro, 0, 0, {}},
        {"second family: the current error", Family::Pendaro, 0x5, 15, {15}},
        {"second family: none", Family::Pendaro, 0x5, 0, {}},
        {"neither family", Family::None, 0x1, 1, {}},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.what);
        EXPECT_EQ(selfcom::DriveErrorNumbers(c.family, c.word1, c.word2), c.numbers);
    }
}

// The texts start with a blank, which belongs to the expected value. Scores 1 and 5 are the ends
// of the range that has a rating; 7 lies outside it and is shown as the bare number.
TEST(SelfComScore, ScoreAndPercentTexts) {
    EXPECT_EQ(selfcom::ScoreText(1), L" 1(Very good with SelfCom)");
    EXPECT_EQ(selfcom::ScoreText(5), L" 5(Testbench required, bad chances)");
    EXPECT_EQ(selfcom::ScoreText(7), L" 7");
    // The argument is a ratio and not a percentage: 0.1234 is multiplied by 100 and printed with
    // two decimals, and zero keeps its decimals as well.
    EXPECT_EQ(selfcom::PercentText(0.1234), L" 12.34%");
    EXPECT_EQ(selfcom::PercentText(0.0), L" 0.00%");
}

// --- whole runs against the drive peer

using selfcomtest::Click;
using selfcomtest::Enabled;
using selfcomtest::Label;
using selfcomtest::WizardScript;

// Fixture for runs against the drive peer. SetDrive changes what the peer reports, Open installs
// the behaviour of a run and reads the document, Run plays a script of clicks on the wizard, and
// the counters look afterwards at the requests the peer has received. A test has to call Open
// before Run, since Run hands the document to the wizard.
class SelfComPeer : public doctest::KestroPeerTest {
protected:
    void SetUp() override {
        KestroPeerTest::SetUp();
        // A fatal failure or a skip in the base SetUp leaves only that function. Without this
        // check the lines below would go on to use a peer and a document that may not have been
        // set up.
        if (IsSkipped() || HasFatalFailure())
            return;
        RegisterControlItems();
        // The access level is set through a static call and does not belong to the document, so it
        // outlives the test. TearDown puts AccessUser back for whatever runs next.
        KESTROpc::SetAccessLevel(KESTROpc::AccessApplication);
        InstallDrive(drivepeer::TwoProcessorDrive());
        // This comes after InstallDrive so that it changes the drive just installed. State 3 with
        // 0.0 V is a released Kestro drive at standstill, the condition under which ToStart can
        // pass the release and standstill pages.
        SetDrive(3, 0.0f);
        peer->WithState([](drivepeer::DriveState& s) {
            s.tables[117] = {0, 0, 0, 0};
            s.tables[119] = {0, 0, 0, 0};
        });
    }
    void TearDown() override {
        KESTROpc::SetAccessLevel(KESTROpc::AccessUser);
        KestroPeerTest::TearDown();
    }
    // The drive's state and motor voltage.
    void SetDrive(uint32_t state, float voltage) {
        peer->WithState([&](drivepeer::DriveState& s) {
            // The state goes into the lowest of four bytes, low byte first. The cast keeps eight
            // bits, which is enough for the one-digit states used here.
            s.tables[88] = {uint8_t(state), 0, 0, 0};
            // The table needs its four bytes before the copy, since memcpy does not make the
            // vector grow. The float is stored as its raw bytes, not as a rounded number.
            s.tables[74].resize(4);
            std::memcpy(s.tables[74].data(), &voltage, 4);
        });
    }
    // The run is installed before the document is opened, so the drive already behaves as the test
    // wants while the document reads it for the first time. The result says whether that reading
    // completed; tests wrap the call in ASSERT_TRUE because a wizard on an unread document would
    // fail in misleading places.
    bool Open(const drivepeer::SelfCommissioningRun& run) {
        drivepeer::InstallSelfCommissioning(*peer, run);
        OpenDocument();
        const bool read = WaitUntilRead();
        // With the environment variable SELFCOM_TRACE set, to whatever value, the outcome of the
        // opening is written to stderr; otherwise the test stays quiet.
        if (getenv("SELFCOM_TRACE"))
            fprintf(stderr, "opened %d\n", read);
        return read;
    }
    // These counts are taken from the peer's request log and therefore add up over several runs of
    // the wizard. A test that runs it more than once clears the log in between or remembers the
    // earlier count, as the late-reply test does with its starts.
    size_t Stops() const { return drivepeer::CountServiceWrites(peer->Requests(), 12); }
    size_t Continues() const { return drivepeer::CountServiceWrites(peer->Requests(), 13); }
    size_t Starts() const { return drivepeer::CountStarts(peer->Requests()); }

    using ScriptStep = WizardScript::Step;
    // Builds a step that waits until the given page is the current one and then acts. The page is
    // passed as a plain function pointer, so lambdas without captures can be given as well; an
    // empty act makes the step a mere wait. The time-out is in milliseconds, 20 seconds unless
    // stated.
    static ScriptStep On(wxWizardPage* (*page)(SelfCommissioning&), std::string what,
                         std::function<void(SelfCommissioning&)> act = {}, int timeoutMs = 20000) {
        // The fields are filled in order: name for the failure text, condition, action, time-out.
        // The condition compares page pointers, so a family that lacks the page would never match
        // a real current page with its null pointer.
        return {std::move(what), [page](SelfCommissioning& w) { return w.GetCurrentPage() == page(w); },
                std::move(act), timeoutMs};
    }
    // Waits for the Next button and not for a page. It therefore belongs behind a step that has
    // already seen the page, as in ToStart: the release and standstill pages appear first, and
    // Next follows when the drive's values allow it.
    static ScriptStep Next(std::string what) {
        return {std::move(what), [](SelfCommissioning& w) { return Enabled(w, wxID_FORWARD); },
                [](SelfCommissioning& w) { Click(w, wxID_FORWARD); }};
    }
    // From the intro page to the activation page on a released drive at rest.
    static std::vector<ScriptStep> ToStart() {
        // The steps rely on a drive in state 3 with 0.0 V. With another state the release page,
        // and with a voltage the standstill page, would hold Next back and the script would stop
        // at that step. The last click, on the start page, is the one that sends the start
        // command.
        return {
            {"the intro page labelled as ours",
             [](SelfCommissioning& w) {
                 // wxWidgets labels its own wizard button "&Next >". Waiting for "&Next" makes
                 // sure that the wizard has put its own texts on the buttons before the other two
                 // labels are compared.
                 return w.GetCurrentPage() == w.GetIntroPage() && Label(w, wxID_FORWARD) == L"&Next";
             },
             [](SelfCommissioning& w) {
                 EXPECT_EQ(Label(w, wxID_CANCEL), L"&Cancel");
                 EXPECT_EQ(Label(w, wxID_BACKWARD), L"&Back");
                 Click(w, wxID_FORWARD);
             }},
            On([](SelfCommissioning& w) -> wxWizardPage* { return w.GetConfigPage(); }, "config page",
               [](SelfCommissioning& w) { Click(w, wxID_FORWARD); }),
            On([](SelfCommissioning& w) -> wxWizardPage* { return w.GetReleasePage(); }, "release page"),
            Next("Next on the released drive"),
            On([](SelfCommissioning& w) -> wxWizardPage* { return w.GetStandstillPage(); }, "standstill page"),
            Next("Next at standstill"),
            On([](SelfCommissioning& w) -> wxWizardPage* { return w.GetStartPage(); }, "start page",
               [](SelfCommissioning& w) {
                   // Next still has to say "&Next" here, since it changes to "&Finish" only on the
                   // pages that follow.
                   EXPECT_EQ(Label(w, wxID_FORWARD), L"&Next");
                   Click(w, wxID_FORWARD);
               }),
        };
    }
    // The getters return pointers to the particular page classes. A function pointer does not
    // convert between return types even where the returned pointers would, so these wrappers do
    // the conversion to wxWizardPage* that On needs.
    static wxWizardPage* DonePage(SelfCommissioning& w) { return w.GetDonePage(); }
    static wxWizardPage* ErrorPage(SelfCommissioning& w) { return w.GetErrorPage(); }
    static wxWizardPage* ActivePage(SelfCommissioning& w) { return w.GetActivePage(); }
    static wxWizardPage* PausedPage(SelfCommissioning& w) { return w.GetPausedPage(); }

    // Runs the wizard as the program does; its result.
    bool Run(std::vector<ScriptStep> steps) {
        // RunSelfCommissioning does not return before the modal wizard has ended, so the script
        // has to exist before the call and must live until it is over.
        WizardScript script(std::move(steps));
        const bool finished = RunSelfCommissioning(document.get(), frame);
        // Without this check a wizard that closed early would look like one that was cancelled on
        // purpose, because both return false. Pending names the step that was not reached.
        EXPECT_TRUE(script.Finished()) << "the wizard ended before: " << script.Pending();
        return finished;
    }
};

TEST_F(SelfComPeer, ASuccessfulRunShowsTheScoreAndTheIdentifiedParametersAndFinishes) {
    ASSERT_TRUE(Open({}));
    std::vector<ScriptStep> steps = ToStart();
    // The button already reads "&Finish" while the drive measures, but is disabled, so the user
    // cannot finish before the done page has come.
    steps.push_back(On(ActivePage, "active page", [](SelfCommissioning& w) {
        EXPECT_FALSE(Enabled(w, wxID_FORWARD));
        EXPECT_EQ(Label(w, wxID_FORWARD), L"&Finish");
    }));
    steps.push_back({"the score and the identified parameters",
                     [](SelfCommissioning& w) {
                         // The page alone is not enough as a condition: score and identified
                         // values are shown from answers of the drive. Waiting for the score box
                         // and a filled list keeps the checks below from looking at a page that is
                         // still filling.
                         return w.GetCurrentPage() == w.GetDonePage() && w.GetDonePage()->IsScoreBoxShown() &&
                                !w.GetDonePage()->GetResultList().empty();
                     },
                     [this](SelfCommissioning& w) {
                         SelfComPageDone* done = w.GetDonePage();
                         EXPECT_EQ(done->GetScoreText(), L" 2(Average with SelfCom)");
                         EXPECT_EQ(done->GetSaliencyText(), L" 3.12%");
                         EXPECT_EQ(done->GetHarmonicsText(), L" 1.47%");
                         // Sorted by group and index, whatever order the drive reported.
                         std::vector<uint32_t> expected = {0x20173, 0x20148, 0x20149};
                         // Group and index are folded into one number, index + 1000 * group, so
                         // the group decides as long as indices stay below 1000: group 2 index 5
                         // gives 2005 and comes before group 3 index 1 with 3001. Parameters with
                         // equal numbers keep the order in which they are listed above, which is
                         // why the sort is a stable one.
                         std::stable_sort(expected.begin(), expected.end(), [this](uint32_t a, uint32_t b) {
                             return document->GetParameterInt(a, prop::kGroupIndex, -1) +
                                        1000 * document->GetParameterInt(a, prop::kGroup, -1) <
                                    document->GetParameterInt(b, prop::kGroupIndex, -1) +
                                        1000 * document->GetParameterInt(b, prop::kGroup, -1);
                         });
                         EXPECT_EQ(done->GetResultList(), expected);
                         EXPECT_TRUE(done->IsResultBoxShown());
                         EXPECT_FALSE(w.FindWindow(wxID_CANCEL)->IsShown()) << "Cancel is shown on the done page";
                         EXPECT_FALSE(Enabled(w, wxID_BACKWARD));
                         Click(w, wxID_FORWARD);
                     }});
    EXPECT_TRUE(Run(steps)) << "Finish did not end the wizard with OK";
    EXPECT_EQ(Starts(), 1u);
    // Finishing a completed run must not send the stop that leaving by Cancel would send on the
    // pages of a run under way.
    EXPECT_EQ(Stops(), 0u);
    // A relay that is still counted here would mean that a start reply is pending although the
    // wizard has gone.
    EXPECT_EQ(ReplyRelay::LiveCount(), 0u);
}

// A failed run says why: the errors the drive reports, with the drive's
// texts, at every access level. The identification's own failure alone
// (error 25) leaves identified values, which the error page shows beside
// the current ones.
TEST_F(SelfComPeer, AFailedRunShowsTheDrivesReasonsAndTheValuesItIdentified) {
    // The words follow the numbering of DriveErrorNumbers: bit 24 of the first word is 25, bit 13
    // is 14, and bit 1 of the second word is 33. The last column says whether the box of
    // identified values is expected, which is the case only when error 25 stands alone.
    const struct {
        const char* what;
        uint32_t word1, word2;
        int32_t level;
        const char* message;
        bool results;
    } cases[] = {
        {"the identification failed", 1u << 24, 0, KESTROpc::AccessApplication,
         "Self Commissioning failed.\n25: Self-commissioning failed", true},
        {"a motor phase lost and a power stage fault, at the lowest level", 1u << 13, 1u << 1, KESTROpc::AccessMMI,
         "Self Commissioning failed.\n14: Motor phase loss\n33: Power stage overcurrent V", false},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.what);
        // The level is set before the document is opened, so opening, reading and the wizard all
        // take place at the level of the case.
        KESTROpc::SetAccessLevel(c.level);
        SetDrive(3, 0.0f);
        // The peer is kept across the cases, while SetUp runs once for the whole test. Both tables
        // are therefore zeroed again, so that the second case does not begin with what the first
        // one left there.
        peer->WithState([](drivepeer::DriveState& s) {
            s.tables[117] = {0, 0, 0, 0};
            s.tables[119] = {0, 0, 0, 0};
        });
        drivepeer::SelfCommissioningRun run;
        run.succeeds = false;
        run.failureWord1 = c.word1;
        run.failureWord2 = c.word2;
        ASSERT_TRUE(Open(run));
        std::vector<ScriptStep> steps = ToStart();
        steps.push_back({"the error page with the drive's reasons",
                         [&c](SelfCommissioning& w) {
                             // Message and result box are part of the condition instead of being
                             // checked in the action. The script thereby waits while the drive's
                             // errors are still being read, and a wrong text shows up as a step
                             // that was not reached.
                             return w.GetCurrentPage() == w.GetErrorPage() &&
                                    w.GetErrorPage()->GetMessage() == wxString::FromUTF8(c.message) &&
                                    w.GetErrorPage()->IsResultBoxShown() == c.results;
                         },
                         [&c](SelfCommissioning& w) {
                             // The three values are the ones a successful run identifies too. With
                             // other errors than 25 the list has to be empty and not merely
                             // hidden.
                             EXPECT_EQ(w.GetErrorPage()->GetResultList().size(), c.results ? 3u : 0u);
                             EXPECT_FALSE(Enabled(w, wxID_FORWARD));
                             EXPECT_FALSE(Enabled(w, wxID_BACKWARD));
                             Click(w, wxID_CANCEL);
                         }});
        EXPECT_FALSE(Run(steps));
        EXPECT_EQ(Stops(), 0u) << "cancel on the error page sent a stop";
        // The compare values of the failed run leave with the wizard.
        EXPECT_FALSE(document->HasCompareValues());
        // The next case opens its own document. Clearing the log afterwards also drops what
        // closing may have sent, so the stop count of the next case starts at zero.
        CloseDocument();
        peer->ClearRequests();
    }
}

// The release page asks for the state by the name its state field shows
// it with: at rest, and while the motor carries current.
TEST_F(SelfComPeer, TheReleasePageNamesTheStateAsItsFieldShowsIt) {
    drivepeer::ReleaseAtRest(*peer);
    ASSERT_TRUE(Open({}));
    // The name of state 3 is asked from the document and not written into the test, so the
    // comparison holds whatever name the document uses for that state.
    wxString enabled;
    document->GetStateText(enabled, 3);
    // An empty name would make the later checks worthless, because a text starts with the empty
    // string in any case. The test therefore ends here if there is none.
    ASSERT_FALSE(enabled.empty());
    // Collects the static texts that are direct children of the page, one per line; texts inside
    // nested panels are not included. The result doubles as the failure message, so a mismatch
    // shows what the page really says.
    auto pageText = [](wxWindow* page) {
        wxString text;
        for (wxWindow* child : page->GetChildren())
            if (auto* label = dynamic_cast<wxStaticText*>(child))
                text += label->GetLabel() + L"\n";
        return text;
    };
    std::vector<ScriptStep> steps = {
        On([](SelfCommissioning& w) -> wxWizardPage* { return w.GetIntroPage(); }, "intro page",
           [](SelfCommissioning& w) { Click(w, wxID_FORWARD); }),
        On([](SelfCommissioning& w) -> wxWizardPage* { return w.GetConfigPage(); }, "config page",
           [](SelfCommissioning& w) { Click(w, wxID_FORWARD); }),
        {"at rest: the field shows the state the page asks for",
         [&](SelfCommissioning& w) {
             return w.GetCurrentPage() == w.GetReleasePage() && Enabled(w, wxID_FORWARD) &&
                    !w.GetReleasePage()->GetStateField()->GetValue().empty();
         },
         [&](SelfCommissioning& w) {
             EXPECT_EQ(w.GetReleasePage()->GetStateField()->GetValue(), enabled);
             // The comma behind the name is part of the search text. It makes sure that the page
             // names exactly this state and not one whose name merely begins the same way.
             EXPECT_TRUE(pageText(w.GetReleasePage()).Contains(L"must be in state " + enabled + L","))
                 << pageText(w.GetReleasePage());
             const float current = 1.42f;
             // The peer's table is changed before the parameter is read, since the answer carries
             // what the table holds at that moment. The low byte of 0x6004B is 0x4B, which is 75,
             // the table filled here. The read makes the field change, which the next step waits
             // for.
             peer->WithState([&](drivepeer::DriveState& s) {
                 s.tables[75].resize(4);
                 std::memcpy(s.tables[75].data(), &current, 4);
             });
             // The motor current is read with the document's actual values.
             document->ReadParameter(0x6004B);
         }},
        {"carrying current: the field still names that state",
         [&](SelfCommissioning& w) { return w.GetReleasePage()->GetStateField()->GetValue() != enabled; },
         [&](SelfCommissioning& w) {
             wxTextCtrl* field = w.GetReleasePage()->GetStateField();
             // The field may add something behind the name while current flows, so only the
             // beginning is compared. The condition of this step has already made sure that the
             // text is no longer the bare name.
             EXPECT_TRUE(field->GetValue().StartsWith(enabled)) << field->GetValue();
             // GetSizeFromTextSize adds the control's own borders to the width of the text, so the
             // comparison is between outer widths. A field sized for the shorter text at rest
             // would fail here.
             EXPECT_GE(field->GetSize().x, field->GetSizeFromTextSize(field->GetTextExtent(field->GetValue())).x)
                 << "the field cuts " << field->GetValue();
             EXPECT_TRUE(Enabled(w, wxID_FORWARD));
             Click(w, wxID_CANCEL);
         }},
    };
    EXPECT_FALSE(Run(steps));
}

TEST_F(SelfComPeer, AMissingReleaseHoldsTheReleasePageUntilTheDriveIsReleased) {
    // The test leads the drive through 2 (release missing), 5 (fault), 3 with 12 V (released but
    // not at rest) and 2 again. Each step changes the drive once the page has shown the state
    // before, so the order of the steps is the order of the states.
    SetDrive(2, 0.0f);
    ASSERT_TRUE(Open({}));
    std::vector<ScriptStep> steps = {
        On([](SelfCommissioning& w) -> wxWizardPage* { return w.GetIntroPage(); }, "intro page",
           [](SelfCommissioning& w) { Click(w, wxID_FORWARD); }),
        On([](SelfCommissioning& w) -> wxWizardPage* { return w.GetConfigPage(); }, "config page",
           [](SelfCommissioning& w) { Click(w, wxID_FORWARD); }),
        {"the request to assert the release",
         [](SelfCommissioning& w) {
             return w.GetCurrentPage() == w.GetReleasePage() &&
                    w.GetReleasePage()->GetStatusLine()->GetLabel() == L" Please assert the release input! ";
         },
         [this](SelfCommissioning& w) {
             EXPECT_FALSE(Enabled(w, wxID_FORWARD));
             EXPECT_EQ(w.GetReleasePage()->GetStatusLine()->GetBackgroundColour(), selfcom::WaitingColour());
             EXPECT_FALSE(w.GetReleasePage()->GetStateField()->GetValue().empty());
             SetDrive(5, 0.0f);
         }},
        {"the request to clear faults",
         [](SelfCommissioning& w) {
             return w.GetReleasePage()->GetStatusLine()->GetLabel() == L" Please clear faults! ";
         },
         [this](SelfCommissioning& w) {
             EXPECT_EQ(w.GetReleasePage()->GetStatusLine()->GetBackgroundColour(), selfcom::NotPossibleColour());
             // Two conditions change at once, and on purpose: state 3 lets the release page pass,
             // while the 12 V keep the standstill page from passing, which is what the step after
             // Next waits for.
             SetDrive(3, 12.0f);
         }},
        Next("Next once released"),
        {"the request to switch off",
         [](SelfCommissioning& w) {
             return w.GetCurrentPage() == w.GetStandstillPage() &&
                    w.GetStandstillPage()->GetStatusLine()->GetLabel() == L" Please switch off the inverter! ";
         },
         [this](SelfCommissioning& w) {
             EXPECT_FALSE(Enabled(w, wxID_FORWARD));
             // State 2 on the standstill page is a withdrawn release. It goes before the
             // standstill question, so the wizard must return to the release page instead of
             // staying here.
             SetDrive(2, 0.0f);
         }},
        // The release withdrawn sends the wizard back.
        On([](SelfCommissioning& w) -> wxWizardPage* { return w.GetReleasePage(); }, "back on the release page",
           [](SelfCommissioning& w) { Click(w, wxID_CANCEL); }),
    };
    EXPECT_FALSE(Run(steps));
    EXPECT_EQ(Starts(), 0u);
    // No measurement was started, yet Cancel on the release page sends one stop: the wizard does
    // not tell apart whether the drive is already measuring.
    EXPECT_EQ(Stops(), 1u);
}

TEST_F(SelfComPeer, TheConfirmationPauseAsksAndContinuesTheMeasurement) {
    drivepeer::SelfCommissioningRun run;
    // The drive asks 600 ms into its measurement, late enough for the active page to have been
    // entered. Value 3 is one of the two that lead to the paused page, and the one whose warning
    // this test waits for.
    run.confirmationAfterMs = 600;
    run.confirmation = 3;
    ASSERT_TRUE(Open(run));
    std::vector<ScriptStep> steps = ToStart();
    steps.push_back({"the paused page with the reluctance warning",
                     [](SelfCommissioning& w) {
                         // The warning belongs to the condition because it depends on the
                         // confirmation value, not merely on the page being shown.
                         return w.GetCurrentPage() == w.GetPausedPage() && w.GetPausedPage()->IsWarningShown();
                     },
                     [](SelfCommissioning& w) { Click(w, wxID_FORWARD); }});
    steps.push_back(On(DonePage, "done page", [](SelfCommissioning& w) { Click(w, wxID_CANCEL); }, 20000));
    // Cancel is hidden on the done page: the click above cannot be made.
    steps.back().act = [](SelfCommissioning& w) {
        EXPECT_FALSE(w.FindWindow(wxID_CANCEL)->IsShown());
        w.EndModal(wxID_CANCEL);
    };
    EXPECT_FALSE(Run(steps)) << "closing the done page gave OK";
    // One click on the paused page must send exactly one continue, with no repetition while the
    // wizard waits for the drive to go on.
    EXPECT_EQ(Continues(), 1u);
}

// Cancel on each page: a stop for the pages of a run that may be under
// way, none for the intro, done and error pages.
TEST_F(SelfComPeer, CancelOnEveryPageEndsTheWizardAndStopsWhatMayRun) {
    // The times are chosen so that the active page can be seen before the pause at 300 ms, and the
    // measurement of 1200 ms still ends well within a step's time-out when the road goes on to the
    // done page.
    drivepeer::SelfCommissioningRun run;
    run.confirmationAfterMs = 300;
    run.measuringMs = 1200;
    ASSERT_TRUE(Open(run));
    // The number of steps says how much of the road is kept. For "standstill" 5 keeps everything
    // up to "release Next", whose click leads to the standstill page, where the cancel then
    // happens; for "paused" 11 ends with the wait for that page itself. Inserting a step into the
    // road means adjusting the numbers behind it.
    struct Case {
        const char* page;
        size_t steps;  // of the full road below, before the cancel
        size_t stops;
    } cases[] = {
        {"intro", 1, 0},  {"config", 2, 1}, {"release", 3, 1}, {"standstill", 5, 1},
        {"start", 8, 1},  {"active", 10, 1}, {"paused", 11, 1}, {"done", 13, 0},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.page);
        // Each case runs its own wizard on the same document, so the log is emptied for the stop
        // count to cover this case alone.
        peer->ClearRequests();
        std::vector<ScriptStep> road = {
            On([](SelfCommissioning& w) -> wxWizardPage* { return w.GetIntroPage(); }, "intro page"),
            {"intro Next", {}, [](SelfCommissioning& w) { Click(w, wxID_FORWARD); }},
            On([](SelfCommissioning& w) -> wxWizardPage* { return w.GetConfigPage(); }, "config page",
               [](SelfCommissioning& w) { Click(w, wxID_FORWARD); }),
            On([](SelfCommissioning& w) -> wxWizardPage* { return w.GetReleasePage(); }, "release page"),
            Next("release Next"),
            On([](SelfCommissioning& w) -> wxWizardPage* { return w.GetStandstillPage(); }, "standstill page"),
            Next("standstill Next"),
            On([](SelfCommissioning& w) -> wxWizardPage* { return w.GetStartPage(); }, "start page"),
            {"start Next", {}, [](SelfCommissioning& w) { Click(w, wxID_FORWARD); }},
            On(ActivePage, "active page"),
            On(PausedPage, "paused page"),
            {"paused Next", {}, [](SelfCommissioning& w) { Click(w, wxID_FORWARD); }},
            On(DonePage, "done page"),
        };
        // The numbers in the table lie between 1 and 13, the length of the road, so this shortens
        // the script and does not append empty steps.
        road.resize(c.steps);
        // The road's last step is the page itself: cancel there.
        road.push_back({"cancel", {}, [](SelfCommissioning& w) {
                            // The done page hides the Cancel button, so a click has nothing to act
                            // on. The close event is given the dialog as its source and may be
                            // vetoed, as one from the window's frame would be.
                            if (w.GetCurrentPage() == w.GetDonePage()) {
                                // No Cancel button there: closing the window cancels.
                                wxCloseEvent close(wxEVT_CLOSE_WINDOW, w.GetId());
                                close.SetEventObject(&w);
                                close.SetCanVeto(true);
                                w.ProcessWindowEvent(close);
                                // If handling the close event has already ended the modal loop, a
                                // second EndModal would be wrong, hence the question first.
                                // Otherwise the dialog is ended here, so that the case does not
                                // hang.
                                if (w.IsModal())
                                    w.EndModal(wxID_CANCEL);
                            } else {
                                Click(w, wxID_CANCEL);
                            }
                        }});
        EXPECT_FALSE(Run(road));
        // The stop travels to the peer after the wizard has closed, so the count may lag behind.
        // Waiting for at least the expected number and then comparing exactly also catches a stop
        // too many; where 0 is expected the wait ends at once.
        EXPECT_TRUE(guitest::WaitFor([&] { return Stops() >= c.stops; }, 10000));
        EXPECT_EQ(Stops(), c.stops);
        // Whatever the drive was doing, the next case starts from rest.
        SetDrive(3, 0.0f);
        // The run is installed afresh after the state has been set back, because the cancelled
        // case may have left the previous one in the middle of its measurement or its pause.
        drivepeer::InstallSelfCommissioning(*peer, run);
    }
}

// The start answer comes late: after the wizard has closed it reaches no
// freed page; after the wizard's jump to its error page it changes
// nothing.
TEST_F(SelfComPeer, ALateStartReplyReachesNothingFreedAndChangesNothing) {
    drivepeer::SelfCommissioningRun run;
    // An answer held back for 1.5 seconds keeps the activation page on the screen, which with a
    // quick answer could pass before the script sees it.
    run.startReplyDelayMs = 1500;
    ASSERT_TRUE(Open(run));
    std::vector<ScriptStep> closing = ToStart();
    closing.push_back({"the activation page", [](SelfCommissioning& w) {
                           return w.GetCurrentPage() == w.GetActivationPage();
                       },
                       [](SelfCommissioning& w) { Click(w, wxID_CANCEL); }});
    EXPECT_FALSE(Run(closing));
    // The relay outlives the wizard on purpose: it takes the answer in place of the page that is
    // gone. The count falling to zero shows that the answer did arrive and that the relay was
    // released after it.
    EXPECT_TRUE(guitest::WaitFor([] { return ReplyRelay::LiveCount() == 0; }, 10000))
        << "the start reply never reached its relay";

    // The activation page is left for the error page before the answer.
    SetDrive(3, 0.0f);
    drivepeer::InstallSelfCommissioning(*peer, run);
    // The log is not cleared between the two runs, so the starts of the first one are remembered
    // and the second start is recognised as the one beyond them.
    size_t startsBefore = Starts();
    std::vector<ScriptStep> erring = ToStart();
    erring.push_back({"the activation page", [](SelfCommissioning& w) {
                          return w.GetCurrentPage() == w.GetActivationPage();
                      },
                      [](SelfCommissioning& w) { w.JumpToError(selfcomtext::ErrorConnection.GetText()); }});
    // The drive answers one request after another: a request after the
    // start means the start has been answered.
    erring.push_back({"the start answered",
                      [this, startsBefore](SelfCommissioning&) {
                          // The test for the count stands before the counting, so the start itself
                          // does not satisfy it. With one earlier start, the second start raises
                          // the count to 2, and only the request after it finds 2 > 1 and ends the
                          // wait.
                          const std::vector<drivepeer::Request> requests = peer->Requests();
                          size_t starts = 0;
                          for (const drivepeer::Request& r : requests) {
                              if (starts > startsBefore)
                                  return true;
                              if (r.command == 3 && !r.data.empty() && r.data[0] == drivepeer::kSelfComStartTable)
                                  ++starts;
                          }
                          return false;
                      },
                      {}});
    // The condition is stored in a std::function, which may be copied. The shared pointer lets the
    // copies use one start time, and 0 means that the waiting has not begun.
    auto answered = std::make_shared<wxLongLong>(0);
    erring.push_back({"a moment for the answer to arrive",
                      [answered](SelfCommissioning&) {
                          // The clock starts at the first poll of this step, not when the script
                          // is built, so the half second counts from the moment the start is known
                          // to be answered.
                          if (*answered == 0)
                              *answered = wxGetLocalTimeMillis();
                          return wxGetLocalTimeMillis() - *answered > 500;
                      },
                      {}});
    erring.push_back({"still the error page", {}, [](SelfCommissioning& w) {
                          // The answer accepted the start and would normally lead to the active
                          // page. Page and message must both be those of the earlier jump,
                          // otherwise the late answer has taken over the wizard.
                          EXPECT_EQ(w.GetCurrentPage(), w.GetErrorPage());
                          EXPECT_EQ(w.GetErrorPage()->GetMessage(), L"ERROR:\nThe connection to the device is lost!");
                          Click(w, wxID_CANCEL);
                      }});
    EXPECT_FALSE(Run(erring));
}

TEST_F(SelfComPeer, ARefusedStartShowsThatTheMeasurementCannotBeActivated) {
    // Here the drive does answer, but refuses. The error page must therefore give a different
    // message from the one for a lost connection.
    drivepeer::SelfCommissioningRun run;
    run.refuseStart = true;
    ASSERT_TRUE(Open(run));
    std::vector<ScriptStep> steps = ToStart();
    steps.push_back(On(ErrorPage, "error page", [](SelfCommissioning& w) {
        EXPECT_EQ(w.GetErrorPage()->GetMessage(), L"ERROR:\nThe Inverter Self Commissioning cannot be activated.");
        Click(w, wxID_CANCEL);
    }));
    EXPECT_FALSE(Run(steps));
}

// --- a drive lost on the way

// The connection finds a drive lost when a request goes unanswered for the
// protocol library's TCP answer time-out (its SetTCPPort default).
constexpr int kTcpLostLinkMs = 2000;
// What a loaded machine may add before the page is on the screen.
constexpr int kLoadSlackMs = 1500;

// The two ways of losing the drive: with Silence the peer stops answering its requests, with
// DropLink it breaks off the line. Both have to end on the same page with the same message.
enum class Loss { Silence, DropLink };

// The order is used in comparisons (stop.page < c.page), so the enumerators must stay in the order
// in which a run meets the pages. Activation has no entry in kRoad; for it the drive is lost on
// the start page, just before the click that sends the start.
enum class LossPage { Intro, Config, Release, Standstill, Start, Activation, Active, Paused, Reset };

// The pages of a run in their order: where each is, and whether it is
// left only once Next is enabled.
const struct RoadStop {
    LossPage page;
    // The lambdas in the table capture nothing and name wxWizardPage* as their result, so they fit
    // a plain function pointer although the getters return different page classes.
    wxWizardPage* (*get)(SelfCommissioning&);
    // True for the release and standstill pages, whose Next is enabled from the drive's values. A
    // click made as soon as such a page appears could meet a disabled button and leave the wizard
    // where it is.
    bool needsNext;
} kRoad[] = {
    {LossPage::Intro, [](SelfCommissioning& w) -> wxWizardPage* { return w.GetIntroPage(); }, false},
    {LossPage::Config, [](SelfCommissioning& w) -> wxWizardPage* { return w.GetConfigPage(); }, false},
    {LossPage::Release, [](SelfCommissioning& w) -> wxWizardPage* { return w.GetReleasePage(); }, true},
    {LossPage::Standstill, [](SelfCommissioning& w) -> wxWizardPage* { return w.GetStandstillPage(); }, true},
    {LossPage::Start, [](SelfCommissioning& w) -> wxWizardPage* { return w.GetStartPage(); }, false},
    {LossPage::Active, [](SelfCommissioning& w) -> wxWizardPage* { return w.GetActivePage(); }, false},
    {LossPage::Paused, [](SelfCommissioning& w) -> wxWizardPage* { return w.GetPausedPage(); }, false},
    {LossPage::Reset, [](SelfCommissioning& w) -> wxWizardPage* { return w.GetResetPage(); }, false},
};

// The drive lost on each page of a run, by falling silent or by dropping
// its line: the error page says that the connection is lost within the
// connection's own time, counted from the first request left unanswered;
// a drive that waits for the user's confirmation is not told to go on.
TEST_F(SelfComPeer, ADriveLostOnAnyPageIsReportedWithinTheLostLinkTime) {
    const struct Case {
        const char* what;
        LossPage page;
        Loss loss;
    } cases[] = {
        {"intro", LossPage::Intro, Loss::Silence},
        {"config", LossPage::Config, Loss::DropLink},
        {"release", LossPage::Release, Loss::Silence},
        {"standstill", LossPage::Standstill, Loss::DropLink},
        {"start", LossPage::Start, Loss::Silence},
        {"activation", LossPage::Activation, Loss::Silence},
        {"activation, line dropped", LossPage::Activation, Loss::DropLink},
        {"active", LossPage::Active, Loss::Silence},
        {"active, line dropped", LossPage::Active, Loss::DropLink},
        {"paused", LossPage::Paused, Loss::Silence},
        {"paused, line dropped", LossPage::Paused, Loss::DropLink},
        {"reset", LossPage::Reset, Loss::Silence},
    };
    // One document serves all the cases. Losing the link and getting it back is part of the test,
    // so the end of the loop waits for the reconnection instead of opening the document again.
    ASSERT_TRUE(Open({}));
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        drivepeer::SelfCommissioningRun run;
        // A minute of measuring keeps the active page in place for the loss, however slow the
        // machine. The reset page comes only after the measurement has ended, so that case needs a
        // short one.
        run.measuringMs = c.page == LossPage::Reset ? 800 : 60000;
        if (c.page == LossPage::Paused)
            run.confirmationAfterMs = 200;
        SetDrive(3, 0.0f);
        drivepeer::InstallSelfCommissioning(*peer, run);
        peer->ClearRequests();

        std::chrono::steady_clock::time_point lostAt;
        auto lose = [&] {
            // The peer is switched first and the time taken second. A request logged after lostAt
            // therefore certainly went unanswered and can serve as the start of the time measured
            // below.
            peer->Override(c.loss == Loss::Silence ? drivepeer::Silence() : drivepeer::DropLink());
            lostAt = std::chrono::steady_clock::now();
        };
        // The road up to the page, each page passed by its Next. The
        // activation page passes on its own; the paused page is on no other
        // road, and on its own the active page may pass before it is seen.
        std::vector<ScriptStep> steps;
        // The steps keep references to stop and use them after this loop has ended. That works
        // because stop refers to an element of kRoad, which lives as long as the program; a loop
        // variable held by value would be gone by then.
        for (const RoadStop& stop : kRoad) {
            // For a loss on the paused page the road is Intro to Start and then Paused, without
            // Active. For Reset it is Intro to Start, Active and Reset, without Paused. For
            // Activation no entry equals c.page, so the road ends with Start, whose action loses
            // the drive.
            const bool before = stop.page < c.page && stop.page != LossPage::Paused &&
                                !(c.page == LossPage::Paused && stop.page == LossPage::Active);
            if (!before && stop.page != c.page)
                continue;
            steps.push_back({std::string("the page ") + std::to_string(static_cast<int>(stop.page)),
                             [&stop, &c](SelfCommissioning& w) {
                                 // On the page where the drive is lost the wait for Next is left
                                 // out, since the road does not go on from there.
                                 return w.GetCurrentPage() == stop.get(w) &&
                                        (!stop.needsNext || stop.page == c.page || Enabled(w, wxID_FORWARD));
                             },
                             [&](SelfCommissioning& w) {
                                 // The loss comes before the click below. For the activation cases
                                 // this order is essential: the start command has to be the
                                 // request that is not answered, otherwise the wizard would
                                 // already be on its way to the active page.
                                 if (stop.page == c.page ||
                                     (stop.page == LossPage::Start && c.page == LossPage::Activation))
                                     lose();
                                 // Only the pages up to Start are left by a click. Active gives
                                 // way by itself when the drive's state changes, and on the page
                                 // of the loss itself nothing is clicked, so that the wizard finds
                                 // out on its own.
                                 if (stop.page <= LossPage::Start && stop.page != c.page)
                                     Click(w, wxID_FORWARD);
                                 // After its measurement the drive reports a
                                 // state that holds the reset page.
                                 if (stop.page == LossPage::Active && c.page == LossPage::Reset)
                                     peer->WithState([](drivepeer::DriveState& s) { s.tables[88] = {1, 0, 0, 0}; });
                             }});
        }
        std::chrono::steady_clock::time_point shownAt;
        steps.push_back({"the error page",
                         [&](SelfCommissioning& w) {
                             // The time is renewed at each poll, so the value that remains is that
                             // of the poll that found the error page.
                             shownAt = std::chrono::steady_clock::now();
                             return w.GetCurrentPage() == w.GetErrorPage();
                         },
                         [&](SelfCommissioning& w) {
                             EXPECT_EQ(w.GetErrorPage()->GetMessage().utf8_string(),
                                       "ERROR:\nThe connection to the device is lost!");
                             EXPECT_FALSE(Enabled(w, wxID_FORWARD));
                             // The first request after the loss went unanswered.
                             std::chrono::steady_clock::time_point unanswered = shownAt;
                             // Searches for the earliest request received after the loss. If there
                             // is none, the starting value shownAt remains and the time comes out
                             // as 0 ms.
                             for (const drivepeer::Request& r : peer->Requests())
                                 if (r.received > lostAt && r.received < unanswered)
                                     unanswered = r.received;
                             const auto ms =
                                 std::chrono::duration_cast<std::chrono::milliseconds>(shownAt - unanswered);
                             // The limit is 2000 + 1500 = 3500 ms, while the step itself waits up
                             // to 8000 ms. A page that comes late but within that time thus fails
                             // here with its measured delay and not as a step that was not
                             // reached.
                             EXPECT_LE(ms.count(), kTcpLostLinkMs + kLoadSlackMs)
                                 << "the loss was shown " << ms.count() << " ms after the first unanswered request";
                             Click(w, wxID_CANCEL);
                         },
                         kTcpLostLinkMs * 4});
        EXPECT_FALSE(Run(steps));
        // This matters most in the paused cases: the wizard must not answer the drive's question
        // by itself when it leaves the paused page for the error page.
        EXPECT_EQ(Continues(), 0u) << "the drive was told to go on without the user";

        // The drive back for the next case: the document reconnects on its
        // next request. A read that reaches the drive has passed the whole
        // connect; the connected flag alone is also set by an attempt
        // whose log-in is still to fail.
        peer->Override(nullptr);
        // The log is cleared after the peer answers again, so a read of table 88 found below can
        // only have come from the restored connection and not from the time of the loss.
        peer->ClearRequests();
        EXPECT_TRUE(guitest::WaitFor(
            [this] {
                // A document that has gone would be dereferenced in the next line. The wait ends
                // instead, and the ASSERT after it reports the loss and leaves the test.
                if (!document)
                    return true;
                // Each round asks for the drive state again, because it is a request that makes
                // the document reconnect. The yield lets events that came in meanwhile be handled
                // before the result is judged.
                document->ReadParameter(SPF::Id::kDriveState);
                guitest::Yield();
                return CountRequests(kReadTable, 88) > 0 && document->IsConnectionOpen();
            },
            20000))
            << "the document did not reconnect";
        ASSERT_TRUE(document);
        // A continue that had been queued while the drive was away would be delivered on
        // reconnection, after the count above. It is therefore counted a second time.
        EXPECT_EQ(Continues(), 0u) << "a confirmation reached the drive that came back";
    }
}

// --- the simulated drive of the demonstration file

// The program's own simulator measures the motor it simulates: a run from
// the intro page to Finish on the drive held at rest under PC control.
class SelfComSimulator : public doctest::KestroTest {
protected:
    // Opens the program's demonstration file and waits until the document has connected to the
    // simulated drive. A failed ASSERT leaves SetUp early, so TearDown has to cope with a document
    // or a host that was not created.
    void SetUp() override {
        KestroTest::SetUp();
        UseShippedResources();
        RegisterControlItems();
        KESTROpc::SetAccessLevel(KESTROpc::AccessApplication);
        host = new wxFrame(nullptr, wxID_ANY, "wizard", wxPoint(40, 40), wxSize(400, 300));
        host->Show();
        // The document works on a copy in a temporary directory, so nothing it may write reaches
        // the shipped file. The copy keeps the file name of the original.
        const wxString copy = wxString::FromUTF8(testenv::MakeTempDir() + "/@SIMULATOR@demo.kst");
        ASSERT_TRUE(wxCopyFile(KESTRO_BIN_DIR "/resources/@SIMULATOR@demo.kst", copy));
        document = std::make_unique<KestroDeviceDocument>();
        ASSERT_TRUE(document->OnOpenDocument(copy)) << (Shown().empty() ? wxString() : Shown()[0].message);
        // Connected and identified, as the user finds it: the document
        // names the processor its thread found.
        ASSERT_TRUE(guitest::WaitFor(
            [this] {
                // The cast gives null while there is no thread of this kind yet, and the condition
                // then simply stays false.
                auto* thread = dynamic_cast<KestroComThread*>(document->GetComThread());
                // The processor flags are compared with the names and not required to be true, so
                // the condition also holds for a drive that is neither MC/PC nor MP, once the
                // document and its thread agree on it.
                return document->GetState() == InverterDocument::StateReady && document->IsConnectionOpen() &&
                       thread && document->IsProcessorMCPC() == (thread->GetProcessorName() == L"MC/PC") &&
                       document->IsProcessorMP() == (thread->GetProcessorName() == L"MP");
            },
            20000))
            << "the simulated drive did not get ready";
    }
    void TearDown() override {
        // The simulator is a single instance shared by the whole program. Run and release are
        // taken back so that a later test does not find a drive that is still switched on.
        KestroSimulator& simulator = KestroSimulator::Instance();
        simulator.SetRun(false);
        simulator.SetRelease(false);
        KESTROpc::SetAccessLevel(KESTROpc::AccessUser);
        if (host)
            host->Destroy();
        // Destroy on a frame only marks it for deletion, which happens later in the event loop.
        // The weak reference turns null at that point, and the document is released only after the
        // window has gone.
        guitest::WaitFor([this] { return !host; });
        document.reset();
        KestroTest::TearDown();
    }

    std::unique_ptr<KestroDeviceDocument> document;
    wxWeakRef<wxFrame> host;
};

TEST_F(SelfComSimulator, TheSimulatedMotorIsMeasuredFromTheIntroPageToFinish) {
    ASSERT_TRUE(document->IsKestroFamily());
    KestroSimulator& simulator = KestroSimulator::Instance();
    simulator.SetRelease(true);
    // The setpoint is zero before the drive is told to run, so the motor does not start to turn.
    // The drive is then released and at rest, which is what the release and standstill pages ask
    // for.
    simulator.SetSetpoint(0);
    simulator.SetRun(true);
    auto next = [](SelfCommissioning& w) { Click(w, wxID_FORWARD); };
    auto nextEnabled = [](SelfCommissioning& w) { return Enabled(w, wxID_FORWARD); };
    // Makes a page condition out of a pointer to a getter. The parameter is generic because the
    // getters have different types, and the cast brings their results to the one type the current
    // page is compared with.
    auto pageOf = [](auto get) {
        return [get](SelfCommissioning& w) { return w.GetCurrentPage() == static_cast<wxWizardPage*>((w.*get)()); };
    };
    // Remembers that the simulator was once in its measuring state. The state is sampled only when
    // a condition is polled, so both this step and the one for the done page look at it, and the
    // value stays true after the drive has moved on.
    bool measured = false;
    WizardScript script({
        {"intro page", pageOf(&SelfCommissioning::GetIntroPage), next},
        {"config page", pageOf(&SelfCommissioning::GetConfigPage), next},
        {"release page", pageOf(&SelfCommissioning::GetReleasePage), {}},
        {"Next once the simulated drive is released", nextEnabled, next},
        {"standstill page", pageOf(&SelfCommissioning::GetStandstillPage), {}},
        {"Next once the simulated motor stands still", nextEnabled, next},
        {"start page", pageOf(&SelfCommissioning::GetStartPage), next},
        {"measuring",
         [&](SelfCommissioning& w) {
             // The result combines a remembered fact with the present page: the measuring state
             // may already be over when the active page is seen.
             measured = measured || simulator.GetState() == KestroDriveModel::kStateMeasuring;
             return measured && w.GetCurrentPage() == w.GetActivePage();
         },
         {}},
        {"done page",
         [&](SelfCommissioning& w) {
             measured = measured || simulator.GetState() == KestroDriveModel::kStateMeasuring;
             return w.GetCurrentPage() == w.GetDonePage();
         },
         [this](SelfCommissioning& w) {
             // Only MP and MPM drives are asked for score and identified
             // values; an MC/PC drive has no box for the latter.
             EXPECT_FALSE(document->IsProcessorMP() || document->IsProcessorMPM());
             EXPECT_FALSE(w.GetDonePage()->IsScoreBoxShown());
             EXPECT_EQ(w.GetDonePage()->IsResultBoxShown(), !document->IsProcessorMCPC());
             EXPECT_EQ(Label(w, wxID_FORWARD), L"&Finish");
         }},
        {"the identified parameters in their box",
         [](SelfCommissioning& w) { return !w.GetDonePage()->GetResultList().empty(); },
         [this](SelfCommissioning& w) {
             // The simulated drive identifies the stator resistance, the
             // power factor and the rated speed.
             std::vector<uint32_t> identified = w.GetDonePage()->GetResultList();
             // The list is sorted for the comparison, since this test is about which parameters
             // were identified and not about the order in which they are shown.
             std::sort(identified.begin(), identified.end());
             EXPECT_EQ(identified, (std::vector<uint32_t>{0x20148, 0x20149, 0x20173}));
             EXPECT_TRUE(w.GetDonePage()->IsResultBoxShown());
             // The identified numbers have to be stored in the document as compare values too,
             // beside the current ones; the list on the page alone would not show that.
             for (uint32_t id : identified)
                 EXPECT_TRUE(document->HasProperty(id, prop::kCompareValue)) << std::hex << id;
             Click(w, wxID_FORWARD);
         }},
    });
    EXPECT_TRUE(RunSelfCommissioning(document.get(), host)) << "Finish did not end the wizard with OK";
    EXPECT_TRUE(script.Finished()) << "the wizard ended before: " << script.Pending();
    EXPECT_TRUE(measured) << "the simulated drive never measured";
    // Checks the simulator and not the page: after the measurement the drive must have gone back
    // to its released state by itself, with run and release still set.
    EXPECT_EQ(simulator.GetState(), SPF::StateRunning) << "the drive is not released again after measuring";
}

// --- the pages on a document the test sets the values of

wxDEFINE_EVENT(kTestSecondFamilyStartReply, wxCommandEvent);

// A drive document whose values the test sets and announces; its start
// command is answered at once with the result the test chose. As a
// second-family document it stands for the family whose document is
// built elsewhere.
class ScriptedDocument : public doctest::TestDocument {
public:
    // The family is a flag and can therefore be changed after construction. It has to be set
    // before the wizard is created, because the pages are chosen by family then.
    bool IsPendaroFamily() const override { return secondFamily; }
    bool StartSelfCommissioning(wxEvtHandler* handler) override {
        ++starts;
        // This event is the second family's reply. Queuing hands an event over to wxWidgets, which
        // deletes it after handling; in the main-family branch it is not queued, so that branch
        // has to delete it itself.
        auto* reply = new wxCommandEvent(secondFamily ? kTestSecondFamilyStartReply : KestroStartSelfComReplyWxEventType);
        reply->SetInt(startResult);
        if (!secondFamily) {
            wxQueueEvent(handler, new KestroStartSelfComReplyWxEvent(startResult));
            delete reply;
            return true;
        }
        // The reply is queued and not delivered directly, so the page's handler runs from the
        // event loop after this call has returned, in the same order as with a real drive.
        wxQueueEvent(handler, reply);
        return true;
    }
    // Counts the stop and reports success without sending a reply; the handler is not used.
    bool StopSelfCommissioning(wxEvtHandler*) override {
        ++stops;
        return true;
    }
    // Creates the parameter if it is missing, stores the value and then announces it. The value
    // must be stored before the announcement, since a page that reacts to it reads the document.
    void Set(uint32_t id, const mv::Value& value) {
        if (!HasParameter(id))
            doctest::AddCleanObject(*GetParameterVector(), id, {});
        GetParameterVector()->SetProperty(id, prop::kValue, value);
        NotifyParameterChanged(id);
    }
    void SetState(uint32_t state) { Set(SPF::Id::kDriveState, mv::Value(int32_t(state))); }

    bool secondFamily = false;
    // Sent as the result of the start command. With the default of 0 the wizard goes on to its
    // active page, which the runs below rely on.
    int32_t startResult = 0;
    int starts = 0;
    int stops = 0;
};

// Fixture for tests without a drive or a connection thread. The document is a member whose values
// a step sets by hand, so each drive state reaches the wizard exactly when the script says so.
class SelfComPages : public doctest::KestroTest {
protected:
    void SetUp() override {
        KestroTest::SetUp();
        RegisterControlItems();
        // Tells the wizard side which event type is the second family's reply and how to read the
        // result from it. GetInt is the counterpart of the SetInt in ScriptedDocument; the cast is
        // valid because events of this type are created there as wxCommandEvent.
        MakerRegistry::RegisterSecondFamilyStartReply(kTestSecondFamilyStartReply, [](const wxEvent& event) {
            return int32_t(static_cast<const wxCommandEvent&>(event).GetInt());
        });
        KESTROpc::SetAccessLevel(KESTROpc::AccessApplication);
        host = new wxFrame(nullptr, wxID_ANY, "pages", wxPoint(40, 40), wxSize(400, 300));
        host->Show();
        // Makes the document count as connected. The test of the lost link sets this to false
        // while the wizard is open.
        document.threadOpen = true;
    }
    void TearDown() override {
        // The registration is made through static calls and would outlast the fixture, so it is
        // replaced by the null event type without a reader.
        MakerRegistry::RegisterSecondFamilyStartReply(wxEVT_NULL, nullptr);
        KESTROpc::SetAccessLevel(KESTROpc::AccessUser);
        if (host)
            host->Destroy();
        guitest::WaitFor([this] { return !host; });
        KestroTest::TearDown();
    }
    // A step that acts once the current page is the one asked for.
    static WizardScript::Step At(wxWizardPage* (*page)(SelfCommissioning&), std::string what,
                                 std::function<void(SelfCommissioning&)> act) {
        return {std::move(what), [page](SelfCommissioning& w) { return w.GetCurrentPage() == page(w); },
                std::move(act)};
    }
    static wxWizardPage* Intro(SelfCommissioning& w) { return w.GetIntroPage(); }
    static wxWizardPage* Release(SelfCommissioning& w) { return w.GetReleasePage(); }
    static wxWizardPage* Standstill(SelfCommissioning& w) { return w.GetStandstillPage(); }
    static wxWizardPage* Start(SelfCommissioning& w) { return w.GetStartPage(); }
    static wxWizardPage* Active(SelfCommissioning& w) { return w.GetActivePage(); }
    static wxWizardPage* Reset(SelfCommissioning& w) { return w.GetResetPage(); }
    static wxWizardPage* Done(SelfCommissioning& w) { return w.GetDonePage(); }
    static wxWizardPage* Error(SelfCommissioning& w) { return w.GetErrorPage(); }

    bool Run(std::vector<WizardScript::Step> steps) {
        WizardScript script(std::move(steps));
        const bool finished = RunSelfCommissioning(&document, host);
        EXPECT_TRUE(script.Finished()) << "the wizard ended before: " << script.Pending();
        return finished;
    }
    // Intro to the active page of a second-family drive released at rest.
    std::vector<WizardScript::Step> SecondFamilyToActive() {
        // The family flags come before SetState and before the wizard is built. Setting state 0
        // here also undoes what an earlier run in the same test left behind, so the function has
        // to be called again for each run.
        document.secondFamily = true;
        document.kestro = false;
        document.SetState(0);
        return {
            At(Intro, "intro page", [](SelfCommissioning& w) {
                // The second family has neither a config nor a paused page; both getters return
                // null, and the intro page leads straight to the release page.
                EXPECT_EQ(w.GetConfigPage(), nullptr);
                EXPECT_EQ(w.GetPausedPage(), nullptr);
                EXPECT_EQ(w.GetIntroPage()->GetNext(), w.GetReleasePage());
                Click(w, wxID_FORWARD);
            }),
            {"release page, Next enabled in state 0",
             [](SelfCommissioning& w) { return w.GetCurrentPage() == w.GetReleasePage() && Enabled(w, wxID_FORWARD); },
             [](SelfCommissioning& w) { Click(w, wxID_FORWARD); }},
            {"standstill page, at rest in state 0",
             [](SelfCommissioning& w) {
                 return w.GetCurrentPage() == w.GetStandstillPage() && Enabled(w, wxID_FORWARD);
             },
             [](SelfCommissioning& w) {
                 EXPECT_EQ(w.GetStandstillPage()->GetStatusLine()->GetLabel(),
                           L"Please make sure that the motor doesn't rotate.");
                 Click(w, wxID_FORWARD);
             }},
            At(Start, "start page", [](SelfCommissioning& w) { Click(w, wxID_FORWARD); }),
        };
    }
    // One state notification once the previous one has been handled.
    WizardScript::Step State(uint32_t state) {
        return {"state " + std::to_string(state),
                [](SelfCommissioning&) {
                    // The yield delivers pending events before the next state is set. Without it
                    // two announcements could be handled together, and a rule that counts states
                    // would see the later one twice or too early.
                    guitest::Yield();
                    return true;
                },
                [this, state](SelfCommissioning&) { document.SetState(state); }};
    }

    ScriptedDocument document;
    wxWeakRef<wxFrame> host;
};

TEST_F(SelfComPages, ASecondFamilyRunMeasuresResetsAndFinishes) {
    std::vector<WizardScript::Step> steps = SecondFamilyToActive();
    // The page is entered in state 0. The first 5 marks the measurement as seen, the further 5s
    // keep the page, and the 0 at the end then means finished and opens the reset page, where
    // another 0 leads to the done page.
    steps.push_back(At(Active, "active page", [this](SelfCommissioning&) { document.SetState(5); }));
    for (uint32_t state : {5u, 5u, 0u})
        steps.push_back(State(state));
    steps.push_back(At(Reset, "reset page", [this](SelfCommissioning&) { document.SetState(0); }));
    steps.push_back(At(Done, "done page", [](SelfCommissioning& w) {
        EXPECT_FALSE(w.GetDonePage()->IsResultBoxShown()) << "identified values of the second family";
        EXPECT_FALSE(w.FindWindow(wxID_CANCEL)->IsShown());
        Click(w, wxID_FORWARD);
    }));
    EXPECT_TRUE(Run(steps));
    EXPECT_EQ(document.starts, 1);
}

// The Next button shows "Finish" on the last page. Sized only for the
// text it has, the toolkit's own relabelling after ours sometimes left it
// at the width of the shorter text while it showed the longer one: from
// the first page on it is as wide as either needs.
TEST_F(SelfComPages, TheNextButtonHasRoomForTheFinishTextFromTheFirstPage) {
    // The button text is shared by the whole program. The old translation is kept and put back in
    // the last line, which is reached even if the ASSERT in the step fails, because that one only
    // leaves the lambda.
    const wxString finish = mvx::libtext::ButtonFinish.GetTranslation();
    mvx::libtext::ButtonFinish.SetTranslation(L"&Finish the self-commissioning now");
    std::vector<WizardScript::Step> steps = SecondFamilyToActive();
    // Only the preparation of the second-family document is wanted here. The script is cut to one
    // step, and that step is replaced as well.
    steps.resize(1);
    steps[0] = At(Intro, "intro page", [](SelfCommissioning& w) {
        wxWindow* next = w.FindWindow(wxID_FORWARD);
        ASSERT_NE(next, nullptr);
        guitest::Yield();
        // The text is measured without its ampersand, which marks the shortcut key and is not
        // drawn. The button must be wider than the bare text, since its borders need room too.
        const int needed = next->GetTextExtent(L"Finish the self-commissioning now").x;
        EXPECT_GT(next->GetSize().x, needed) << "Next is " << next->GetSize().x << " wide";
        Click(w, wxID_CANCEL);
    });
    Run(steps);
    mvx::libtext::ButtonFinish.SetTranslation(finish);
}

// A drive that never reports its measuring state has measured nothing:
// the run ends on the error page, not as finished.
TEST_F(SelfComPages, ASecondFamilyRunThatNeverMeasuresEndsWithAnError) {
    std::vector<WizardScript::Step> steps = SecondFamilyToActive();
    // This state and the four after it make five without the measuring state 5, the number at
    // which OnActiveState gives up for this family. With one state fewer the page would stay and
    // the script would wait in vain for the error page.
    steps.push_back(At(Active, "active page", [this](SelfCommissioning&) { document.SetState(0); }));
    for (int i = 0; i < 4; ++i)
        steps.push_back(State(0));
    steps.push_back(At(Error, "error page", [](SelfCommissioning& w) {
        // The message has no numbered lines below it, because the document holds no errors to
        // list.
        EXPECT_EQ(w.GetErrorPage()->GetMessage(), L"Self Commissioning failed.");
        EXPECT_FALSE(Enabled(w, wxID_FORWARD));
        Click(w, wxID_CANCEL);
    }));
    EXPECT_FALSE(Run(steps));
}

// Second family: state 7 on the start page is no release; another state
// than 0 is no standstill.
TEST_F(SelfComPages, ASecondFamilyStartPageSendsBackWhatNoLongerHolds) {
    // State 7 is neither at rest nor ready and leads back to the release page; state 3 leads only
    // as far back as the standstill page. The pairs hold the functions that At uses to recognise
    // the page.
    for (const auto& [state, back] : {std::pair{7u, &Release}, std::pair{3u, &Standstill}}) {
        SCOPED_TRACE(state);
        std::vector<WizardScript::Step> steps = SecondFamilyToActive();
        // Replaces the step that would click Next on the start page. The start command is thus not
        // sent, which the count of starts confirms.
        steps.back() = At(Start, "start page", [this, state](SelfCommissioning&) { document.SetState(state); });
        steps.push_back(At(back, "sent back", [](SelfCommissioning& w) {
            EXPECT_FALSE(Enabled(w, wxID_FORWARD));
            Click(w, wxID_CANCEL);
        }));
        EXPECT_FALSE(Run(steps));
        EXPECT_EQ(document.starts, 0);
    }
}

// A document that lost its link announces the values it still holds:
// they say nothing about the drive any longer, and move no page; the
// wizard says that the connection is lost.
TEST_F(SelfComPages, AValueAnnouncedAfterTheLinkIsLostMovesNoPage) {
    const struct {
        const char* what;
        wxWizardPage* (*page)(SelfCommissioning&);
        // The states are picked so that the page would react to them on an open link: 7 sends the
        // start page back to the release page, 2 is a fault on the active page, and 0 completes
        // the reset.
        uint32_t state;  // what the page would otherwise act on
    } cases[] = {
        {"start page, not ready", &Start, 7},
        {"active page, failed", &Active, 2},
        {"reset page, at rest", &Reset, 0},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.what);
        // The case before this one has closed the link of the shared document, so it is opened
        // again before the new run begins.
        document.threadOpen = true;
        std::vector<WizardScript::Step> steps = SecondFamilyToActive();
        // The link is closed first and the state announced second, so the page receives the value
        // when the connection is already gone.
        auto lose = [this, state = c.state](SelfCommissioning&) {
            document.threadOpen = false;
            document.SetState(state);
        };
        if (c.page == &Start) {
            steps.back() = At(Start, "start page", lose);
        } else if (c.page == &Active) {
            steps.push_back(At(Active, "active page", lose));
        } else {
            // The reset page can only be reached through a measurement, so the drive reports 5, 5
            // and 0 with the link still open. Only then is the link closed, and a further 0 is
            // announced.
            steps.push_back(At(Active, "active page", [this](SelfCommissioning&) { document.SetState(5); }));
            steps.push_back(State(5));
            steps.push_back(State(0));
            steps.push_back(At(Reset, "reset page", lose));
        }
        // The next page is the error page, and no other one on the way.
        steps.push_back({"the page left",
                         [page = c.page](SelfCommissioning& w) { return w.GetCurrentPage() != page(w); },
                         [](SelfCommissioning& w) {
                             // The condition accepts the first page that follows, whichever it is.
                             // Asking for the error page there would hide a detour, as the script
                             // would simply wait until the error page came. After a wrong page the
                             // dialog is ended by hand, so the test does not hang.
                             if (w.GetCurrentPage() != w.GetErrorPage()) {
                                 ADD_FAILURE() << "the page was left for another one than the error page";
                                 w.EndModal(wxID_CANCEL);
                                 return;
                             }
                             EXPECT_EQ(w.GetErrorPage()->GetMessage().utf8_string(),
                                       "ERROR:\nThe connection to the device is lost!");
                             Click(w, wxID_CANCEL);
                         }});
        EXPECT_FALSE(Run(steps));
    }
}

// The release page's status line: what the user must do, in its colour,
// kept while the state stays; emptied once released.
TEST_F(SelfComPages, TheReleaseStatusTellsWhatIsMissing) {
    // The state is set before the wizard is created, so the release page finds a value when it is
    // entered. The first row then announces the same state once more, and the second row yet
    // again, to show that the text is kept.
    document.SetState(2);
    const struct {
        uint32_t state;
        const wchar_t* status;
        // A default-constructed wxColour is not valid; it marks the row whose colour is not
        // compared.
        wxColour colour;
        bool next;
    } cases[] = {
        {2, L" Please assert the release input! ", selfcom::WaitingColour(), false},
        {2, L" Please assert the release input! ", selfcom::WaitingColour(), false},
        {5, L" Please clear faults! ", selfcom::NotPossibleColour(), false},
        {0, L" Self commissioning not possible for this state ", selfcom::NotPossibleColour(), false},
        {3, L"", wxColour(), true},
    };
    std::vector<WizardScript::Step> steps = {
        At(Intro, "intro page", [](SelfCommissioning& w) { Click(w, wxID_FORWARD); }),
        {"config page", [](SelfCommissioning& w) { return w.GetCurrentPage() == w.GetConfigPage(); },
         [](SelfCommissioning& w) { Click(w, wxID_FORWARD); }},
    };
    // Each row becomes two steps, one that announces the state and one that waits until text and
    // Next button agree with it. The lambdas take the row by value, since they run later, inside
    // Run.
    for (const auto& c : cases) {
        steps.push_back({"state " + std::to_string(c.state),
                         [](SelfCommissioning& w) { return w.GetCurrentPage() == w.GetReleasePage(); },
                         [this, c](SelfCommissioning&) { document.SetState(c.state); }});
        steps.push_back({"status of state " + std::to_string(c.state),
                         [c](SelfCommissioning& w) {
                             return w.GetReleasePage()->GetStatusLine()->GetLabel() == c.status &&
                                    Enabled(w, wxID_FORWARD) == c.next;
                         },
                         [c](SelfCommissioning& w) {
                             if (c.colour.IsOk()) {
                                 EXPECT_EQ(w.GetReleasePage()->GetStatusLine()->GetBackgroundColour(), c.colour);
                             }
                         }});
    }
    steps.push_back({"cancel", {}, [](SelfCommissioning& w) { Click(w, wxID_CANCEL); }});
    EXPECT_FALSE(Run(steps));
    EXPECT_EQ(document.stops, 1);
}

// The config page shows the motor data the motor type needs.
TEST_F(SelfComPages, TheConfigPageShowsTheMotorDataOfTheMotorType) {
    // The five constants belong to the columns a to e of the table. The ids written out in the
    // loop below are those that must be shown for every motor type.
    constexpr uint32_t kA = 0x20144, kB = 0x200CA, kC = 0x20148, kD = 0x2010B, kE = 0x2018F;
    for (uint32_t id : {SPF::Id::kMotorTypeSelection, SPF::Id::kMotorType, kA, 0x20146u, kB, 0x20147u,
                        kC, 0x20149u, 0x2014Au, kD, kE})
        doctest::AddCleanObject(*document.GetParameterVector(), id, {{"value", mv::Value(int32_t{0})}});
    const struct {
        const char* processor;
        int32_t type;  // of the family's motor-type selection
        bool a, b, c, d, e;
    } cases[] = {
        {"MP", 10, true, false, true, false, false},   {"MP", 30, true, false, true, false, false},
        {"MP", 100, false, false, false, true, false}, {"MP", 110, false, true, false, true, true},
        {"MP", 210, false, true, false, false, true},  {"MP", 0, false, false, false, false, false},
        {"MC/PC", 1, true, false, true, false, false}, {"MC/PC", 2, false, false, false, false, false},
        // Neither 1 nor 2 leaves the controls as built.
        {"MC/PC", 7, false, true, false, true, true},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(testing::Message() << c.processor << " type " << c.type);
        document.processor = c.processor;
        const bool mcpc = document.IsProcessorMCPC();
        // An MC/PC drive holds its motor type in another parameter than the others, so the value
        // has to go where the page will look for it. Only one of the two selection fields is then
        // shown.
        document.GetParameterVector()->SetProperty(mcpc ? SPF::Id::kMotorType : SPF::Id::kMotorTypeSelection,
                                                   prop::kValue, mv::Value(c.type));
        // The wizard is built anew for each row and not run, since its pages depend on the
        // processor. An MC/PC drive has no paused page, for instance.
        SelfCommissioning wizard(&document, host, L"wizard", wxNullBitmap);
        SelfComPageConfig* config = wizard.GetConfigPage();
        ASSERT_NE(config, nullptr);
        EXPECT_EQ(wizard.GetPausedPage() != nullptr, !mcpc);
        config->RefreshVisibility();
        // Reports a missing control as a failure of its own and then answers false, so that the
        // following checks go on without a null pointer.
        auto shown = [config](uint32_t id) {
            ControlItem* item = config->GetControl(id);
            EXPECT_NE(item, nullptr) << std::hex << id;
            return item && item->IsShown();
        };
        EXPECT_EQ(shown(SPF::Id::kMotorTypeSelection), !mcpc);
        EXPECT_EQ(shown(SPF::Id::kMotorType), mcpc);
        EXPECT_EQ(shown(kA), c.a);
        EXPECT_EQ(shown(kB), c.b);
        EXPECT_EQ(shown(kC), c.c);
        EXPECT_EQ(shown(kD), c.d);
        EXPECT_EQ(shown(kE), c.e);
        for (uint32_t always : {0x20146u, 0x20147u, 0x20149u, 0x2014Au})
            EXPECT_TRUE(shown(always));
    }
}

// A drive with only some of the motor data: the rows the motor type shows
// come after the wizard sized its page area from its first page on, and
// still get their room.
TEST_F(SelfComPages, TheConfigPageHasRoomForTheRowsTheMotorTypeShowsLater) {
    // Only the rows shown for motor type 10 are created: kA and kC together with the four that do
    // not depend on the type. The parameters behind the other columns of the previous test do not
    // exist here.
    constexpr uint32_t kA = 0x20144, kC = 0x20148;
    for (uint32_t id : {SPF::Id::kMotorTypeSelection, kA, 0x20146u, 0x20147u, kC, 0x20149u, 0x2014Au})
        doctest::AddCleanObject(*document.GetParameterVector(), id, {{"value", mv::Value(int32_t{0})}});
    document.processor = "MP";
    document.GetParameterVector()->SetProperty(SPF::Id::kMotorTypeSelection, prop::kValue, mv::Value(int32_t{10}));
    SelfCommissioning wizard(&document, host, L"wizard", wxNullBitmap);
    SelfComPageConfig* config = wizard.GetConfigPage();
    ASSERT_NE(config, nullptr);
    // The intro page has to be shown first, so that the size of the page area is settled before
    // the config page shows its rows. Going straight to the config page would not exercise the
    // later growth.
    ASSERT_TRUE(wizard.ShowPage(wizard.GetIntroPage()));
    wizard.Show();
    guitest::Yield();
    ASSERT_TRUE(wizard.ShowPage(config));
    guitest::Yield();
    // Makes sure that the motor type did bring up its row. Otherwise the loop below could pass
    // without having looked at the row in question.
    ASSERT_TRUE(config->GetControl(kA) && config->GetControl(kA)->IsShown());
    for (wxWindow* row : config->GetChildren()) {
        auto* item = dynamic_cast<ControlItem*>(row);
        if (!item || !item->IsShown())
            continue;
        for (wxWindow* part : item->GetChildren()) {
            if (part->IsShown()) {
                // Height is what suffers when rows share too little room, so each visible part
                // must be at least as high as it asks to be.
                EXPECT_GE(part->GetSize().y, part->GetBestSize().y)
                    << std::hex << item->GetParameterId() << " " << part->GetClassInfo()->GetClassName();
            }
        }
    }
    wizard.Hide();
}

// The score box from known values: a score of 1 to 5 shows it with its
// rating, another keeps its visibility, 0 hides it.
TEST_F(SelfComPages, TheDonePageShowsTheScoreOfTheMeasuredValues) {
    // Processor and version are set before a wizard is built, because whether the box of
    // identified values is shown is already decided when the done page is created. The first
    // wizard is a temporary that lives for one check.
    document.processor = "MP";
    // Before firmware 1.30 an MP drive reports no identified values.
    document.SetDeviceVersion(0x1001D);
    EXPECT_FALSE(SelfCommissioning(&document, host, L"wizard", wxNullBitmap).GetDonePage()->IsResultBoxShown());
    // All bits set stands for an unknown version and counts as 1.30 or later, so the box is back
    // for the same processor.
    document.SetDeviceVersion(-1);
    SelfCommissioning wizard(&document, host, L"wizard", wxNullBitmap);
    SelfComPageDone* done = wizard.GetDonePage();
    EXPECT_TRUE(done->IsResultBoxShown());
    // The rows build on each other, as they all use one page. The first 7 finds the box hidden and
    // leaves it so, though its texts are written; after the 3 has shown it, the next 7 keeps it
    // shown. The 0 hides it without touching the texts, so " 7" and " 10.00%" remain from the row
    // before.
    const struct {
        int32_t score;
        double saliency, harmonics;
        bool shown;
        const wchar_t *scoreText, *saliencyText;
    } cases[] = {
        {7, 0.5, 0.5, false, L" 7", L" 50.00%"},
        {3, 0.1234, 0.02, true, L" 3(Reduced with SelfCom, Testbench recommended)", L" 12.34%"},
        {7, 0.1, 0.1, true, L" 7", L" 10.00%"},
        {0, 0.2, 0.2, false, L" 7", L" 10.00%"},  // hidden, the values as they were
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.score);
        document.GetParameterVector()->Create(SPF::Id::kCommissioningScore);
        document.GetParameterVector()->SetProperty(SPF::Id::kCommissioningScore, prop::kValue, mv::Value(c.score));
        document.GetParameterVector()->Create(SPF::Id::kSaliencyRatio);
        document.GetParameterVector()->SetProperty(SPF::Id::kSaliencyRatio, prop::kValue, mv::Value(c.saliency));
        document.GetParameterVector()->Create(SPF::Id::kHarmonics);
        document.GetParameterVector()->SetProperty(SPF::Id::kHarmonics, prop::kValue, mv::Value(c.harmonics));
        done->ShowScore();
        EXPECT_EQ(done->IsScoreBoxShown(), c.shown);
        EXPECT_EQ(done->GetScoreText(), c.scoreText);
        EXPECT_EQ(done->GetSaliencyText(), c.saliencyText);
    }
    // A missing saliency value reads as 0.
    document.GetParameterVector()->Remove(SPF::Id::kSaliencyRatio);
    // The score must be other than 0 here. With the 0 of the last row the texts would be left as
    // they were, and the missing saliency would not be read at all.
    document.GetParameterVector()->SetProperty(SPF::Id::kCommissioningScore, prop::kValue, mv::Value(int32_t{1}));
    done->ShowScore();
    EXPECT_EQ(done->GetSaliencyText(), L" 0.00%");
}

}  // namespace
