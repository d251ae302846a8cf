#pragma once

// A parameter grid on a frame of its own, and the documents it shows: the
// main family's device file of the fixtures, opened as a file document
// with the shipped templates.

#include "documents/inverterparameterobjectvector.h"
#include "documents/kestrodocumentkinds.h"
#include "documents/kestrofixture.h"
#include "paramedit/parametergrid.h"
#include "support/guitest.h"
#include "support/testenv.h"

#include <gtest/gtest.h>
#include <wx/filefn.h>
#include <wx/frame.h>
#include <wx/sizer.h>
#include <wx/textctrl.h>
#include <wx/uiaction.h>
#include "gui/popupwindow.h"
#include "gui/texteditwithunitpopupwindow.h"
#include <wx/weakref.h>

#include <memory>
#include <vector>

namespace gridtest {

inline const wxString kDeviceFile = KESTRO_TEST_DATA_DIR "/drive_parameters.kst";

class GridTest : public doctest::KestroTest {
protected:
    void SetUp() override {
        KestroTest::SetUp();
        UseShippedResources();
        dir = testenv::MakeTempDir();
        frame = new wxFrame(nullptr, wxID_ANY, "grid", wxPoint(20, 20), wxSize(900, 600));
        grid = new ParameterGrid(frame, L"panel");
        auto* sizer = new wxBoxSizer(wxVERTICAL);
        sizer->Add(grid, 1, wxEXPAND);
        frame->SetSizer(sizer);
        frame->Show();
        frame->Layout();
    }
    void TearDown() override {
        if (frame)
            frame->Destroy();
        guitest::WaitFor(NoPopupOpen);
        guitest::WaitFor([this] { return !frame; });
        file.reset();
        KestroTest::TearDown();
    }

    // A copy of the fixture file, opened as a file document.
    KestroDeviceDocument* OpenFile() {
        const wxString copy = wxString::FromUTF8(dir + "/drive.kst");
        EXPECT_TRUE(wxCopyFile(kDeviceFile, copy));
        file = std::make_unique<KestroDeviceDocument>();
        EXPECT_TRUE(file->OnOpenDocument(copy)) << (Shown().empty() ? wxString() : Shown()[0].message);
        return file.get();
    }
    InverterParameterObjectVector& Vector() { return *file->GetParameterVector(); }

    wxString Cell(uint32_t id, const wxString& key) const {
        const int row = grid->FindRow(id);
        const int col = grid->FindColumn(key);
        return row < 0 || col < 0 ? wxString("<none>") : grid->GetCellValue(row, col);
    }
    std::vector<wxString> Titles() const {
        std::vector<wxString> titles;
        for (int c = 0; c < grid->GetNumberCols(); ++c)
            titles.push_back(grid->GetColLabelValue(c));
        return titles;
    }
    // The text edit popup that a key typed into a cell opens, once its
    // field has the keyboard: the window manager has activated the popup,
    // so typed keys reach it and not the frame below.
    static mvx::TextEditWithUnitPopupWindow* WaitForEditPopup() {
        mvx::TextEditWithUnitPopupWindow* popup = nullptr;
        guitest::WaitFor([&] {
            popup = nullptr;
            for (wxWindow* w : wxTopLevelWindows)
                if (auto* p = dynamic_cast<mvx::TextEditWithUnitPopupWindow*>(w); p && !p->IsBeingDeleted())
                    popup = p;
            return popup && popup->IsShown() && popup->IsActive() && wxWindow::FindFocus() == popup->GetTextField();
        });
        guitest::Yield();
        return popup && wxWindow::FindFocus() == popup->GetTextField() ? popup : nullptr;
    }
    static bool NoPopupOpen() {
        for (wxWindow* w : wxTopLevelWindows)
            if (auto* p = dynamic_cast<mvx::PopupWindow*>(w); p && !p->IsBeingDeleted())
                return false;
        return true;
    }
    // Types the text into the cell of the parameter's property: the first
    // key opens the popup editor, the rest goes into its field. Enter
    // confirms when `confirm` is set; the popup is left open otherwise.
    mvx::TextEditWithUnitPopupWindow* TypeIntoCell(uint32_t id, const wxString& key, const wxString& text,
                                                   bool confirm = true) {
        const int row = grid->FindRow(id);
        const int col = grid->FindColumn(key);
        EXPECT_TRUE(row >= 0 && col >= 0);
        if (row < 0 || col < 0)
            return nullptr;
        frame->Raise();
        EXPECT_TRUE(guitest::WaitFor([&] { return frame->IsActive(); }));
        grid->SetGridCursor(row, col);
        grid->MakeCellVisible(row, col);
        grid->SetFocus();
        EXPECT_TRUE(guitest::WaitFor([&] {
            wxWindow* focus = wxWindow::FindFocus();
            return focus == grid || focus == grid->GetGridWindow();
        }));
        sim.Char(text[0]);
        mvx::TextEditWithUnitPopupWindow* popup = WaitForEditPopup();
        EXPECT_NE(popup, nullptr);
        if (!popup)
            return nullptr;
        EXPECT_TRUE(guitest::WaitFor([&] { return popup->GetTextField()->GetValue() == text.Left(1); }));
        if (text.length() > 1)
            sim.Text(text.Mid(1).utf8_str());
        EXPECT_TRUE(guitest::WaitFor([&] { return popup->GetTextField()->GetValue() == text; }));
        if (!confirm)
            return popup;
        sim.Char(WXK_RETURN);
        guitest::WaitFor([&] { return NoPopupOpen() || popup->IsErrorShown(); });
        Settle();
        return NoPopupOpen() ? nullptr : popup;
    }
    // Lets the queued notifications reach the grid.
    static void Settle() {
        for (int i = 0; i < 3; ++i)
            guitest::Yield();
    }

    std::string dir;
    wxUIActionSimulator sim;
    wxWeakRef<wxFrame> frame;
    ParameterGrid* grid = nullptr;
    std::unique_ptr<KestroDeviceDocument> file;
};

}  // namespace gridtest
