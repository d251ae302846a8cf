#pragma once

// The program's about box: name, version and build, the description and
// notice, the product logo and the software maker's logo with their web
// links. The version text can be copied with Ctrl+C or the right-click
// menu (GTK windows have no system menu to carry it).

#include <wx/dialog.h>

class wxStaticBitmap;

class AboutDialog : public wxDialog {
public:
    AboutDialog(wxWindow* parent, const wxString& title, const wxString& name);

    const wxString& GetVersionText() const { return m_versionText; }
    wxStaticBitmap* GetProductLogo() const { return m_productLogo; }
    wxStaticBitmap* GetMakerLogo() const { return m_makerLogo; }
    // The software maker's web address that its logo opens.
    static wxString MakerLink();

    void CopyVersionText();

private:
    void CreateContent();
    void OnCharHook(wxKeyEvent& event);
    void OnCopy(wxCommandEvent& event);
    void OnContextMenu(wxContextMenuEvent& event);
    void OnProductLogoMouse(wxMouseEvent& event);
    void OnMakerLogoMouse(wxMouseEvent& event);
    void LinkBehaviour(wxMouseEvent& event, wxWindow* logo, const wxString& link);

    wxString m_versionText;
    wxStaticBitmap* m_productLogo = nullptr;
    wxStaticBitmap* m_makerLogo = nullptr;
};
