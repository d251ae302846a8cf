/*
 * Decides which document class opens a path and supplies the open dialog's texts and filters. The
 * document manager asks its templates in list order; a family template accepts the text of its own
 * port scheme, then a matching extension, and last, where it has a kind tag, the header of a file
 * whose extension nobody claims. Create builds the set, and the second family's document class has
 * to be named before it runs. UpdateTexts later refreshes the same objects, while the download
 * template moves in and out of the manager's list with m_download still pointing to it.
 */
#include "shell/doctemplates.h"

#include "comm/deviceport.h"
#include "documents/kestrodocumentkinds.h"
#include "documents/kestrofileformats.h"
#include "documents/shellservices.h"
#include "shell/inverterviewmain.h"
#include "texts/apptexts.h"

namespace {

// The second family's templates take this pointer when Create constructs them, so a class set
// afterwards does not reach templates that already exist.
wxClassInfo* g_pendaroDocumentClass = nullptr;

const wchar_t* const kViewTypeName = L"Inverter View";

wxString Pattern(const wxString& extension) { return "*." + extension; }

// ";*." and the extension, or nothing for an empty extension.
wxString OptionalPattern(const wxString& extension) {
    // Each optional piece brings its own semicolon, so a missing extension leaves neither a stray
    // separator nor a bare "*." in the joined filter.
    return extension.empty() ? wxString() : ";" + Pattern(extension);
}

void SetTexts(wxDocTemplate* docTemplate, const wxString& description, const wxString& filter,
              const wxString& extension) {
    // The second family's pointers stay null for a brand without it, and all of them are null
    // before Create.
    if (!docTemplate)
        return;
    docTemplate->SetDescription(description);
    docTemplate->SetFileFilter(filter);
    docTemplate->SetDefaultExtension(extension);
}

// Whether a template of the manager takes the path by its extension.
bool ExtensionKnown(wxDocManager* manager, const wxString& path) {
    if (!manager)
        return false;
    // The qualified call compares extensions only. A virtual call would enter
    // FileKindTemplate::FileMatchesTemplate, which comes back here for an unknown extension,
    // without end. A template taken out of the list is not asked.
    for (wxDocTemplate* docTemplate : manager->GetTemplatesVector())
        // The open dialog's entry for every program file names no kind.
        if (!dynamic_cast<KestropcTemplate*>(docTemplate) && docTemplate->wxDocTemplate::FileMatchesTemplate(path))
            return true;
    return false;
}

}  // namespace

bool FileKindTemplate::FileMatchesTemplate(const wxString& path) {
    if (wxDocTemplate::FileMatchesTemplate(path))
        return true;
    // The extension outranks the header: a file with the motor extension and a device tag is
    // refused here by the main template and goes to the motor template. Under an unclaimed
    // extension the same file reaches the tag check and opens as a device file.
    if (m_kindTag.empty() || ExtensionKnown(GetDocumentManager(), path))
        return false;
    // Only this template's tag is offered, so 0 is the one possible hit and the start value -1
    // stands for none.
    int index = -1;
    return mvxEncodedFile::Identify(path, wxArrayString(1, &m_kindTag), index).IsOk() && index == 0;
}

bool KestroDocTemplate::FileMatchesTemplate(const wxString& path) {
    // Port texts are tested first, so that an accepted connection never reaches the header check,
    // which would take it for a file name.
    const DevicePort port = DevicePort::FromString(path);
    if (port.IsSerialAuto() || port.IsSpf())
        return true;
    return FileKindTemplate::FileMatchesTemplate(path);
}

bool PendaroDocTemplate::FileMatchesTemplate(const wxString& path) {
    // Both second-family templates accept this port. The manager takes the first match, so
    // m_product2, created first, opens it.
    if (DevicePort::FromString(path).IsDriveSupport())
        return true;
    return FileKindTemplate::FileMatchesTemplate(path);
}

bool KestropcTemplate::FileMatchesTemplate(const wxString&) { return false; }

wxDocument* KestropcTemplate::CreateDocument(const wxString&, long) { return nullptr; }

