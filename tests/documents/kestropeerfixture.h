#pragma once

// A main-family document connected to the drive peer over TCP: a document
// manager with the family's template, the document with one view whose
// frame plays the main window (it runs the read command the document asks
// for and keeps the text commands it is sent), and the peer's drive with
// its running values. The peer listens on port 80, so these tests need
// root and are skipped without it.

#include "comm/peerfixture.h"
#include "comm/spfnumbers.h"
#include "documents/commandids.h"
#include "documents/kestrodocument.h"
#include "documents/readparametersdialog.h"
#include "files/commandevent.h"
#include "gui/docmanager.h"
#include "kestrofixture.h"
#include "support/guitest.h"
#include "tools/drivetables.h"
#include "tools/drivevalues.h"

#include <wx/frame.h>
#include <wx/weakref.h>

#include <memory>
#include <string>
#include <vector>

#if defined(__has_feature)
#if __has_feature(address_sanitizer)
#define KESTRO_TEST_ASAN 1
#endif
#endif
#if defined(__SANITIZE_ADDRESS__)
#define KESTRO_TEST_ASAN 1
#endif
#ifdef KESTRO_TEST_ASAN
// The address sanitizer's runtime answers whether it has a block allocated
// at an address (g++ installs no header for its interface).
extern "C" int __sanitizer_get_ownership(const volatile void* pointer);
#endif

namespace doctest {

// True while the block the pointer points at is still allocated; in a
// build without the address sanitizer nothing can be told (true).
inline bool IsLiveAllocation(const void* pointer) {
#ifdef KESTRO_TEST_ASAN
    return __sanitizer_get_ownership(pointer) != 0;
#else
    (void)pointer;
    return true;
#endif
}

inline constexpr bool kCanSeeFrees =
#ifdef KESTRO_TEST_ASAN
    true;
#else
    false;
#endif

class DeviceView : public wxView {
public:
    void OnDraw(wxDC*) override {}
    void OnUpdate(wxView*, wxObject*) override { ++updates; }
    int updates = 0;
};

// The main window as far as a device document needs it.
class DeviceFrame : public wxFrame {
public:
    DeviceFrame() : wxFrame(nullptr, wxID_ANY, "drive", wxPoint(50, 50), wxSize(400, 300)) {
        Bind(wxEVT_MENU, &DeviceFrame::OnRead, this, ID_READ_FROM_DEVICE);
        Bind(mvxEVT_COMMAND_STRING, [this](mvxCommandEvent& event) { commands.push_back(event.GetString()); });
    }
    void OnRead(wxCommandEvent&) {
        ++readCommands;
        if (document)
            RunDeviceReadCommand(this, document.get());
    }

    wxWeakRef<KestroDocument> document;
    int readCommands = 0;
    std::vector<wxString> commands;
};

// Counts the notifications of one id.
class Subscriber : public wxEvtHandler {
public:
    Subscriber() { Bind(wxEVT_COMMAND_ENTER, [this](wxCommandEvent&) { ++count; }); }
    int count = 0;
};

// A document manager with the family's template and a frame for the
// documents' views.
class KestroFrameTest : public KestroTest {
protected:
    void SetUp() override {
        KestroTest::SetUp();
        UseShippedResources();
        commtest::UseProgramFolderLibrary();
        manager = std::make_unique<mvx::DocManager>();
        docTemplate = new wxDocTemplate(manager.get(), "Drive", "*.kst", "", "kst", "KestroDocument", "View",
                                        wxCLASSINFO(KestroDocument), nullptr);
        frame = new DeviceFrame;
        frame->Show();
    }
    void TearDown() override {
        CloseDocument();
        if (frame)
            frame->Destroy();
        guitest::WaitFor([this] { return !frame; });
        manager.reset();
        KESTROpc::SetQuietMode(false);
        KestroTest::TearDown();
    }

    // A new document of the manager with its view on the frame; the
    // document may be of a test's own class.
    template <typename Document = KestroDocument>
    Document* NewDocument() {
        auto* created = new Document;
        created->SetDocumentTemplate(docTemplate);
        manager->AddDocument(created);
        view = new DeviceView;
        view->SetDocument(created);
        view->SetFrame(frame);
        document = created;
        frame->document = created;
        return created;
    }
    // Closed through the manager, without the prompt: the values count as
    // saved.
    void CloseDocument() {
        if (!document)
            return;
        document->Modify(false);
        document->GetParameterVector()->MarkClean(nullptr);
        manager->CloseDocument(document.get(), true);
        guitest::WaitFor([this] { return !document; }, 10000);
    }
    bool ShownStartsWith(const wxString& start) const {
        for (const ShownError& e : Shown())
            if (e.message.StartsWith(start))
                return true;
        return false;
    }

    std::unique_ptr<mvx::DocManager> manager;
    wxDocTemplate* docTemplate = nullptr;
    wxWeakRef<DeviceFrame> frame;
    DeviceView* view = nullptr;
    wxWeakRef<KestroDocument> document;
};

// The same with the drive peer and its running drive.
class KestroPeerTest : public KestroFrameTest {
protected:
    void SetUp() override {
        KestroFrameTest::SetUp();
        START_PEER_OR_SKIP(peer, address);
        InstallDrive(drivepeer::SmallestDrive());
    }

    void InstallDrive(const drivepeer::DriveDescription& drive) {
        drivepeer::InstallDrive(*peer, drive);
        drivepeer::InstallValueData(*peer, drive);
    }
    wxString PortText() const { return wxString(L"tcp.spf:COM1?") + address; }

    KestroDocument* OpenDocument() {
        KestroDocument* opened = NewDocument();
        EXPECT_TRUE(opened->OpenPort(PortText()));
        return opened;
    }
    // Ready, and the MMI data read to their end.
    bool WaitUntilRead(int timeoutMs = 60000) {
        return guitest::WaitFor(
                   [this] {
                       return !document || (document->GetState() == InverterDocument::StateReady &&
                                            !document->IsReadingMMIData());
                   },
                   timeoutMs) &&
               document;
    }
    bool WaitForState(int32_t state, int timeoutMs = 30000) {
        return guitest::WaitFor([&] { return !document || document->GetState() == state; }, timeoutMs) && document;
    }
    size_t CountRequests(uint8_t command, uint8_t table) const {
        size_t n = 0;
        for (const drivepeer::Request& r : peer->Requests())
            if (r.command == command && !r.data.empty() && r.data[0] == table)
                ++n;
        return n;
    }

    static constexpr uint8_t kReadTable = 2;
    static constexpr uint8_t kWriteTable = 3;

    std::unique_ptr<drivepeer::Peer> peer;
    std::string address;
};

}  // namespace doctest
