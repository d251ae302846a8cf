// Items laid out as the view panels lay them out (each at its best size,
// one under the other) show everything whole: the layout check finds no
// control smaller than it needs, no cut text and no column out of view.

#include "kindsfixture.h"
#include "support/layoutcheck.h"

#include <gtest/gtest.h>
#include <wx/sizer.h>

#include <vector>

namespace {

using kindstest::Attributes;

struct ItemCase {
    const char* what;
    const wchar_t* type;
    std::vector<std::pair<const char*, wxString>> attributes;
};

class ItemLayout : public kindstest::KindsTest {
protected:
    // The item on the host panel at its best size, the host fitted around
    // it and the frame around the host.
    void PlaceAtBestSize(ControlItem* item) {
        auto* sizer = new wxBoxSizer(wxVERTICAL);
        sizer->Add(item, 0, wxALL, 10);
        host->SetSizer(sizer);
        sizer->SetSizeHints(host);
        frame->SetClientSize(host->GetSize());
        frame->Layout();
        Settle();
    }
};

TEST_F(ItemLayout, EachKindShowsWholeAtItsBestSize) {
    MakeDevice();
    const ItemCase cases[] = {
        {"error list", L"ListCtrlError", {{"paramobjid", kindstest::Hex(0x70076)}}},
    };
    for (const ItemCase& c : cases) {
        SCOPED_TRACE(c.what);
        PropertyMap attributes = FileAttributes({});
        for (const auto& [name, value] : c.attributes)
            attributes.Set(name, value);
        ControlItem* item = Make(c.type, attributes, &document);
        ASSERT_TRUE(item && item->IsValid()) << (item ? item->GetErrorText() : wxString());
        PlaceAtBestSize(item);
        const std::vector<layoutcheck::Finding> findings = layoutcheck::Check(frame);
        EXPECT_TRUE(findings.empty()) << layoutcheck::Describe(findings).utf8_string();
        host->SetSizer(nullptr);
        item->Destroy();
        Settle();
    }
}

}  // namespace
