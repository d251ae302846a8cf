#pragma once

// The program's document manager and the base of its documents: the file
// history lives in the configuration under "/LastRun/Files", frame titles
// carry the program's name and version, and a document may forbid Save and
// Save As.

#include <wx/docview.h>

namespace mvx {

class DocManager : public wxDocManager {
public:
    DocManager();
    ~DocManager() override;

    wxString MakeFrameTitle(wxDocument* document) override;
    // The toolkit's open dialog, titled with the open caption when one is
    // set (the toolkit's own title is English whatever the language).
    wxDocTemplate* SelectDocumentPath(wxDocTemplate** templates, int noTemplates, wxString& path, long flags,
                                      bool save = false) override;

    // The captions of the open and save-as dialogs in the current language.
    void SetFileDialogCaptions(const wxString& open, const wxString& saveAs) {
        m_openCaption = open;
        m_saveAsCaption = saveAs;
    }
    const wxString& GetOpenCaption() const { return m_openCaption; }
    const wxString& GetSaveAsCaption() const { return m_saveAsCaption; }

    void OnUpdateFileSave(wxUpdateUIEvent& event);
    void OnUpdateFileSaveAs(wxUpdateUIEvent& event);

private:
    wxString m_openCaption;
    wxString m_saveAsCaption;

    wxDECLARE_DYNAMIC_CLASS(DocManager);
    wxDECLARE_EVENT_TABLE();
};

class Document : public wxDocument {
public:
    Document() : wxDocument(nullptr) {}

    bool IsSaveAllowed() const { return m_saveAllowed; }
    void SetSaveAllowed(bool allowed) { m_saveAllowed = allowed; }
    bool IsSaveAsAllowed() const { return m_saveAsAllowed; }
    void SetSaveAsAllowed(bool allowed) { m_saveAsAllowed = allowed; }

private:
    bool m_saveAllowed = true;
    bool m_saveAsAllowed = true;

    wxDECLARE_DYNAMIC_CLASS(Document);
};

}  // namespace mvx
