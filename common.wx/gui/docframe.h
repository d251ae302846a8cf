#pragma once

// The base of the application's main frames: each holds at most one
// document and its view, the frames know each other through one list, and a
// frame whose document goes away closes unless it is the last one.

#include <vector>

#include "gui/themedefaults.h"

#include <wx/docview.h>

namespace mvx {

class DocFrame : public wxDocParentFrame {
public:
    DocFrame();
    DocFrame(wxDocManager* manager, wxFrame* parent, wxWindowID id, const wxString& title,
             const wxPoint& pos = wxDefaultPosition, const wxSize& size = wxDefaultSize,
             long style = wxDEFAULT_FRAME_STYLE, const wxString& name = wxASCII_STR(wxFrameNameStr));
    ~DocFrame() override;

    bool Create(wxDocManager* manager, wxFrame* parent, wxWindowID id, const wxString& title,
                const wxPoint& pos = wxDefaultPosition, const wxSize& size = wxDefaultSize,
                long style = wxDEFAULT_FRAME_STYLE, const wxString& name = wxASCII_STR(wxFrameNameStr));

    virtual void SetDocument(wxDocument* document);
    virtual void SetAttachedWindow(wxView* view);

    wxDocument* GetDocument() const { return m_document; }
    bool HasDocument() const { return m_document != nullptr; }
    wxView* GetAttachedWindow() const { return m_view; }
    bool HasAttachedWindow() const { return m_view != nullptr; }
    bool IsClosing() const { return m_closing; }

    // Before the application deletes the document manager at exit.
    void DetachDocManager() { m_docManager = nullptr; }
    // Moves the frame 30 pixels right and down for each frame before it.
    void CascadePosition();

    static const std::vector<DocFrame*>& GetFrameList();
    static DocFrame* FindFrameWithoutDocument();

    // The theme's, looked up once (see ThemeDefaults).
    wxVisualAttributes GetDefaultAttributes() const override {
        return m_themeDefaults.Get([this] { return wxDocParentFrame::GetDefaultAttributes(); });
    }

protected:
    // Drops the document without the close that SetDocument(nullptr) may
    // send: for a frame that hands its place to the next document at once.
    void ForgetDocument() { m_document = nullptr; }

private:
    void OnActivate(wxActivateEvent& event);
    void OnCloseWindow(wxCloseEvent& event);
    void OnExit(wxCommandEvent& event);

    wxDocument* m_document = nullptr;
    wxView* m_view = nullptr;
    bool m_closing = false;
    ThemeDefaults m_themeDefaults;

    wxDECLARE_DYNAMIC_CLASS(DocFrame);
    wxDECLARE_EVENT_TABLE();
};

}  // namespace mvx
