/*
 * Shows the differing parameters in a grid and reduces the user's answer to Save or Cancel. Run is
 * the usual way in: it builds the dialog on the stack, which fills and measures the grid, shows it
 * modally and returns the answer. Window geometry is restored at the end of construction and saved
 * on destruction.
 */
#include "dialogs/differentvaluesdialog.h"

#include "files/guiservices.h"
#include "files/libtexts.h"
#include "files/restext.h"
#include "gui/windowhelpers.h"
#include "paramedit/parametergrid.h"

#include <wx/button.h>
#include <wx/sizer.h>
#include <wx/stattext.h>

#include <algorithm>

namespace {

mvx::ResText TitleText(L"DifferentValuesDialog", L"title", L"Different parameter values");
mvx::ResText MessageText(L"DifferentValuesDialog", L"message",
                         L"Value 1 and 2 are different on following parameters:");

constexpr int kBorder = 10;
constexpr int kGridMinimum = 100;

}  // namespace

// Creates no window and leaves m_grid null, which the destructor uses to tell that there is no
// geometry to save.
DifferentParameterValuesDialog::DifferentParameterValuesDialog() = default;

DifferentParameterValuesDialog::DifferentParameterValuesDialog(InverterDocument* document, const mvx::IdList& ids,
                                                               wxWindow* parent, const wxString& name, wxWindowID,
                                                               const wxPoint&, const wxSize&, long)
    : wxDialog(parent, wxID_ANY, TitleText.GetText(), wxDefaultPosition, wxDefaultSize,
               wxCAPTION | wxSYSTEM_MENU | wxCLOSE_BOX | wxMAXIMIZE_BOX | wxRESIZE_BORDER, name),
      m_document(document),
      m_ids(ids) {
    mvx::SetAppIcon(this);
    auto* top = new wxBoxSizer(wxVERTICAL);
    top->Add(new wxStaticText(this, wxID_ANY, MessageText.GetText()), 0, wxEXPAND | wxALL, kBorder);
    m_grid = new ParameterGrid(this, L"panel");
    // The grid must be filled before its columns are measured for the width below.
    m_grid->ShowValueDifferences(m_document, m_ids);
    m_grid->SetMinSize(wxSize(kGridMinimum, kGridMinimum));
    top->Add(m_grid, 1, wxEXPAND | wxALL, kBorder);
    auto* row = new wxBoxSizer(wxHORIZONTAL);
    row->Add(new wxButton(this, wxID_OK, mvx::libtext::ButtonSave.GetText()), 0, wxALL, kBorder);
    row->Add(new wxButton(this, wxID_CANCEL, mvx::libtext::ButtonCancel.GetText()), 0, wxALL, kBorder);
    top->Add(row, 0, wxALIGN_RIGHT);
    SetSizer(top);
    Layout();
    // As wide as the message and every column need (the names at their
    // floor): a longer translation or a longer name widens it.
    const int frame = GetSize().x - GetClientSize().x;
    // If the grid needs 480 and the message less, content is 480 + 2 * 10 = 500, and a frame of 16
    // gives a width of 516. A grid that needs 200 ends at 236, so kWidth applies and the window is
    // 400 wide.
    const int content = std::max(top->GetMinSize().x, m_grid->GetWidthForAllColumns() + 2 * kBorder);
    SetSize(std::max(kWidth, content + std::max(0, frame)), kHeight);
    // Comes after the computed size, so that a stored geometry can replace it.
    mvx::RestoreWindowGeometry(this);
    m_grid->SetFocus();
    // The dialog itself offers no context menu.
    Bind(wxEVT_CONTEXT_MENU, [](wxContextMenuEvent&) {});
    mvx::AskForIdleEvents(this);
    Bind(wxEVT_IDLE, [this](wxIdleEvent& event) {
        m_firstIdle = false;
        // Skip passes the idle event on, so other idle processing still takes place.
        event.Skip();
    });
}

DifferentParameterValuesDialog::~DifferentParameterValuesDialog() {
    if (m_grid)
        mvx::SaveWindowGeometry(this);
}

int32_t DifferentParameterValuesDialog::Run(InverterDocument& document, const mvx::IdList& ids, wxWindow* parent,
                                            const wxString& windowName) {
    DifferentParameterValuesDialog dialog(&document, ids, parent, windowName);
    // Everything but Save counts as Cancel, including the close box, so a caller needs to test for
    // wxID_OK only.
    return dialog.ShowModal() == wxID_OK ? wxID_OK : wxID_CANCEL;
}
