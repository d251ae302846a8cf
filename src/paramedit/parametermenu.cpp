/*
 * Fills parameter menus with the export, data-set and compare entries, and carries out the compare
 * commands. A file chosen for comparison goes through CompareWithFile, which identifies its kind,
 * checks it against the document's family and picks the format. LoadCompareFile then reads it into
 * a scratch list and hands that list to the document; the factory settings enter at this second
 * step. The menus carry only command ids, and the compare ids are served by the handlers that a
 * ParameterMenu binds on the top-level window.
 */
#include "paramedit/parametermenu.h"

#include "documents/inverterdocument.h"
#include "documents/inverterparameterobjectvector.h"
#include "documents/kestrofileformats.h"
#include "files/encodedxmlfile.h"
#include "files/filedialogwildcard.h"
#include "files/guiservices.h"
#include "files/libtexts.h"
#include "gui/windowhelpers.h"
#include "paramedit/parametergrid.h"
#include "texts/apptexts.h"
#include "texts/defaultcase.h"

#include <wx/filedlg.h>
#include <wx/filename.h>
#include <wx/menu.h>
#include <wx/utils.h>

#include <memory>

namespace {

mvx::ResText CompareDialogTitle(L"ParameterFrame", L"title.comparedlg", L"Select compare file");

void Append(wxMenu* menu, int id, const mvx::ResText& text, const mvx::ResText& help) {
    menu->Append(id, text.GetText(), help.GetText());
}

// The kind tags of the files a document can be compared with, in the order
// their formats are chosen below.
enum CompareKind : int { MotorFile = 0, DeviceFile = 1, UpdateFile = 2, SecondFamilyFile = 3 };

}  // namespace

// Menu events climb from the view to its top-level window, so handlers bound there are reached
// from the view's menus as well as from the window's menu bar. Without a top-level window nothing
// is bound, and the object can then only fill menus.
ParameterMenu::ParameterMenu(wxWindow* window, InverterDocument* document)
    : m_window(window), m_document(document), m_boundOn(mvx::GetTopLevelParent(window)) {
    if (!m_boundOn)
        return;
    m_boundOn->Bind(wxEVT_MENU, &ParameterMenu::OnCompareWithFile, this, ID_COMPARE_WITH_FILE);
    m_boundOn->Bind(wxEVT_MENU, &ParameterMenu::OnCompareWithFactorySettings, this, ID_COMPARE_WITH_FACTORY_SETTINGS);
    m_boundOn->Bind(wxEVT_MENU, &ParameterMenu::OnCompareOff, this, ID_COMPARE_OFF);
    m_boundOn->Bind(wxEVT_UPDATE_UI, &ParameterMenu::OnUpdateCompareWithFactorySettings, this,
                    ID_COMPARE_WITH_FACTORY_SETTINGS);
    m_boundOn->Bind(wxEVT_UPDATE_UI, &ParameterMenu::OnUpdateCompareOff, this, ID_COMPARE_OFF);
}

// m_boundOn turns null by itself when the window dies first, and then there is nothing left to
// unbind. Each Unbind has to repeat the event type, handler and id of its Bind, because wxWidgets
// finds the binding by them; a command added to the constructor needs its counterpart here.
ParameterMenu::~ParameterMenu() {
    if (!m_boundOn)
        return;
    m_boundOn->Unbind(wxEVT_MENU, &ParameterMenu::OnCompareWithFile, this, ID_COMPARE_WITH_FILE);
    m_boundOn->Unbind(wxEVT_MENU, &ParameterMenu::OnCompareWithFactorySettings, this,
                      ID_COMPARE_WITH_FACTORY_SETTINGS);
    m_boundOn->Unbind(wxEVT_MENU, &ParameterMenu::OnCompareOff, this, ID_COMPARE_OFF);
    m_boundOn->Unbind(wxEVT_UPDATE_UI, &ParameterMenu::OnUpdateCompareWithFactorySettings, this,
                      ID_COMPARE_WITH_FACTORY_SETTINGS);
    m_boundOn->Unbind(wxEVT_UPDATE_UI, &ParameterMenu::OnUpdateCompareOff, this, ID_COMPARE_OFF);
}

void ParameterMenu::FillMenu(wxMenu* menu, bool withCompare, bool withDataSets) const {
    FillEntries(menu, withCompare, withDataSets);
}

