#pragma once

// Side bar tests: a frame holding one side bar for a test document whose
// parameters the test chooses, with the real item kinds registered.

#include "controls/registercontrolitems.h"
#include "documents/testdocument.h"
#include "shell/controlitem.h"
#include "shell/sidebarpanel.h"
#include "shellfixture.h"

#include <wx/config.h>
#include <wx/frame.h>
#include <wx/weakref.h>

#include <memory>
#include <vector>

namespace sidebartest {

using doctest::PropertyList;
using doctest::TestDocument;

class SideBarTest : public shelltest::ShellTest {
protected:
    void SetUp() override {
        ShellTest::SetUp();
        RegisterControlItems();
        document = std::make_unique<TestDocument>();
        frame = new wxFrame(nullptr, wxID_ANY, "side bar", wxPoint(40, 40), wxSize(300, 500));
        frame->Show();
    }
    void TearDown() override {
        if (sideBar)
            sideBar->Destroy();
        if (frame)
            frame->Destroy();
        guitest::WaitFor([this] { return !frame; });
        document.reset();
        ShellTest::TearDown();
    }
    void Add(uint32_t id, PropertyList properties) {
        doctest::AddCleanObject(*document->GetParameterVector(), id, properties);
    }
    // A number parameter that the factory shows as an edit row.
    void AddNumber(uint32_t id, double value = 1.5) { Add(id, {{"value", value}, {"label", "Number"}}); }
    SideBarPanel* Build(const wxString& name = wxString()) {
        if (sideBar)
            sideBar->Destroy();
        sideBar = new SideBarPanel(document.get(), frame, wxID_ANY, wxPoint(0, 0), wxSize(300, 500));
        if (!name.empty())
            sideBar->SetName(name);
        sideBar->Show();
        frame->Layout();
        guitest::Yield();
        return sideBar;
    }
    // Ends the side bar as the main frame does and reads the configuration
    // file again, as the next start of the program would.
    void CloseAndRestart() {
        if (sideBar) {
            sideBar->DetachDocument();
            sideBar->Destroy();
            sideBar = nullptr;
        }
        wxConfigBase::Get()->Flush();
        delete wxConfigBase::Set(nullptr);
        wxConfigBase::Get(true);
    }
    std::vector<uint32_t> Ids() const {
        std::vector<uint32_t> ids;
        for (const ControlItem* item : sideBar->GetItems())
            ids.push_back(item->GetAttributes().GetULong("valueid", 0));
        return ids;
    }

    std::unique_ptr<TestDocument> document;
    wxWeakRef<wxFrame> frame;
    wxWeakRef<SideBarPanel> sideBar;
};

}  // namespace sidebartest
