/*
 * Tests what surrounds the opening, saving and closing of a document: which file names mean the
 * simulated drive, who gets a processor registered for the next open, what the access level of a
 * file permits and what is asked before changes are dropped. The first tests call these steps one
 * at a time on a test document. The last ones go through OnOpenDocument of the real document
 * classes, using the demonstration file or a copy of it. The registration and the access level
 * belong to the whole process, so a test must not leave them changed for the next.
 */
#include "documents/documentkinds.h"

#include "comm/kestrosimulator.h"
#include "documents/inverterdocument.h"
#include "documents/kestrodocumentkinds.h"
#include "documents/kestrofileformats.h"
#include "documents/kestroparameterobjectvector.h"
#include "documents/kestroparametertemplates.h"
#include "gui/lookatdialog.h"
#include "gui/messagedialog.h"
#include "kestrofixture.h"
#include "support/guitest.h"
#include "support/testenv.h"
#include "testdocument.h"

#include <gtest/gtest.h>
#include <wx/filefn.h>


namespace {

using doctest::TestCatalogue;
using doctest::TestDocument;
using mvx::MessageDialog;
using AnswerPrompt = LookAtDialog<MessageDialog>;

// The demonstration file of the simulated drive, as shipped.
const wxString kDemoFile = KESTRO_BIN_DIR "/resources/@SIMULATOR@demo.kst";

// Counts its runs, so a test can tell a processor that was run from one that was only registered
// or taken.
class CountingProcessor : public KestroDocumentProcessor {
public:
    void Process(InverterDocument&) override { ++runs; }
    int runs = 0;
};

class DocumentKinds : public doctest::KestroTest {
protected:
    void SetUp() override {
        KestroTest::SetUp();
        dir = testenv::MakeTempDir();
    }
    void TearDown() override {
        // The registered processors are local variables of the tests and are gone by now, so a
        // pointer that was not taken must not stay for the next open.
        SetNextDocumentProcessor(nullptr);
        KestroTest::TearDown();
    }
    wxString Path(const char* name) const { return wxString::FromUTF8(dir + "/" + name); }