// Static, so that CreateMenu can fill a menu without a ParameterMenu object. The submenus made
// here pass into the ownership of the menu they are appended to and must not be deleted
// separately.
void ParameterMenu::FillEntries(wxMenu* menu, bool withCompare, bool withDataSets) {
    if (!menu)
        return;
    Append(menu, ID_EXPORT, apptext::MenuFileExport, apptext::MenuHelpFileExport);
    if (withDataSets) {
        auto* dataSets = new wxMenu;
        ParameterGrid::AppendCopyAllValueToValue2Item(dataSets);
        ParameterGrid::AppendCopyAllValue2ToValueItem(dataSets);
        menu->Append(ID_DATA_SETS, apptext::MenuParaDatasets.GetText(), dataSets);
    }
    if (withCompare) {
        auto* compare = new wxMenu;
        Append(compare, ID_COMPARE_WITH_FILE, apptext::MenuParaWithFile, apptext::MenuHelpParaWithFile);
        // The data-set flag also decides on the factory settings and on the second copy entry.
        // CreateMenu sets it for the Kestro family only, which matches CompareWithFactorySettings
        // reading its file in the Kestro format.
        if (withDataSets)
            Append(compare, ID_COMPARE_WITH_FACTORY_SETTINGS, apptext::MenuParaWithFactSettings,
                   apptext::MenuHelpParaWithFactSettings);
        Append(compare, ID_COMPARE_OFF, apptext::MenuParaOff, apptext::MenuHelpParaOff);
        compare->AppendSeparator();
        ParameterGrid::AppendCopyAllCompareToValueItem(compare);
        if (withDataSets)
            ParameterGrid::AppendCopyAllCompare2ToValue2Item(compare);
        menu->Append(ID_COMPARE, apptext::MenuParaCompare.GetText(), compare);
    }
}

// A null document still gives a usable menu, just without the data-set entries. A menu created
// here has no owner yet, so the caller has to attach it or delete it.
wxMenu* ParameterMenu::CreateMenu(InverterDocument* document, wxMenu* menu) {
    if (!menu)
        menu = new wxMenu;
    FillEntries(menu, true, document && document->IsKestroFamily());
    return menu;
}

// The weak reference yields null once the document is gone, and CompareWithFile then returns
// before opening a dialog.
void ParameterMenu::OnCompareWithFile(wxCommandEvent&) { CompareWithFile(m_window, m_document.get()); }

void ParameterMenu::OnCompareWithFactorySettings(wxCommandEvent&) {
    CompareWithFactorySettings(m_window, m_document.get());
}

void ParameterMenu::OnCompareOff(wxCommandEvent&) {
    if (m_document)
        m_document->ClearCompareValues();
}

void ParameterMenu::OnUpdateCompareWithFactorySettings(wxUpdateUIEvent& event) {
    // Evaluated anew at each update event, so the entry follows a settings file that appears or
    // vanishes while the window is open.
    event.Enable(m_document && !m_document->GetFactorySettingsFile().empty() &&
                 wxFileName::FileExists(m_document->GetFactorySettingsFile()));
}

void ParameterMenu::OnUpdateCompareOff(wxUpdateUIEvent& event) {
    event.Enable(m_document && m_document->HasCompareValues());
}

