#pragma once

// The document templates: which document class opens a path. A path is a
// file of one of the program's kinds or the text form of a device port;
// both reach the templates through the document manager. One template per
// file kind and drive family, plus one that only gives the open dialog its
// "all files" entry.

#include <wx/docview.h>

#include <cstdint>

class wxClassInfo;

// The template of one file kind: a path matches by its extension or, when
// no template of the manager takes its extension, by the kind tag in the
// file's header, so that a file of the program opens whatever its name.
class FileKindTemplate : public wxDocTemplate {
public:
    using wxDocTemplate::wxDocTemplate;
    void SetKindTag(const wxString& tag) { m_kindTag = tag; }
    bool FileMatchesTemplate(const wxString& path) override;

private:
    wxString m_kindTag;
};

// The main family: the connection schemes "serial.auto", "serial.spf" and
// "tcp.spf", or a file of the device parameter kind.
class KestroDocTemplate : public FileKindTemplate {
public:
    using FileKindTemplate::FileKindTemplate;
    bool FileMatchesTemplate(const wxString& path) override;
};

// The second family: the scheme "serial.drivesupport", or a file of its
// kind.
class PendaroDocTemplate : public FileKindTemplate {
public:
    using FileKindTemplate::FileKindTemplate;
    bool FileMatchesTemplate(const wxString& path) override;
};

// The open dialog's entry for every program file; it opens nothing, so a
// file chosen under it goes to the template of its extension.
class KestropcTemplate : public wxDocTemplate {
public:
    using wxDocTemplate::wxDocTemplate;
    bool FileMatchesTemplate(const wxString& path) override;
    wxDocument* CreateDocument(const wxString& path, long flags) override;
};

// The document classes the templates create. A class that is not part of
// the program gives null: its template still matches its paths but opens
// nothing.
wxClassInfo* KestroDeviceDocumentClass();
wxClassInfo* KestroMotorDocumentClass();
wxClassInfo* KestroOscilloscopeDocumentClass();
wxClassInfo* KestroDownloadDocumentClass();
// The second family lives above this layer; it names its document class
// here when the program starts.
void SetPendaroDeviceDocumentClass(wxClassInfo* classInfo);
wxClassInfo* PendaroDeviceDocumentClass();

// "kstscope", with ";*.KESTROScope" when the brand's vendor is "TARMEX".
wxString GetScopeFilePattern();
// The patterns of every program file offered at this access level; the
// download files only above level 2.
wxString BuildFileFilter(int32_t accessLevel);

// The seven templates of one document manager, which owns them.
class DocumentTemplates {
public:
    // Creates them in the manager's list in their fixed order; the download
    // template is taken out again at once.
    void Create(wxDocManager* manager);
    // The download files open only above the User level.
    void ShowDownloadTemplate(bool show);
    // At exit, so that the manager deletes it with the others.
    void PutBackDownloadTemplate();
    // Descriptions, filters and default extensions from the current texts.
    void UpdateTexts(int32_t accessLevel);

    KestropcTemplate* GetAllFilesTemplate() const { return m_allFiles; }
    KestroDocTemplate* GetMainTemplate() const { return m_main; }
    wxDocTemplate* GetMotorTemplate() const { return m_motor; }
    wxDocTemplate* GetOscilloscopeTemplate() const { return m_oscilloscope; }
    wxDocTemplate* GetDownloadTemplate() const { return m_download; }
    PendaroDocTemplate* GetProduct2Template() const { return m_product2; }
    PendaroDocTemplate* GetProduct3Template() const { return m_product3; }

private:
    wxDocManager* m_manager = nullptr;
    KestropcTemplate* m_allFiles = nullptr;
    KestroDocTemplate* m_main = nullptr;
    FileKindTemplate* m_motor = nullptr;
    FileKindTemplate* m_oscilloscope = nullptr;
    FileKindTemplate* m_download = nullptr;
    PendaroDocTemplate* m_product2 = nullptr;
    PendaroDocTemplate* m_product3 = nullptr;
};
