// The self-commissioning wizard on a second-family drive of the stand-in
// library: a line that breaks on any page of a run, the measurement
// included, is reported as a lost connection.
#include "dialogs/selfcommissioning.h"
#include "dialogs/selfcommissioningpages.h"
#include "dialogs/wizardscript.h"
#include "pendaro/pendarodevicedocument.h"
#include "pendaro/pendaroreaddialog.h"
#include "pendaro/pendaroreplyevents.h"
#include "pendaroguifixture.h"
#include "shell/makerregistry.h"
#include "support/guitest.h"

#include <gtest/gtest.h>
#include <wx/frame.h>
#include <wx/weakref.h>

#include <chrono>
#include <cstdlib>
#include <memory>
#include <string>
#include <vector>

namespace {

using selfcomtest::Click;
using selfcomtest::Enabled;
using selfcomtest::WizardScript;

constexpr int kWaitMs = 20000;

using GetPageFn = wxWizardPage* (*)(SelfCommissioning&);
// The stand-in fails every call at once while its line is broken: the
// connection finds the line lost at its first call after the break, and
// the wizard's poll makes one within its period.
constexpr int kLostLinkMs = selfcom::kTimerPeriodMs;
// What a loaded machine may add before the page is on the screen.
constexpr int kLoadSlackMs = 1500;

class SecondFamilyWizard : public pendarogui::PendaroTest {
protected:
    void SetUp() override {
        PendaroTest::SetUp();
        if (HasFatalFailure())
            return;
        // The program's own registration: the second family answers the
        // start as a parameter write.
        MakerRegistry::RegisterSecondFamilyStartReply(EVT_PENDARO_PARAMETER_SET, [](const wxEvent& event) {
            return static_cast<const PendaroParameterSetWxEvent&>(event).GetResult();
        });
        // A measurement that outlasts the test.
        setenv("KESTRO_DRIVESUPPORT_SELFCOM", "measure=600000", 1);
        host = new wxFrame(nullptr, wxID_ANY, "wizard", wxPoint(40, 40), wxSize(400, 300));
        host->Show();
        document = std::make_unique<PendaroDeviceDocument>();
        ASSERT_TRUE(document->OnOpenDocument("serial.drivesupport:COM11[1]"));
        ASSERT_TRUE(
            guitest::WaitFor([this] { return document->GetState() == InverterDocument::StateReading; }, kWaitMs))
            << "not identified, state " << document->GetState();
        ASSERT_EQ(RunPendaroReadDialog(nullptr, document.get()), wxID_OK);
        ASSERT_TRUE(guitest::WaitFor([this] { return document->GetState() == InverterDocument::StateReady; }, kWaitMs));
    }
    void TearDown() override {
        document.reset();
        if (host)
            host->Destroy();
        guitest::WaitFor([this] { return !host; });
        unsetenv("KESTRO_DRIVESUPPORT_SELFCOM");
        MakerRegistry::RegisterSecondFamilyStartReply(wxEVT_NULL, nullptr);
        PendaroTest::TearDown();
    }
    // The line back, and a read through it.
    bool Reconnected() {
        SetFaults("");
        return guitest::WaitFor(
            [this] {
                document->ReadParameter(SPF::Id::kDriveState);
                guitest::Yield();
                return document->IsConnectionOpen();
            },
            kWaitMs);
    }

