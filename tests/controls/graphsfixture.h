#pragma once

// The graphic items on the simulated drive: the demonstration file opened
// as the program opens it, a frame with a status bar and a panel to host
// the items, and the "control" elements of the shipped graphs page read
// into attribute lists as the page host builds them.

#include "controls/registercontrolitems.h"
#include "documents/inverterdocument.h"
#include "documents/kestrodocumentkinds.h"
#include "documents/kestrofixture.h"
#include "documents/shellservices.h"
#include "platform/xmlnode.h"
#include "shell/controlitem.h"
#include "shell/controlitemfactory.h"
#include "documents/inverterparameterobjectvector.h"
#include "support/guitest.h"
#include "support/testenv.h"

#include <gtest/gtest.h>
#include <wx/filefn.h>
#include <wx/frame.h>
#include <wx/panel.h>
#include <wx/weakref.h>

#include <memory>
#include <vector>

namespace graphstest {

inline const wxString kDemoFile = KESTRO_BIN_DIR "/resources/@SIMULATOR@demo.kst";
// Where the program reads its pages: the "schematics" folder beside it.
inline const wxString kGraphsPage = KESTRO_BIN_DIR "/schematics/graphs.xml";

// Live values of the simulated drive (group 6) the page shows.
constexpr uint32_t kFrequency = 0x60049;
constexpr uint32_t kMotorVoltage = 0x6004A;
constexpr uint32_t kMotorCurrent = 0x6004B;
constexpr uint32_t kDcLinkVoltage = 0x6004D;

// Every "control" element of a page as the page host hands it to the
// factory: "background" = "transparent", the element's attributes as
// texts, "basepath" = the page file.
inline std::vector<PropertyMap> ReadPageControls(const wxString& path) {
    std::vector<PropertyMap> controls;
    xmlkit::XmlResults results;
    const xmlkit::XmlNode page = xmlkit::XmlNode::ParseFile(path, L"schematic", &results);
    EXPECT_EQ(results.error, xmlkit::XmlErrorNone) << path << " line " << results.line;
    for (int i = 0; page && i < page.ChildCount("control"); ++i) {
        const xmlkit::XmlNode control = page.GetChild("control", i);
        PropertyMap attributes;
        attributes.Set("background", L"transparent");
        for (int a = 0; a < control.AttributeCount(); ++a)
            attributes.Set(control.AttributeName(a), control.AttributeValue(a));
        attributes.Set("basepath", path);
        controls.push_back(attributes);
    }
    return controls;
}

// The simulated drive's document, keeping a list of the reads it is asked
// for; the reads go on to the drive as ever.
class RecordingDocument : public KestroDeviceDocument {
public:
    bool ReadParameter(uint32_t id) override {
        reads.push_back(id);
        return KestroDeviceDocument::ReadParameter(id);
    }
    std::vector<uint32_t> reads;
};

class ItemsOnSimulator : public doctest::KestroTest {
protected:
    void SetUp() override {
        KestroTest::SetUp();
        UseShippedResources();
        SetProgramDirOverride(KESTRO_BIN_DIR);
        RegisterControlItems();
        frame = new wxFrame(nullptr, wxID_ANY, "items", wxPoint(20, 20), wxSize(1000, 700));
        frame->CreateStatusBar();
        panel = new wxPanel(frame);
        frame->Show();
        frame->Layout();
    }
    void TearDown() override {
        if (frame)
            frame->Destroy();
        guitest::WaitFor([this] { return !frame; });
        document.reset();
        file.reset();
        SetProgramDirOverride(wxString());
        KestroTest::TearDown();
    }

    // The simulated drive's document, connected.
    InverterDocument* Simulator() {
        if (!document) {
            document = std::make_unique<RecordingDocument>();
            EXPECT_TRUE(document->OnOpenDocument(kDemoFile)) << (Shown().empty() ? wxString() : Shown()[0].message);
            EXPECT_TRUE(guitest::WaitFor([this] { return document->IsConnectionOpen(); }, 10000))
                << "the simulated drive did not connect";
        }
        return document.get();
    }

    // A copy of the demonstration file opened as a plain file: no drive,
    // no connection.
    InverterDocument* FileDocument() {
        if (!file) {
            const wxString copy = wxString::FromUTF8(testenv::MakeTempDir() + "/drive.kst");
            EXPECT_TRUE(wxCopyFile(kDemoFile, copy));
            file = std::make_unique<KestroDeviceDocument>();
            EXPECT_TRUE(file->OnOpenDocument(copy));
        }
        return file.get();
    }

    // The attributes of the n-th control of that type on the graphs page.
    static PropertyMap PageControl(const wxString& type, int n = 0) {
        for (const PropertyMap& attributes : ReadPageControls(kGraphsPage))
            if (attributes.GetString("type", wxString()) == type && n-- == 0)
                return attributes;
        ADD_FAILURE() << "the graphs page has no control of type " << type;
        return PropertyMap();
    }

    ControlItem* Create(const wxString& type, const PropertyMap& attributes, InverterDocument* doc) {
        ControlItem* item = ControlItemFactory::CreateByType(type, attributes, doc, panel, wxID_ANY);
        EXPECT_NE(item, nullptr) << type;
        return item;
    }
    template <class Item>
    Item* CreateAs(const wxString& type, const PropertyMap& attributes, InverterDocument* doc) {
        ControlItem* item = Create(type, attributes, doc);
        auto* typed = dynamic_cast<Item*>(item);
        EXPECT_NE(typed, nullptr) << type;
        return typed;
    }

    // Stores a property without writing it to the drive; the document
    // notifies the subscribers.
    static void Store(InverterDocument* doc, uint32_t id, const wxString& name, const mv::Value& value) {
        doc->GetParameterVector()->SetProperty(id, name, value);
        doc->NotifyParameterChanged(id);
    }
    void Store(uint32_t id, const wxString& name, const mv::Value& value) { Store(document.get(), id, name, value); }
    // A parameter of its own for a test, with these properties.
    void AddParameter(uint32_t id, doctest::PropertyList properties) {
        doctest::AddCleanObject(*Simulator()->GetParameterVector(), id, properties);
    }
    // Lets the queued notifications reach the items.
    static void Settle() {
        for (int i = 0; i < 3; ++i)
            guitest::Yield();
    }

    wxWeakRef<wxFrame> frame;
    wxPanel* panel = nullptr;
    std::unique_ptr<RecordingDocument> document;
    std::unique_ptr<KestroDeviceDocument> file;
};

}  // namespace graphstest
