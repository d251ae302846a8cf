#pragma once

// The program's document manager and the base of its documents: the file
// history lives in the configuration under "/LastRun/Files", frame titles
// carry the program's name and version, and a document may forbid Save and
// Save As. A file of no template's kind is refused with the reason, in a
// box and on the error output.

#include <wx/docview.h>

namespace mvx {

class DocManager : public wxDocManager {
public:
    DocManager();
    ~DocManager() override;

    wxString MakeFrameTitle(wxDocument* document) override;
    // A path no template takes is refused with the reason, never silently.
    wxDocument* CreateDocument(const wxString& path, long flags) override;
    // The open dialog (through mvx::RunFileDialog) with an entry of every
    // visible template and one for all files, since a file of a program
    // kind opens whatever its name; a chosen file that no template takes is
    // refused with the reason.
    wxDocTemplate* SelectDocumentPath(wxDocTemplate** templates, int count, wxString& path, long flags,
                                      bool save = false) override;
    // Shows why the path opens as no document: missing, not a file, or of
    // no kind of the program.
    static void ReportUnknownFormat(const wxString& path);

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

    // The toolkit's Save As, except that the dialog starts in the folder
    // the user chose last (never the program's folder, whose shipped files
    // a confirmed default name would overwrite) and a name typed without
    // extension gets the document kind's.
    bool SaveAs() override;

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