wxClassInfo* KestroDeviceDocumentClass() { return wxCLASSINFO(KestroDeviceDocument); }
wxClassInfo* KestroMotorDocumentClass() { return wxCLASSINFO(KestroMotorDocument); }
wxClassInfo* KestroOscilloscopeDocumentClass() { return wxCLASSINFO(KestroOscilloscopeDocument); }
wxClassInfo* KestroDownloadDocumentClass() { return wxCLASSINFO(kestroDownloadDocument); }

void SetPendaroDeviceDocumentClass(wxClassInfo* classInfo) { g_pendaroDocumentClass = classInfo; }
wxClassInfo* PendaroDeviceDocumentClass() { return g_pendaroDocumentClass; }

wxString GetScopeFilePattern() {
    // The first extension stays bare because callers put "*." in front with Pattern:
    // "kstscope;*.KESTROScope" becomes "*.kstscope;*.KESTROScope".
    wxString pattern = apptext::BrandScopeFileExtension.GetText();
    // That vendor's recordings carry an extension of their own.
    if (apptext::BrandVendor.GetText() == "TARMEX")
        pattern << ";*.KESTROScope";
    return pattern;
}

wxString BuildFileFilter(int32_t accessLevel) {
    const wxString device = Pattern(apptext::BrandFileExtension.GetText());
    const wxString motor = ";" + Pattern(apptext::BrandMotorFileExtension.GetText());
    const wxString scope = ";" + Pattern(GetScopeFilePattern());
    const wxString download = ";" + Pattern(apptext::BrandDownloadFileExtension.GetText());
    const wxString second = OptionalPattern(apptext::BrandFileExtension2.GetText()) +
                            OptionalPattern(apptext::BrandFileExtension3.GetText());
    // Level 3 gets the download pattern, level 2 does not. The scope pattern also changes place:
    // before the second family's here, after it below.
    if (accessLevel > 2)
        return device + motor + scope + second + download;
    return device + motor + second + scope;
}

void DocumentTemplates::Create(wxDocManager* manager) {
    // The manager must not be null. Each template adds itself to the manager's list when
    // constructed, so the order of these statements is the search order, and a second call would
    // add a second set.
    m_manager = manager;
    const wxString none;
    // Texts and filters are set again by UpdateTexts from the current
    // language; these are the start values.
    m_allFiles = new KestropcTemplate(manager, apptext::TextAllFiles.GetText(apptext::BrandName.GetText()),
                                      BuildFileFilter(2), none, none, none, none, nullptr, nullptr, wxTEMPLATE_VISIBLE);
    const wxString ext = apptext::BrandFileExtension.GetText();
    m_main = new KestroDocTemplate(manager, apptext::BrandFiles.GetText(), Pattern(ext), none, ext, L"Inverter",
                                   kViewTypeName, KestroDeviceDocumentClass(), wxCLASSINFO(InverterViewMain),
                                   wxTEMPLATE_VISIBLE);
    const wxString motorExt = apptext::BrandMotorFileExtension.GetText();
    // The constructor takes no tag; until this call the template knows its files by extension
    // only.
    m_main->SetKindTag(filekind::kDeviceTag);
    m_motor = new FileKindTemplate(manager, apptext::BrandMotorfiles.GetText(), Pattern(motorExt), none, motorExt,
                                   L"Motor", kViewTypeName, KestroMotorDocumentClass(), wxCLASSINFO(InverterViewMain),
                                   wxTEMPLATE_VISIBLE);
    m_motor->SetKindTag(filekind::kMotorTag);
    // The filter may list two extensions, but the default extension must be a single one, so it
    // comes straight from the brand text.
    m_oscilloscope =
        new FileKindTemplate(manager, apptext::BrandScopeFiles.GetText(), Pattern(GetScopeFilePattern()), none,
                             apptext::BrandScopeFileExtension.GetText(), L"Oscilloscope", kViewTypeName,
                             KestroOscilloscopeDocumentClass(), wxCLASSINFO(InverterViewMain), wxTEMPLATE_VISIBLE);
    const wxString downloadExt = apptext::BrandDownloadFileExtension.GetText();
    m_oscilloscope->SetKindTag(filekind::kScopeTag);
    m_download = new FileKindTemplate(manager, apptext::BrandDownloadFiles.GetText(), Pattern(downloadExt), none,
                                      downloadExt, L"Download", kViewTypeName, KestroDownloadDocumentClass(),
                                      wxCLASSINFO(InverterViewMain), wxTEMPLATE_VISIBLE);
    m_download->SetKindTag(filekind::kParameterUpdateTag);
    // The object stays alive but leaves the list, so path searches pass it by and the manager no
    // longer deletes it.
    manager->DisassociateTemplate(m_download);
    // Both second-family templates depend on the first one's text: a brand
    // offers the family or it does not.
    if (!apptext::BrandFiles2.GetText().empty()) {
        const wxString ext2 = apptext::BrandFileExtension2.GetText();
        m_product2 = new PendaroDocTemplate(manager, apptext::BrandFiles2.GetText(), Pattern(ext2), none, ext2,
                                            L"Product2", kViewTypeName, PendaroDeviceDocumentClass(),
                                            wxCLASSINFO(InverterViewMain), wxTEMPLATE_VISIBLE);
        m_product2->SetKindTag(filekind::kPendaroTag);
        const wxString ext3 = apptext::BrandFileExtension3.GetText();
        // This one gets no kind tag, so it never looks into a header: a second-family file under
        // an unclaimed extension goes to m_product2.
        m_product3 = new PendaroDocTemplate(manager, apptext::BrandFiles3.GetText(), Pattern(ext3), none, ext3,
                                            L"Product3", kViewTypeName, PendaroDeviceDocumentClass(),
                                            wxCLASSINFO(InverterViewMain), wxTEMPLATE_VISIBLE);
    }
    // The layers below the shell (the port selection's family rows) ask
    // for it there.
    KESTROpc::SetPendaroEnabled(m_product2 != nullptr);
}