void CompareWithFile(wxWindow* window, InverterDocument* document) {
    if (!document)
        return;
    FileDialogWildcard filter;
    if (document->IsPendaroVariantA()) {
        filter.Add(apptext::BrandFiles2.GetText(), apptext::BrandFileExtension2.GetText(), 0);
    } else if (document->IsPendaroVariantB()) {
        filter.Add(apptext::BrandFiles3.GetText(), apptext::BrandFileExtension3.GetText(), 0);
    } else if (document->IsKestroFamily()) {
        const wxString kst = apptext::BrandFileExtension.GetText();
        const wxString motor = apptext::BrandMotorFileExtension.GetText();
        const wxString download = apptext::BrandDownloadFileExtension.GetText();
        filter.AddThreeExtensions(apptext::TextAllFiles.GetText(apptext::BrandName.GetText()), kst, motor, download);
        filter.Add(apptext::BrandFiles.GetText(), kst, 0);
        filter.Add(apptext::BrandMotorfiles.GetText(), motor, 0);
        filter.Add(apptext::BrandDownloadFiles.GetText(), download, 0);
    } else {
        ShowDefaultCaseError(0, __FILE__, __LINE__);
    }
    wxString folder;
    // The folder is remembered separately for compare files. It is written back only after OK, but
    // before the file is examined, so a file of the wrong kind still moves the starting folder.
    mvx::ReadWindowSetting(window, L"PathCompareParameter", &folder);
    wxFileDialog dialog(window, CompareDialogTitle.GetText(), folder, wxString(), filter.GetText(),
                        wxFD_OPEN | wxFD_FILE_MUST_EXIST, wxDefaultPosition, wxDefaultSize, L"filedlg");
    if (dialog.ShowModal() != wxID_OK)
        return;
    mvx::WriteWindowSetting(window, L"PathCompareParameter", dialog.GetDirectory());
    const wxString path = dialog.GetPath();

    wxArrayString tags;
    // The position of the matching tag serves as the CompareKind, so this order must stay in step
    // with the enum: the third tag has index 2, which is UpdateFile.
    for (const wchar_t* tag : {L"*TM*", L"*TN*", L"*U2*", L"*TP*"})
        tags.Add(tag);
    int kind = -1;
    const mvxEncodedFile::Result identified = mvxEncodedFile::Identify(path, tags, kind);
    if (!identified.IsOk()) {
        mvx::ShowError(window, mvxEncodedFile::GetErrorText(path, identified));
        return;
    }
    const bool kestro = document->IsKestroFamily();
    const bool second = document->IsPendaroFamily();
    // A file that loads returns from inside the switch. A known kind that does not suit the family
    // breaks out to the file type message below: kind 3 with a Kestro document, for example, finds
    // second false and ends there. The default branch is left for values outside the enum.
    switch (kind) {
    case MotorFile:
    case DeviceFile:
    case UpdateFile:
        if (!kestro)
            break;
        LoadCompareFile(window, document, path,
                        kind == MotorFile    ? MakeKestroMotorParameterFileFormat()
                        : kind == DeviceFile ? MakeKestroFileFormat()
                                             : MakeKestroParameterUpdateFileFormat());
        return;
    case SecondFamilyFile:
        if (!second)
            break;
        LoadCompareFile(window, document, path, MakePendaroFileFormat());
        return;
    default:
        ShowDefaultCaseError(kind, __FILE__, __LINE__);
        return;
    }
    mvx::ShowError(window, mvx::libtext::ErrorFileType.GetText(path));
}

// No identification takes place here: the file is read in the same format as a DeviceFile. An
// empty path ends in LoadCompareFile without a message.
void CompareWithFactorySettings(wxWindow* window, InverterDocument* document) {
    if (!document)
        return;
    LoadCompareFile(window, document, document->GetFactorySettingsFile(), MakeKestroFileFormat());
}

void LoadCompareFile(wxWindow* window, InverterDocument* document, const wxString& path,
                     const mvxEncodedFile& format) {
    if (path.empty() || !document)
        return;
    wxBusyCursor busy;
    // A scratch list of the document's own kind, read with the document's
    // own definitions: the file's kind has been matched to the family.
    const InverterParameterObjectVector* own = document->GetParameterVector();
    // A document without a list gets a plain base-class list, which then has no templates either.
    std::unique_ptr<InverterParameterObjectVector> scratch =
        own ? own->CreateEmpty() : std::make_unique<InverterParameterObjectVector>();
    if (own)
        scratch->SetTemplates(own->GetTemplates());
    mvxEncodedXMLFile file(format);
    const mvxEncodedFile::Result loaded = file.Load(path);
    if (!loaded.IsOk()) {
        mvx::ShowError(window, mvxEncodedXMLFile::GetErrorText(path, loaded));
        return;
    }
    mvx::ParameterListFault fault;
    // Loading and reading fail separately: the first reports on the file itself, the second adds
    // the place noted in fault to its message. Both return before the document is touched.
    if (!scratch->ReadXML(file.root, &fault)) {
        mvx::ShowError(window, InverterParameterObjectVector::WithFault(apptext::ErrorE1401.GetText(), fault));
        return;
    }
    // The scratch list is destroyed on return, so the document must not keep a reference to it.
    document->SetCompareValues(*scratch);
}
