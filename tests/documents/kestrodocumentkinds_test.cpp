/*
 * Opens files through the device document and the other document kinds and checks what each makes
 * of them. The file name decides the path: the demonstration file under its own name starts the
 * simulated drive and uses up the processor set beforehand, while a copy under a plain name opens
 * as parameters without a port. The processor waits in a global slot, so it has to be set before
 * the document is opened and cleared after each test.
 */
#include "documents/kestrodocumentkinds.h"

#include "documents/documentkinds.h"
#include "documents/inverterparameterobjectvector.h"
#include "kestrofixture.h"
#include "support/guitest.h"
#include "support/testenv.h"

#include <gtest/gtest.h>
#include <wx/filefn.h>

namespace {

const wxString kDemoFile = KESTRO_BIN_DIR "/resources/@SIMULATOR@demo.kst";

class CountingProcessor : public KestroDocumentProcessor {
public:
    void Process(InverterDocument&) override { ++runs; }
    int runs = 0;
};

class KestroDocumentKinds : public doctest::KestroTest {
protected:
    void SetUp() override {
        KestroTest::SetUp();
        UseShippedResources();
        dir = testenv::MakeTempDir();
    }
    void TearDown() override {
        // The slot may still point to a processor that was local to the test and no longer exists.
        SetNextDocumentProcessor(nullptr);
        KestroTest::TearDown();
    }
    wxString Path(const char* name) const { return wxString::FromUTF8(dir + "/" + name); }

    std::string dir;
};

TEST_F(KestroDocumentKinds, ADeviceParameterFileOpensWithoutADrive) {
    // Same content as the demonstration file; only the name without the simulator mark differs.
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
    // Still in the slot, so opening this document did not take it.
    EXPECT_EQ(TakeNextDocumentProcessor(), &processor);
}

TEST_F(KestroDocumentKinds, TheDemonstrationFileOpensTheSimulatedDrive) {
    CountingProcessor processor;
    SetNextDocumentProcessor(&processor);
    {
        // Declared after the processor, so the document is destroyed first.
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

TEST_F(KestroDocumentKinds, WhatIsNeitherAConnectionNorAFileDoesNotOpen) {
    for (const wchar_t* path : {L"simulator.spf", L"/no/such/folder/drive.kst"}) {
        KestroDeviceDocument document;
        EXPECT_FALSE(document.OnOpenDocument(path)) << path;
        EXPECT_FALSE(document.IsSimulator()) << path;
    }
}

TEST_F(KestroDocumentKinds, TheOtherKindsRefuseADeviceFile) {
    // KestroDeviceDocument opens this same copy, so each refusal below comes from the kind of
    // document and not from a bad file.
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