void DocumentTemplates::ShowDownloadTemplate(bool show) {
    if (!m_manager || !m_download)
        return;
    // Associating appends the template at the end of the list, behind the second family's, and
    // does nothing when it is already there.
    if (show)
        m_manager->AssociateTemplate(m_download);
    else
        m_manager->DisassociateTemplate(m_download);
}

// Has to run before the manager is destroyed, since the manager deletes only the templates in its
// list.
void DocumentTemplates::PutBackDownloadTemplate() { ShowDownloadTemplate(true); }

// Changes texts only: which templates exist was settled in Create, and the download template's
// place in the list is left to ShowDownloadTemplate.
void DocumentTemplates::UpdateTexts(int32_t accessLevel) {
    if (m_allFiles) {
        m_allFiles->SetDescription(apptext::TextAllFiles.GetText(apptext::BrandName.GetText()));
        m_allFiles->SetFileFilter(BuildFileFilter(accessLevel));
    }
    const wxString ext = apptext::BrandFileExtension.GetText();
    SetTexts(m_main, apptext::BrandFiles.GetText(), Pattern(ext), ext);
    const wxString motorExt = apptext::BrandMotorFileExtension.GetText();
    SetTexts(m_motor, apptext::BrandMotorfiles.GetText(), Pattern(motorExt), motorExt);
    SetTexts(m_oscilloscope, apptext::BrandScopeFiles.GetText(), Pattern(GetScopeFilePattern()),
             apptext::BrandScopeFileExtension.GetText());
    const wxString downloadExt = apptext::BrandDownloadFileExtension.GetText();
    SetTexts(m_download, apptext::BrandDownloadFiles.GetText(), Pattern(downloadExt), downloadExt);
    const wxString ext2 = apptext::BrandFileExtension2.GetText();
    SetTexts(m_product2, apptext::BrandFiles2.GetText(), Pattern(ext2), ext2);
    const wxString ext3 = apptext::BrandFileExtension3.GetText();
    SetTexts(m_product3, apptext::BrandFiles3.GetText(), Pattern(ext3), ext3);
}
