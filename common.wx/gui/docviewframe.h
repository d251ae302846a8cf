#pragma once

// The base of every further frame that shows one view of a document; its
// label reads "document - own title : program".

#include "gui/themedefaults.h"

#include <wx/docview.h>
#include <wx/frame.h>

namespace mvx {

class DocViewFrame : public wxFrame {
public:
    DocViewFrame(wxDocument* document, wxView* view, wxWindow* parent, wxWindowID id, const wxString& title,
                 const wxPoint& pos = wxDefaultPosition, const wxSize& size = wxDefaultSize,
                 long style = wxDEFAULT_FRAME_STYLE, const wxString& name = wxASCII_STR(wxFrameNameStr));
    ~DocViewFrame() override;

    virtual void SetDocument(wxDocument* document) { m_document = document; }
    virtual void SetView(wxView* view) { m_view = view; }
    // Called by the views on a change of their document.
    virtual void OnViewActivated() {}

    wxDocument* GetDocument() const { return m_document; }
    bool HasDocument() const { return m_document != nullptr; }
    wxView* GetView() const { return m_view; }
    bool HasView() const { return m_view != nullptr; }

    void SetTitleText(const wxString& text);
    const wxString& GetTitleText() const { return m_titleText; }
    void SetLabel(const wxString& label) override;
    // The theme's, looked up once (see ThemeDefaults).
    wxVisualAttributes GetDefaultAttributes() const override {
        return m_themeDefaults.Get([this] { return wxFrame::GetDefaultAttributes(); });
    }

private:
    void OnExit(wxCommandEvent& event);
    void OnActivate(wxActivateEvent& event);

    wxDocument* m_document;
    wxView* m_view;
    wxString m_titleText;
    ThemeDefaults m_themeDefaults;

    wxDECLARE_ABSTRACT_CLASS(DocViewFrame);
    wxDECLARE_EVENT_TABLE();
};

}  // namespace mvx
