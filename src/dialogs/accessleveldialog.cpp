/*
 * Lets the user pick the working access level from a read-only list and applies it when OK is
 * pressed. The list holds one entry per level in ascending order, so an entry's position and its
 * level differ by a fixed offset, which the constructor uses to preselect the current level and
 * the OK handler uses to turn the choice back into a level. Cancel has no handler here and leaves
 * the level untouched.
 */
#include "dialogs/accessleveldialog.h"

#include "documents/shellservices.h"
#include "files/guiservices.h"
#include "files/libtexts.h"
#include "files/restext.h"
#include "gui/windowhelpers.h"
#include "shell/kestropc.h"
#include "texts/apptexts.h"

#include <wx/button.h>
#include <wx/combobox.h>
#include <wx/sizer.h>
#include <wx/stattext.h>

namespace {

constexpr int kBorder = 10;
constexpr int32_t kLowestOffered = KESTROpc::AccessUser;
constexpr int32_t kHighestOffered = KESTROpc::AccessDeveloper;

mvx::ResText Choose(L"AccessLevelDialog", L"choose", L"Choose Access Level");
mvx::ResText Name(L"AccessLevelDialog", L"Name", L"Access Level");

// Indexed by level minus kLowestOffered, so the order must follow the level numbers and each
// offered level needs an entry. With User as 2, level 4 reads index 2, the Application text.
const mvx::ResText* const kLevelNames[] = {&apptext::AccessLevelUser, &apptext::AccessLevelOem,
                                           &apptext::AccessLevelApplication, &apptext::AccessLevelDeveloper};

}  // namespace

AccessLevelDialog::AccessLevelDialog(wxWindow* parent, const wxString& title, const wxString& name)
    : wxDialog(parent, wxID_ANY, title, wxDefaultPosition, wxDefaultSize,
               wxDEFAULT_DIALOG_STYLE | wxMINIMIZE_BOX | wxCLIP_CHILDREN, name) {
    CreateControls();
    mvx::SetAppIcon(this);
    // Its few controls leave it narrower than its title.
    mvx::FitWidthToTitle(this);
    // Comes after the width is settled, so that the placement works with the final size.
    mvx::PlaceNearParent(this);
    Bind(wxEVT_BUTTON, &AccessLevelDialog::OnOk, this, wxID_OK);
    Bind(wxEVT_MENU, &AccessLevelDialog::OnExit, this, wxID_EXIT);
}

wxString AccessLevelDialog::NameText() { return Name.GetText(); }

void AccessLevelDialog::CreateControls() {
    auto* top = new wxBoxSizer(wxVERTICAL);
    top->Add(new wxStaticText(this, wxID_ANY, Choose.GetText(), wxDefaultPosition, wxDefaultSize, 0, "staticText"), 0,
             wxEXPAND | wxALL, kBorder);
    m_levels = new wxComboBox(this, ID_ACCESS_LEVEL_CHOICE, wxString(), wxDefaultPosition, wxDefaultSize, 0, nullptr,
                              wxCB_READONLY, wxDefaultValidator, "comboBox");
    // The entries must exist before SetSelection below can pick one.
    FillLevels();
    const int32_t level = KESTROpc::GetAccessLevel();
    // Level 1 is never offered; a working level below 2 shows no choice.
    if (level >= kLowestOffered && level <= kHighestOffered)
        m_levels->SetSelection(level - kLowestOffered);
    top->Add(m_levels, 0, wxEXPAND | wxALL, kBorder);
    auto* row = new wxBoxSizer(wxHORIZONTAL);
    row->AddStretchSpacer();
    row->Add(new wxButton(this, wxID_OK, mvx::libtext::ButtonOk.GetText()), 0, wxALL, kBorder);
    row->Add(new wxButton(this, wxID_CANCEL, mvx::libtext::ButtonCancel.GetText()), 0, wxALL, kBorder);
    top->Add(row, 0, wxEXPAND);
    SetSizerAndFit(top);
}

void AccessLevelDialog::FillLevels() {
    for (int32_t level = kLowestOffered; level <= kHighestOffered; ++level)
        m_levels->Append(wxString::Format("%d : %s", level, kLevelNames[level - kLowestOffered]->GetText()));
}

void AccessLevelDialog::OnOk(wxCommandEvent&) {
    const int selection = m_levels->GetSelection();
    // With nothing selected, OK closes the dialog and the level stays as it was. Otherwise the
    // offset is added back: the first entry, selection 0, gives level 2.
    if (selection != wxNOT_FOUND) {
        const int32_t level = selection + kLowestOffered;
        // The application also offers or withdraws the download files and
        // stores the level; without one (tests) the level alone is set.
        if (KESTROpc::App* app = KESTROpc::GetApp())
            app->SetAccessLevel(level);
        else
            KESTROpc::SetAccessLevel(level);
    }
    EndModal(wxID_OK);
}

void AccessLevelDialog::OnExit(wxCommandEvent&) { Close(); }
