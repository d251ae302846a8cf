#include "dialogs/aboutdialog.h"

#include "documents/shellservices.h"
#include "files/guiservices.h"
#include "files/libtexts.h"
#include "files/restext.h"
#include "gui/versioninfo.h"
#include "texts/apptexts.h"

#include <wx/app.h>
#include <wx/button.h>
#include <wx/clipbrd.h>
#include <wx/filename.h>
#include <wx/image.h>
#include <wx/menu.h>
#include <wx/sizer.h>
#include <wx/statbmp.h>
#include <wx/stattext.h>
#include <wx/utils.h>

namespace {

constexpr int kBorder = 10;

// GetText fills $1, $2 and $3 from its arguments in that order, so a change to a text must keep
// the numbers in step with the calls below.
mvx::ResText Title(L"About", L"Title", L"About $1");
mvx::ResText Version(L"About", L"Version", L"$1\nVersion $2 (Build $3)");
mvx::ResText Description(L"About", L"Description", L"This is the PC user interface for $1 of $2");
mvx::ResText Notice(L"About", L"Notice", L"Copyright (C) $1. All rights reserved.");
mvx::ResText SoftwareBy(L"About", L"SWby", L"Software by");

const wchar_t kMakerLink[] = L"https://kestro.example.org";

// Empty when no application object exists.
wxString DisplayName() { return wxTheApp ? wxTheApp->GetAppDisplayName() : wxString(); }

// A picture that is missing or does not load leaves its logo out.
wxStaticBitmap* LoadLogo(wxWindow* parent, const wxString& path) {
    if (!wxFileName::FileExists(path))
        return nullptr;
    wxImage image;
    {
        // Silences wxWidgets' log until the block ends, so a damaged picture brings up no error
        // message.
        wxLogNull quiet;
        if (!image.LoadFile(path, wxBITMAP_TYPE_ANY) || !image.IsOk())
            return nullptr;
    }
    return new wxStaticBitmap(parent, wxID_ANY, wxBitmap(image), wxDefaultPosition, wxDefaultSize, 0,
                              "staticBitmap");
}

template <typename Handler>
void BindLink(wxWindow* logo, Handler handler, AboutDialog* dialog) {
    // Bound on the logo itself because mouse events do not travel up to the dialog; the handler
    // still runs on the dialog object.
    logo->Bind(wxEVT_ENTER_WINDOW, handler, dialog);
    logo->Bind(wxEVT_LEAVE_WINDOW, handler, dialog);
    logo->Bind(wxEVT_LEFT_UP, handler, dialog);
}

}  // namespace

AboutDialog::AboutDialog(wxWindow* parent, const wxString& title, const wxString& name)
    : wxDialog(parent, wxID_ANY, title, wxDefaultPosition, wxDefaultSize,
               wxDEFAULT_DIALOG_STYLE | wxMINIMIZE_BOX | wxCLIP_CHILDREN, name) {
    CreateContent();
    // Replaces the title passed to the constructor with one that names the application.
    SetTitle(Title.GetText(DisplayName()));
    mvx::SetAppIcon(this);
    // By now CreateContent has fitted the dialog to its content, so its size is final.
    mvx::PlaceNearParent(this);
    // The context menu's Copy entry arrives here as a menu event with this id.
    Bind(wxEVT_MENU, &AboutDialog::OnCopy, this, wxID_COPY);
    // Ctrl+C is taken as it is pressed, wherever the focus is: at its
    // release the user has often let go of Ctrl already, and a C released
    // alone is no copy.
    Bind(wxEVT_CHAR_HOOK, &AboutDialog::OnCharHook, this);
    Bind(wxEVT_CONTEXT_MENU, &AboutDialog::OnContextMenu, this);
}

wxString AboutDialog::MakerLink() { return kMakerLink; }

