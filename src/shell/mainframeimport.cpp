// The main frame's parameter import: the values of a parameter file's
// parameters become the document's values, to be written to the drive.

#include "shell/mainframe.h"

#include "comm/driveids.h"
#include "documents/inverterdocument.h"
#include "documents/inverterparameterobjectvector.h"
#include "documents/kestrofileformats.h"
#include "documents/propertynames.h"
#include "files/encodedxmlfile.h"
#include "files/filedialogs.h"
#include "files/filedialogwildcard.h"
#include "files/guiservices.h"
#include "files/libtexts.h"
#include "gui/windowhelpers.h"
#include "texts/apptexts.h"

#include <wx/checkbox.h>
#include <wx/filedlg.h>
#include <wx/filename.h>
#include <wx/utils.h>

#include <memory>

namespace {

mvx::ResText AllParameterFiles(L"MainFrame", L"AllParam.filetype", L"All parameter files");
mvx::ResText ImportDialogTitle(L"MainFrame", L"title.importparadlg", L"Select import parameter file");

}  // namespace

// Runs the dialog, then leaves the reading to ImportParameterFile and only decides here whether
// the new values go on to the drive.
void MainFrame::OnImportParameters(wxCommandEvent&) {
    const wxString kst = apptext::BrandFileExtension.GetText();
    const wxString motor = apptext::BrandMotorFileExtension.GetText();
    FileDialogWildcard filter;
    filter.AddTwoExtensions(AllParameterFiles.GetText(), kst, motor);
    filter.Add(apptext::BrandFiles.GetText(), kst, 0);
    filter.Add(apptext::BrandMotorfiles.GetText(), motor, 0);
    filter.AddAllFiles();
    mvx::FileDialogRequest request;
    request.parent = this;
    request.message = ImportDialogTitle.GetText();
    mvx::ReadWindowSetting(this, L"PathImportParameter", &request.folder);
    request.wildcard = filter.GetText();
    request.style = wxFD_OPEN | wxFD_FILE_MUST_EXIST;
    request.windowName = L"filedlg";
    const wxString path = mvx::RunFileDialog(request);
    if (path.empty())
        return;
    // Reached only with a chosen path, so a cancelled dialog keeps the old folder. The folder is
    // kept even when the import itself then fails.
    mvx::WriteWindowSetting(this, L"PathImportParameter", wxFileName(path).GetPath());
    // Looked up after the dialog has closed, so it is the document the frame has now that takes
    // the values.
    InverterDocument* document = GetInverterDocument();
    if (!document || !ImportParameterFile(path))
        return;
    // With the box absent or unticked the values stay in the document and nothing is sent from
    // here.
    if (m_autoWriteCheckBox && m_autoWriteCheckBox->IsChecked())
        document->WriteToDevice(this, InverterDocument::WriteModifiedValues, nullptr);
}

// Returns true once the file has been read, even if no value differed. Each failure returns before
// the first value is set, so a bad file leaves the document as it was.
bool MainFrame::ImportParameterFile(const wxString& path) {
    InverterDocument* document = GetInverterDocument();
    if (!document || !document->IsKestroFamily())
        return false;
    wxArrayString tags;
    // The order counts: kind is an index into this list, so 0 selects the motor parameter format
    // below and 1 the other one.
    tags.Add(L"*TM*");
    tags.Add(L"*TN*");
    int kind = -1;
    const mvxEncodedFile::Result identified = mvxEncodedFile::Identify(path, tags, kind);
    if (!identified.IsOk()) {
        mvx::ShowError(this, mvxEncodedFile::GetErrorText(path, identified));
        return false;
    }
    // Catches the -1 set above as well as an index outside the two tags.
    if (kind != 0 && kind != 1) {
        mvx::ShowError(this, mvx::libtext::ErrorFileType.GetText(path));
        return false;
    }
    wxBusyCursor busy;
    mvxEncodedXMLFile file(kind == 0 ? MakeKestroMotorParameterFileFormat() : MakeKestroFileFormat());
    const mvxEncodedFile::Result loaded = file.Load(path);
    if (!loaded.IsOk()) {
        mvx::ShowError(this, mvxEncodedXMLFile::GetErrorText(path, loaded));
        return false;
    }
    // Read with the document's own definitions, then taken over value by
    // value: the document's rules decide what each parameter accepts.
    const InverterParameterObjectVector* own = document->GetParameterVector();
    // The file goes into a separate list first; a document without a list of its own gets a plain
    // one with no templates.
    std::unique_ptr<InverterParameterObjectVector> read =
        own ? own->CreateEmpty() : std::make_unique<InverterParameterObjectVector>();
    if (own)
        read->SetTemplates(own->GetTemplates());
    mvx::ParameterListFault fault;
    if (!read->ReadXML(file.root, &fault)) {
        mvx::ShowError(this, InverterParameterObjectVector::WithFault(apptext::ErrorE1401.GetText(), fault));
        return false;
    }
    for (size_t i = 0; i < read->GetCount(); ++i) {
        const uint32_t id = read->GetIdAt(i);
        // Entries of other groups, and parameters this document does not have, are passed over
        // without a message.
        if (SPF::GroupOf(id) != SPF::Group::kParameter || !document->HasParameter(id))
            continue;
        for (const wchar_t* name : {prop::kValue, prop::kValue2}) {
            // The null default marks a value the file lacks. If the file holds 50 for the first
            // value and none for the second, a document with 40 takes the 50 and keeps its second
            // value; one already at 50 is not touched. The comparison is by text.
            const mv::Value value = read->GetValue(id, name, mv::Value());
            // Only what differs is taken, so that only real changes are
            // marked for the write.
            if (value.GetType() == mv::TypeNull ||
                document->GetParameterValue(id, name, mv::Value()).ToString(wxString()) == value.ToString(wxString()))
                continue;
            document->SetParameterProperty(id, name, value, false, nullptr, 0);
        }
    }
    return true;
}