    std::string dir;
    TestCatalogue catalogue;
};

TEST_F(DocumentKinds, SimulatorFilesAreKnownByTheirNameInAnyCase) {
    // The mark has to begin the last part of the path, in any case of letters, and nothing need
    // follow it. As the name of a folder or in the middle of a file name it does not count.
    const std::pair<const char*, bool> names[] = {
        {"/data/@SIMULATOR@demo.kst", true}, {"@simulator@x.kst", true},  {"@Simulator@", true},
        {"/@SIMULATOR@/demo.kst", false},    {"demo@SIMULATOR@.kst", false}, {"simulator.spf", false},
    };
    for (const auto& [name, simulator] : names)
        EXPECT_EQ(IsSimulatorFileName(name), simulator) << name;
}

TEST_F(DocumentKinds, ProcessorRunsOnceAndAnUnusedRegistrationIsDropped) {
    CountingProcessor processor;
    EXPECT_EQ(TakeNextDocumentProcessor(), nullptr);
    {
        ScopedDocumentProcessor registration(processor);
        // Taking also clears the registration, so the second call gives null and one registration
        // cannot serve two opens.
        KestroDocumentProcessor* taken = TakeNextDocumentProcessor();
        ASSERT_EQ(taken, &processor);
        EXPECT_EQ(TakeNextDocumentProcessor(), nullptr);
    }
    {
        // The open request that followed was a plain file: nobody took it.
        ScopedDocumentProcessor registration(processor);
    }
    EXPECT_EQ(TakeNextDocumentProcessor(), nullptr);
    // A later registration of someone else's is left alone.
    CountingProcessor other;
    {
        ScopedDocumentProcessor registration(processor);
        // When the scope ends, the registered pointer is no longer the one that registration set.
        // Its destructor has to compare before clearing, or it would drop the processor of someone
        // else.
        SetNextDocumentProcessor(&other);
    }
    EXPECT_EQ(TakeNextDocumentProcessor(), &other);
}

TEST_F(DocumentKinds, OpeningAFileMakesTheMainFamilysTemplatesWhenThereAreNone) {
    UseShippedResources();
    TestDocument writer(catalogue);
    writer.GetParameterVector()->CreateWithProperty(0x20001, "value", mv::Value(50.0));
    ASSERT_TRUE(writer.SaveDocumentFile(Path("plain.kst"), MakeKestroFileFormat()));

    // Built without the catalogue, so it has no templates, as the next line makes sure. Opening
    // the file has to supply them.
    TestDocument document;
    ASSERT_FALSE(document.GetParameterTemplates());
    ASSERT_TRUE(document.OpenKestroFile(Path("plain.kst"), MakeKestroFileFormat()));
    EXPECT_TRUE(dynamic_cast<KestroParameterTemplates*>(document.GetParameterTemplates()));
    EXPECT_EQ(document.GetState(), InverterDocument::StateReady);
    // Loading fills the parameter vector, but that must not count as a change by the user.
    EXPECT_FALSE(document.IsModified());
    EXPECT_EQ(document.GetParameterVector()->GetDouble(0x20001, "value"), 50.0);

    // A file of another kind fails with the container's header text and
    // stays in the opening state.
    TestDocument wrongKind(catalogue);
    EXPECT_FALSE(wrongKind.OpenKestroFile(Path("plain.kst"), MakeKestroMotorParameterFileFormat()));
    EXPECT_EQ(wrongKind.GetState(), InverterDocument::StateOpening);
    ASSERT_FALSE(Shown().empty());
    EXPECT_TRUE(Shown().back().message.StartsWith("E10210")) << Shown().back().message;
}

TEST_F(DocumentKinds, FilesOfAHigherLevelCanBeViewedButNotSaved) {
    struct Case {
        int32_t writtenAt;
        int32_t openedAt;
        bool saveAllowed;
    };
    // Saving is allowed when the level at opening is at least the level of writing: 2 against 5 is
    // refused, 2 against 2 and 4 against 3 pass.
    for (const Case& c : {Case{5, 2, false}, Case{2, 2, true}, Case{3, 4, true}}) {
        SCOPED_TRACE(c.writtenAt);
        KESTROpc::SetAccessLevel(c.writtenAt);
        TestDocument writer(catalogue);
        writer.GetParameterVector()->Create(0x20001);
        ASSERT_TRUE(writer.SaveParameterUpdate(Path("u.kstdownload")));
        // Changed only after the file is written, since the stamp takes the level in force during
        // the save.
        KESTROpc::SetAccessLevel(c.openedAt);
        TestDocument reader(catalogue);
        ASSERT_TRUE(reader.OpenKestroFile(Path("u.kstdownload"), MakeKestroParameterUpdateFileFormat()));
        EXPECT_EQ(reader.GetFileAccessLevel(), c.writtenAt);
        // The limit is a separate step with the level read from the file. It covers both saving
        // and saving under another name.
        reader.RestrictSavingBelow(reader.GetFileAccessLevel());
        EXPECT_EQ(reader.IsSaveAllowed(), c.saveAllowed);
        EXPECT_EQ(reader.IsSaveAsAllowed(), c.saveAllowed);
    }
    // Without a stamp a file counts as written at level 3.
    TestDocument unstamped(catalogue);
    EXPECT_EQ(unstamped.GetFileAccessLevel(), 3);
}

TEST_F(DocumentKinds, DeviceQuestionOnlyForAConnectedReadyDocumentWithChanges) {
    TestDocument document(catalogue);
    InverterParameterObjectVector& v = *document.GetParameterVector();
    v.CreateWithProperty(0x20001, "value", mv::Value(1.0));
    // Sets the starting point, so that the step from 1.0 to 2.0 is the one change the question can
    // be about.
    v.MarkClean(nullptr);
    v.SetProperty(0x20001, "value", mv::Value(2.0));

    // Each of the next checks breaks one condition while the change stays. A document still
    // reading and one on the simulator give wxID_OK, one without a port gives wxID_CLOSE, all
    // without a box.
    document.EnterState(InverterDocument::StateReading);
    document.SetDevicePort(DevicePort(DevicePort::TypeSpf, "COM1", "", "", ""));
    EXPECT_EQ(document.AskWriteChangedParameters(), wxID_OK);
    document.EnterState(InverterDocument::StateReady);
    document.SetDevicePort(DevicePort(DevicePort::TypeSimulator, "", "", "", ""));
    EXPECT_EQ(document.AskWriteChangedParameters(), wxID_OK);
    document.SetDevicePort(DevicePort());
    EXPECT_EQ(document.AskWriteChangedParameters(), wxID_CLOSE);

    document.SetDevicePort(DevicePort(DevicePort::TypeSpf, "COM1", "", "", ""));
    for (int answer : {wxID_SAVE, wxID_CLOSE, wxID_ABORT}) {
        SCOPED_TRACE(answer);
        // wxID_CLOSE is also what comes back when nothing is asked, so the returned value alone
        // would not prove that the box was up.
        bool looked = false;
        wxTEST_DIALOG(EXPECT_EQ(document.AskWriteChangedParameters(), answer), AnswerPrompt([&](MessageDialog& d) {
                          looked = true;
                          EXPECT_EQ(d.GetMessage(), "There are changed parameters. Write changed parameters to device?");
                          EXPECT_TRUE(d.GetTitle().StartsWith("close - ")) << d.GetTitle();
                          EXPECT_EQ(d.FindWindow(wxID_SAVE)->GetLabel(), "&Write and close");
                          EXPECT_EQ(d.FindWindow(wxID_CLOSE)->GetLabel(), "&Discard and close");
                          EXPECT_TRUE(d.FindWindow(wxID_ABORT));
                          return answer;
                      }));
        EXPECT_TRUE(looked);
    }
    // Still connected and ready, but without changed objects there is nothing to ask, and the
    // answer is wxID_CLOSE at once.
    v.MarkClean(nullptr);
    EXPECT_EQ(document.AskWriteChangedParameters(), wxID_CLOSE);
}

TEST_F(DocumentKinds, FinishedSaveClearsTheMarksOnlyWhenAsked) {
    TestDocument document(catalogue);
    InverterParameterObjectVector& v = *document.GetParameterVector();
    v.CreateWithProperty(0x20001, "value", mv::Value(1.0));
    v.MarkClean(nullptr);
    v.SetProperty(0x20001, "value", mv::Value(2.0));
    document.Modify(true);
    // Clears the mark of the document but not those of its objects. AskWriteChangedParameters goes
    // by the object marks, so a file save of this kind does not silence the question about the
    // device.
    document.FinishFileSave(false);
    EXPECT_FALSE(document.IsModified());
    EXPECT_TRUE(v.IsModified(0x20001));
    // Set again, so that the second call has a document mark to clear as well.
    document.Modify(true);
    document.FinishFileSave(true);
    EXPECT_FALSE(document.IsModified());
    EXPECT_FALSE(v.IsModified(0x20001));
}

// The shipped demonstration file is a device parameter file that every
// template of the main family knows and that starts the simulator.
TEST_F(DocumentKinds, ShippedDemoFileFeedsTheSimulator) {
    UseShippedResources();
    ASSERT_TRUE(IsSimulatorFileName(kDemoFile));
    mvxEncodedFile detected;
    ASSERT_TRUE(DetectKestroFileFormat(kDemoFile, detected, nullptr));
    EXPECT_EQ(detected.typeCode, "*TN*");

    TestDocument document;
    ASSERT_TRUE(document.OpenKestroFile(kDemoFile, MakeKestroFileFormat()));
    EXPECT_TRUE(Shown().empty()) << Shown()[0].message;
    const InverterParameterObjectVector& v = *document.GetParameterVector();
    // These templates exist only because OpenKestroFile made them, so they must be fetched after
    // the file is open.
    mvx::ParameterObjectVector& templates = document.GetParameterTemplates()->GetTemplateVector();
    for (size_t i = 0; i < v.GetCount(); ++i) {
        const uint32_t id = v.GetAt(i)->GetId();
        // The file's own information needs no template.
        if (id != 0xF0001 && id != 0x1F0001) {
            EXPECT_TRUE(templates.Find(id)) << wxString::Format("#%08X", id);
        }
    }
    // The loop above would pass on an empty file; this list makes sure that the expected
    // parameters are really there.
    for (uint32_t id : {0x20001u, 0x20144u, 0x20146u, 0x20147u, 0x20148u, 0x20149u, 0x2014Au, 0x20170u, 0x20173u,
                        0x5000Cu, 0xC0001u, 0x6004Au, 0x70058u})
        EXPECT_TRUE(v.Find(id)) << wxString::Format("#%08X", id);
    EXPECT_GT(document.GetDeviceVersion(), 0);

    KestroSimulator& simulator = KestroSimulator::Instance();
    // The simulator is one instance for the whole process, so this needs its RemoveUser at the
    // end, or a user stays counted in later tests.
    simulator.AddUser();
    simulator.ReadSettings(*document.GetParameterVector());
    // The model writes its live values into the document's objects.
    EXPECT_TRUE(v.HasProperty(0x70058, "value"));
    simulator.RemoveUser();
}

// The four document classes open their own kind of file.

TEST_F(DocumentKinds, ADeviceParameterFileOpensWithoutADrive) {
    UseShippedResources();
    // Same content under a name without the mark: the name alone decides that no simulated drive
    // starts.
    const wxString copy = Path("drive.kst");
    ASSERT_TRUE(wxCopyFile(kDemoFile, copy));
    CountingProcessor processor;
    SetNextDocumentProcessor(&processor);
    KestroDeviceDocument document;
    ASSERT_TRUE(document.OnOpenDocument(copy));
    EXPECT_EQ(document.GetState(), InverterDocument::StateReady);
    EXPECT_FALSE(document.HasDevicePort());
    EXPECT_FALSE(document.IsSimulator());
    EXPECT_TRUE(document.GetParameterVector()->Find(0x20001));
    // Only a simulator document takes the processor.
    EXPECT_EQ(processor.runs, 0);
    // The processor is still registered, which shows that the open did not take it. Taking it here
    // also removes the pointer before the object goes.
    EXPECT_EQ(TakeNextDocumentProcessor(), &processor);
}

TEST_F(DocumentKinds, TheDemonstrationFileOpensTheSimulatedDrive) {
    UseShippedResources();
    CountingProcessor processor;
    SetNextDocumentProcessor(&processor);
    {
        // The document lives in a block of its own, so it is closed and destroyed while the
        // processor still exists.
        KestroDeviceDocument document;
        ASSERT_TRUE(document.OnOpenDocument(kDemoFile)) << (Shown().empty() ? wxString() : Shown()[0].message);
        EXPECT_TRUE(document.IsSimulator());
        EXPECT_TRUE(document.HasDevicePort());
        EXPECT_EQ(processor.runs, 1);
        EXPECT_EQ(TakeNextDocumentProcessor(), nullptr);
        // The simulated drive writes its live values into the document.
        EXPECT_TRUE(document.GetParameterVector()->HasProperty(0x70058, "value"));
        // The file's values stand; the simulated drive answers the connect.
        EXPECT_TRUE(guitest::WaitFor([&] { return document.IsConnectionOpen(); }));
        EXPECT_EQ(document.GetState(), InverterDocument::StateReady);
    }
}

TEST_F(DocumentKinds, WhatIsNeitherAConnectionNorAFileDoesNotOpen) {
    UseShippedResources();
    // The first name lacks the mark of the simulator despite its wording, and the second points
    // into a folder that does not exist. Both must fail without leaving a simulator behind.
    for (const wchar_t* path : {L"simulator.spf", L"/no/such/folder/drive.kst"}) {
        KestroDeviceDocument document;
        EXPECT_FALSE(document.OnOpenDocument(path)) << path;
        EXPECT_FALSE(document.IsSimulator()) << path;
    }
}

TEST_F(DocumentKinds, TheOtherKindsRefuseADeviceFile) {
    UseShippedResources();
    // The file is intact and carries the tag of a device parameter file, so a refusal below comes
    // from its kind and not from damage.
    const wxString copy = Path("drive.kst");
    ASSERT_TRUE(wxCopyFile(kDemoFile, copy));
    kestroDownloadDocument download;
    EXPECT_FALSE(download.OnOpenDocument(copy));
    KestroMotorDocument motor;
    EXPECT_FALSE(motor.OnOpenDocument(copy));
    KestroOscilloscopeDocument scope;
    EXPECT_FALSE(scope.OnOpenDocument(copy));
}

}  // namespace