void AboutDialog::CreateContent() {
    m_versionText = Version.GetText(DisplayName(), mvx::GetFileVersionText(), mvx::GetBuildNumberText());
    const wxString vendor = apptext::BrandVendorLong.GetText();
    const wxString description = Description.GetText(apptext::BrandProduct.GetText(), vendor) + "\n\n" +
                                 Notice.GetText(vendor);

    // The PNG is preferred and the JPG is the fallback; with neither, LoadLogo returns null and
    // the head row holds only the text.
    wxString productPath = GetResourceFilePath("logo.png");
    if (!wxFileName::FileExists(productPath))
        productPath = GetResourceFilePath("logo.jpg");
    m_productLogo = LoadLogo(this, productPath);
    // Without a vendor address the logo is still shown, but it does not act as a link.
    if (m_productLogo && !apptext::BrandVendorUrl.GetText().empty())
        BindLink(m_productLogo, &AboutDialog::OnProductLogoMouse, this);
    m_makerLogo = LoadLogo(this, GetResourceFilePath("morvantech.png"));
    if (m_makerLogo)
        BindLink(m_makerLogo, &AboutDialog::OnMakerLogoMouse, this);

    auto* top = new wxBoxSizer(wxVERTICAL);
    auto* head = new wxBoxSizer(wxHORIZONTAL);
    head->Add(CreateTextSizer(m_versionText), 1, wxEXPAND | wxALL, kBorder);
    if (m_productLogo)
        head->Add(m_productLogo, 0, wxALL, kBorder);
    top->Add(head, 0, wxEXPAND);
    top->Add(CreateTextSizer(description), 0, wxALIGN_CENTER_HORIZONTAL | wxALL, kBorder);
    // The label and its row depend on the logo: without the picture both are left out.
    if (m_makerLogo) {
        auto* label = new wxBoxSizer(wxHORIZONTAL);
        // In line with the text above it.
        label->Add(new wxStaticText(this, wxID_ANY, SoftwareBy.GetText(), wxDefaultPosition, wxDefaultSize, 0,
                                    "softwareBy"),
                   0, wxTOP | wxLEFT | wxRIGHT, kBorder);
        top->Add(label, 0, wxEXPAND);
        auto* logo = new wxBoxSizer(wxHORIZONTAL);
        // The spacer takes up the free width and pushes the logo to the right edge.
        logo->AddStretchSpacer();
        logo->Add(m_makerLogo, 0, wxBOTTOM | wxRIGHT, kBorder);
        top->Add(logo, 0, wxEXPAND);
    }
    // The OK button carries wxID_CANCEL, which is also the escape id, so the button and Esc close
    // the dialog in the same way and no handler is needed.
    auto* ok = new wxButton(this, wxID_CANCEL, mvx::libtext::ButtonOk.GetText());
    top->Add(ok, 0, wxALIGN_CENTER_HORIZONTAL | wxALL, kBorder);
    SetEscapeId(wxID_CANCEL);
    // Comes after the last row is added, since the fit counts only what the sizer holds at that
    // moment.
    SetSizerAndFit(top);
    ok->SetFocus();
}

// A handled Ctrl+C is not skipped, so the focused control does not get it as well. Further
// modifiers rule the copy out, and so does a disabled dialog.
void AboutDialog::OnCharHook(wxKeyEvent& event) {
    const int key = event.GetKeyCode();
    if ((key == 'c' || key == 'C') && event.ControlDown() && !event.AltDown() && !event.ShiftDown() && IsEnabled()) {
        CopyVersionText();
        return;
    }
    // Without this the hook would swallow all other keys, Esc and Tab among them.
    event.Skip();
}

void AboutDialog::OnCopy(wxCommandEvent&) { CopyVersionText(); }

void AboutDialog::OnContextMenu(wxContextMenuEvent&) {
    // The menu can live on the stack because PopupMenu returns only after it has closed.
    wxMenu menu;
    menu.Append(wxID_COPY, mvx::libtext::MenuEditCopy.GetText());
    PopupMenu(&menu);
}

void AboutDialog::CopyVersionText() {
    // If the clipboard cannot be opened, nothing is copied and no message is shown. Close belongs
    // only to a successful Open.
    if (!wxTheClipboard->Open())
        return;
    // The clipboard takes ownership of the data object, so it must not be deleted here.
    wxTheClipboard->SetData(new wxTextDataObject(m_versionText));
    wxTheClipboard->Close();
}

void AboutDialog::OnProductLogoMouse(wxMouseEvent& event) {
    LinkBehaviour(event, m_productLogo, apptext::BrandVendorUrl.GetText());
}

void AboutDialog::OnMakerLogoMouse(wxMouseEvent& event) { LinkBehaviour(event, m_makerLogo, MakerLink()); }

void AboutDialog::LinkBehaviour(wxMouseEvent& event, wxWindow* logo, const wxString& link) {
    if (event.Entering()) {
        SetCursor(wxCursor(wxCURSOR_HAND));
        logo->SetToolTip(link);
    } else if (event.Leaving()) {
        // wxNullCursor gives the dialog its default cursor back, undoing the hand set on entering.
        SetCursor(wxNullCursor);
        logo->UnsetToolTip();
    } else if (event.LeftUp()) {
        // The busy cursor lasts until the end of this branch, while the browser is being started.
        wxBusyCursor busy;
        wxLaunchDefaultBrowser(link);
    } else {
        event.Skip();
    }
}