    std::unique_ptr<PendaroDeviceDocument> document;
    wxWeakRef<wxFrame> host;
};

TEST_F(SecondFamilyWizard, ABrokenLineOnAnyPageIsReportedAsALostConnection) {
    enum Page { Intro, Release, Standstill, Start, Activation, Active };
    // The run measures until the end of the test: the measurement comes
    // last.
    const struct {
        const char* what;
        Page page;
    } cases[] = {
        {"intro", Intro}, {"release", Release},       {"standstill", Standstill},
        {"start", Start}, {"activation", Activation}, {"active", Active},
    };
    using GetPage = wxWizardPage* (*)(SelfCommissioning&);
    const GetPage pages[] = {
        [](SelfCommissioning& w) -> wxWizardPage* { return w.GetIntroPage(); },
        [](SelfCommissioning& w) -> wxWizardPage* { return w.GetReleasePage(); },
        [](SelfCommissioning& w) -> wxWizardPage* { return w.GetStandstillPage(); },
        [](SelfCommissioning& w) -> wxWizardPage* { return w.GetStartPage(); },
        nullptr,  // the activation page passes on its own
        [](SelfCommissioning& w) -> wxWizardPage* { return w.GetActivePage(); },
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.what);
        ASSERT_TRUE(document->IsConnectionOpen());
        std::chrono::steady_clock::time_point brokenAt;
        auto breakLine = [&] {
            SetFaults("link");
            brokenAt = std::chrono::steady_clock::now();
        };
        std::vector<WizardScript::Step> steps;
        for (int page = Intro; page <= c.page; ++page) {
            if (!pages[page])
                continue;
            // Release and standstill are left once Next says the drive is
            // released and at rest.
            const bool needsNext = (page == Release || page == Standstill) && page != c.page;
            steps.push_back({std::string("the page ") + std::to_string(page),
                             [get = pages[page], needsNext](SelfCommissioning& w) {
                                 return w.GetCurrentPage() == get(w) && (!needsNext || Enabled(w, wxID_FORWARD));
                             },
                             [&, page](SelfCommissioning& w) {
                                 // Broken with the start on its way: the
                                 // start itself fails on the line.
                                 if (page == c.page || (page == Start && c.page == Activation))
                                     breakLine();
                                 if (page != c.page)
                                     Click(w, wxID_FORWARD);
                             }});
        }
        std::chrono::steady_clock::time_point shownAt;
        steps.push_back({"the error page",
                         [&](SelfCommissioning& w) {
                             shownAt = std::chrono::steady_clock::now();
                             return w.GetCurrentPage() == w.GetErrorPage();
                         },
                         [&](SelfCommissioning& w) {
                             EXPECT_EQ(w.GetErrorPage()->GetMessage().utf8_string(),
                                       "ERROR:\nThe connection to the device is lost!");
                             const auto ms = std::chrono::duration_cast<std::chrono::milliseconds>(shownAt - brokenAt);
                             EXPECT_LE(ms.count(), kLostLinkMs + kLoadSlackMs)
                                 << "the loss was shown " << ms.count() << " ms after the line broke";
                             Click(w, wxID_CANCEL);
                         },
                         (kLostLinkMs + kLoadSlackMs) * 4});
        WizardScript script(std::move(steps));
        EXPECT_FALSE(RunSelfCommissioning(document.get(), host));
        EXPECT_TRUE(script.Finished()) << "the wizard ended before: " << script.Pending();
        EXPECT_TRUE(Reconnected()) << "the document did not reconnect";
    }
}

// A failed run says why: the drive's current error with its text, as the
// drive reports it with its state.
TEST_F(SecondFamilyWizard, AFailedRunGivesTheDrivesReason) {
    setenv("KESTRO_DRIVESUPPORT_SELFCOM", "fail measure=300", 1);
    wxString reason;
    document->GetTemplateText(reason, 15);
    ASSERT_EQ(reason, "Autotune failed");
    std::vector<WizardScript::Step> steps;
    const GetPageFn pages[] = {
        [](SelfCommissioning& w) -> wxWizardPage* { return w.GetIntroPage(); },
        [](SelfCommissioning& w) -> wxWizardPage* { return w.GetReleasePage(); },
        [](SelfCommissioning& w) -> wxWizardPage* { return w.GetStandstillPage(); },
        [](SelfCommissioning& w) -> wxWizardPage* { return w.GetStartPage(); },
    };
    for (GetPageFn page : pages)
        steps.push_back(
            {"the page before the measurement",
             [page](SelfCommissioning& w) { return w.GetCurrentPage() == page(w) && Enabled(w, wxID_FORWARD); },
             [](SelfCommissioning& w) { Click(w, wxID_FORWARD); }});
    steps.push_back({"the error page with the drive's reason",
                     [](SelfCommissioning& w) {
                         return w.GetCurrentPage() == w.GetErrorPage() &&
                                w.GetErrorPage()->GetMessage() != "Self Commissioning failed.";
                     },
                     [](SelfCommissioning& w) {
                         EXPECT_EQ(w.GetErrorPage()->GetMessage().utf8_string(),
                                   "Self Commissioning failed.\n15: Autotune failed");
                         Click(w, wxID_CANCEL);
                     }});
    WizardScript script(std::move(steps));
    EXPECT_FALSE(RunSelfCommissioning(document.get(), host));
    EXPECT_TRUE(script.Finished()) << "the wizard ended before: " << script.Pending();
}

}  // namespace
