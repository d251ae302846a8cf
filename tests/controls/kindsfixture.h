#pragma once

// The host of the item-kind tests: a frame with a panel on which items are
// made by type name from attribute lists, the way a control-panel file
// gives them (every attribute a text), on a document of the tests whose
// parameters each test sets up.

#include "controls/itemsupport.h"
#include "controls/registercontrolitems.h"
#include "documents/documentdialogs.h"
#include "documents/documentfixture.h"
#include "documents/testdocument.h"
#include "shell/controlitem.h"
#include "shell/controlitemfactory.h"
#include "support/guitest.h"

#include <gtest/gtest.h>
#include <wx/dcmemory.h>
#include <wx/frame.h>
#include <wx/panel.h>
#include <wx/weakref.h>

#include <initializer_list>
#include <utility>

namespace kindstest {

using Attributes = std::initializer_list<std::pair<const char*, wxString>>;

inline wxString Hex(uint32_t id) { return wxString::Format("0x%X", id); }

class KindsTest : public doctest::DocumentTest {
protected:
    void SetUp() override {
        DocumentTest::SetUp();
        RegisterControlItems();
        WarningAnswer() = 5106;
        InstallDocumentDialogs({.controlWarning = [](wxWindow*) -> int32_t { return WarningAnswer(); }});
        frame = new wxFrame(nullptr, wxID_ANY, "items", wxPoint(30, 30), wxSize(600, 400));
        host = new wxPanel(frame, wxID_ANY);
        host->SetBackgroundColour(wxColour(232, 232, 232));
        frame->Show();
        // Screen positions (anchors, layout origins) need the frame mapped.
        ASSERT_TRUE(guitest::WaitFor([this] {
            return frame->IsShownOnScreen() && host->IsShownOnScreen() && host->GetScreenPosition() != wxPoint(0, 0);
        }))
            << "the test frame did not show";
        guitest::Yield();
        now = 1'700'000'000'000ull;
        itemsupport::SetClockForTests([this] { return now; });
    }
    void TearDown() override {
        itemsupport::SetClockForTests(nullptr);
        InstallDocumentDialogs({});
        if (frame)
            frame->Destroy();
        guitest::WaitFor([this] { return !frame; });
        DocumentTest::TearDown();
    }

    InverterParameterObjectVector& Vector() { return *document.GetParameterVector(); }
    void AddClean(uint32_t id, doctest::PropertyList properties) { doctest::AddCleanObject(Vector(), id, properties); }
    void MakeDevice() { document.SetDevicePort(DevicePort::FromString(L"tcp.spf:COM1?192.168.0.10")); }

    // Attributes as a control-panel file gives them: texts, "background"
    // transparent first.
    static PropertyMap FileAttributes(Attributes attributes) {
        PropertyMap map;
        map.Set("background", wxString("transparent"));
        for (const auto& [name, value] : attributes)
            map.Set(name, value);
        return map;
    }
    ControlItem* Make(const wxString& type, const PropertyMap& attributes, InverterDocument* on) {
        return ControlItemFactory::CreateByType(type, attributes, on, host, wxID_ANY, wxDefaultPosition,
                                                wxDefaultSize, 0, "ControlItem");
    }
    ControlItem* Make(const wxString& type, Attributes attributes) {
        return Make(type, FileAttributes(attributes), &document);
    }
    template <typename Item>
    Item* MakeAs(const wxString& type, Attributes attributes) {
        ControlItem* item = Make(type, attributes);
        auto* typed = dynamic_cast<Item*>(item);
        EXPECT_NE(typed, nullptr) << type;
        return typed;
    }
    // Lets the document's queued notifications reach the items.
    static void Settle() {
        guitest::Yield();
        guitest::Yield();
    }
    // What the manual-control warning answers: 5106 takes control.
    static int32_t& WarningAnswer() {
        static int32_t answer = 5106;
        return answer;
    }
    static wxString LastError() { return Shown().empty() ? wxString() : Shown().back().message; }

    doctest::TestCatalogue catalogue;
    doctest::TestDocument document{catalogue};
    wxWeakRef<wxFrame> frame;
    wxPanel* host = nullptr;
    uint64_t now = 0;
};

// What a window shows, drawn by its own paint code into a memory bitmap
// of its size.
template <typename Draw>
wxImage DrawnImage(const wxSize& size, Draw draw) {
    wxBitmap bitmap(size.x, size.y, 24);
    {
        wxMemoryDC dc(bitmap);
        dc.SetBackground(*wxWHITE_BRUSH);
        dc.Clear();
        draw(dc);
    }
    return bitmap.ConvertToImage();
}

inline wxColour PixelAt(const wxImage& image, int x, int y) {
    return wxColour(image.GetRed(x, y), image.GetGreen(x, y), image.GetBlue(x, y));
}

// The sizers of a page ask every row for its best size at each layout: the
// caption and the rows' reference texts are measured once while the font
// stays (the row was laid out once when it was made), and a new font
// measures them anew and sizes the row to it. `item` counts its measures
// (guitest::Measuring).
template <class Item>
void ExpectBestSizeMeasuredOncePerFont(Item* item) {
    const wxFont normal = item->GetFont();
    const wxFont bigger = normal.Scaled(2.0f);
    wxSize normalSize;
    const struct {
        const wxFont* font;
        bool measured;
    } layouts[] = {{&normal, false}, {&normal, false}, {&bigger, true}, {&bigger, false}, {&normal, true}};
    for (const auto& layout : layouts) {
        item->SetFont(*layout.font);
        item->InvalidateBestSize();
        const int before = item->measures;
        const wxSize size = item->GetBestSize();
        EXPECT_EQ(item->measures > before, layout.measured) << layout.font->GetPointSize() << " pt";
        if (layout.font == &normal && normalSize == wxSize())
            normalSize = size;
        if (layout.font == &normal)
            EXPECT_EQ(size, normalSize);
        else
            EXPECT_GT(size.x, normalSize.x);
    }
}

}  // namespace kindstest
