/*
 * Shows a schematic page in a modal dialog and answers the command strings its items send.
 * ShowPage checks the page name, then runs a dialog on the stack until it is closed.
 * OnCommandString opens a parameter dialog or, through ShowPage again, a further page over this
 * one, so pages can nest.
 */
#include "shell/schematicdialog.h"

#include "documents/inverterdocument.h"
#include "files/commandevent.h"
#include "files/commandstring.h"
#include "files/guiservices.h"
#include "gui/windowhelpers.h"
#include "shell/makerregistry.h"
#include "shell/programfolders.h"
#include "shell/schematicmainpanel.h"
#include "texts/appcommandtext.h"
#include "texts/apptexts.h"

#include <wx/app.h>
#include <wx/sizer.h>

#include <memory>

wxIMPLEMENT_CLASS(SchematicDialog, wxDialog);

// clang-format off
wxBEGIN_EVENT_TABLE(SchematicDialog, wxDialog)
    wx__DECLARE_EVT1(mvxEVT_COMMAND_STRING, wxID_ANY, wxCommandEventHandler(SchematicDialog::OnCommandString))
wxEND_EVENT_TABLE()
// clang-format on

SchematicDialog::SchematicDialog(InverterDocument* document, const wxString& pageFile, wxWindow* parent,
                                 wxWindowID id, const wxString& title, const wxPoint& pos, const wxSize& size,
                                 long style, const wxString& name)
    : wxDialog(parent, id, title, pos, size, style, name), m_document(document) {
    mvx::SetAppIcon(this);
    m_panel = new SchematicMainPanel(L"schematics/" + pageFile, document, this, L"panel");
    auto* sizer = new wxBoxSizer(wxVERTICAL);
    // The sizer takes the scrolled container around the panel, not the panel itself, which the
    // container's own sizer centres.
    sizer->Add(m_panel->GetWindow(), 1, wxEXPAND);
    SetSizer(sizer);
    m_panel->Show();
    m_panel->SetFocus();
    if (GetName() == wxASCII_STR(wxDialogNameStr))
        SetName(L"Schematic");
    // The panel's constructor has loaded the page by now, so its GetName() gives the name from the
    // page's description.
    if (title.empty()) {
        const wxString documentName = document ? document->GetUserReadableName() : wxString();
        const wxString program = wxTheApp ? wxTheApp->GetAppDisplayName() : wxString();
        SetTitle(documentName + " - " + m_panel->GetName() + " : " + program);
    }
    SetSize(850, 600);
    // Comes after SetSize, so that a kept geometry can replace the default size.
    mvx::RestoreWindowGeometry(this);
}

SchematicDialog::~SchematicDialog() { mvx::SaveWindowGeometry(this); }

void SchematicDialog::OnCommandString(wxCommandEvent& event) {
    const mvx::CommandString command(event.GetString());
    const wxString word = command.GetCommand();
    // No path here calls Skip(), so the event ends in this handler, also with a wrong argument
    // count or an unknown word.
    if (command.GetArgCount() != 1)
        return;
    if (word == AppCommand::kParameter) {
        // The parameter editor lies above the shell: its dialog comes
        // through its maker.
        const MakerRegistry::ParameterDialogMaker maker = MakerRegistry::GetParameterDialogMaker();
        if (!maker)
            return;
        wxDialog* dialog = maker(m_document, command.GetArgAsLong(), this, wxString(), L"frame");
        if (!dialog)
            return;
        dialog->ShowModal();
        dialog->Destroy();
    } else if (word == AppCommand::kSchematic) {
        ShowPage(m_document, command.GetArg(0, wxString()), this);
    }
}

bool SchematicDialog::ShowPage(InverterDocument* document, const wxString& pageFile, wxWindow* parent) {
    // Empty means the name is refused, not that the file is missing: a missing page below the
    // folder still yields a path, and the panel reports the read error while the dialog is being
    // made.
    if (FindPageFile(L"schematics", pageFile).empty()) {
        mvx::ShowError(parent, apptext::ErrorE1003.GetText(pageFile));
        return false;
    }
    SchematicDialog dialog(document, pageFile, parent, wxID_ANY, wxString(), wxDefaultPosition, wxDefaultSize,
                           wxDEFAULT_FRAME_STYLE, L"frame");
    dialog.ShowModal();
    return true;
}
