// The main frame's export commands: the motor parameters, the parameter
// update, the EtherCAT description and the two parameter XML dumps, each
// asked for with a file dialog that opens in the folder its command used
// last; and the diagnosis command that writes a program file's decoded
// content.

#include "shell/mainframe.h"

#include "documents/inverterdocument.h"
#include "documents/kestrofileformats.h"
#include "files/encodedfile.h"
#include "files/filedialogs.h"
#include "files/filedialogwildcard.h"
#include "files/filehelpers.h"
#include "files/guiservices.h"
#include "files/libtexts.h"
#include "files/restext.h"
#include "platform/textencoding.h"
#include "texts/apptexts.h"

#include <wx/filedlg.h>
#include <wx/filename.h>
#include <wx/filefn.h>
#include <wx/utils.h>

namespace {

mvx::ResText MotorDialogTitle(L"MainFrame", L"title.motorparadlg", L"Select motor parameter file");
mvx::ResText UpdateDialogTitle(L"MainFrame", L"title.paraupdatedlg", L"Select parameter update file");
mvx::ResText EtherCatDialogTitle(L"MainFrame", L"title.ethercatdlg", L"Select EtherCAT file");
mvx::ResText AllDownloadFiles(L"MainFrame", L"AllDownload.filetype", L"All download files");

constexpr long kSaveStyle = wxFD_SAVE | wxFD_OVERWRITE_PROMPT;

// The file dialog of one command over the frame, in the folder kept under
// the command's key; the chosen folder is kept again. Empty on cancel.
wxString AskForFile(MainFrame* frame, const wxString& title, const wxString& folderKey, const wxString& filter,
                    long style) {
    mvx::FileDialogRequest request;
    request.parent = frame;
    request.message = title;
    mvx::ReadWindowSetting(frame, folderKey, request.folder);
    request.wildcard = filter;
    request.style = style;
    request.windowName = L"filedlg";
    const wxString path = mvx::RunFileDialog(request);
    if (!path.empty())
        mvx::WriteWindowSetting(frame, folderKey, wxFileName(path).GetPath());
    return path;
}

wxString XmlFilter() {
    FileDialogWildcard filter;
    filter.AddXml();
    return filter.GetText();
}

// Every line end, whichever kind, as CR LF, and one after the last line.
wxString WithWindowsLineEnds(const wxString& text) {
    wxString out;
    out.reserve(text.length() + text.length() / 16 + 2);
    for (size_t i = 0; i < text.length(); ++i) {
        const wxUniChar c = text[i];
        if (c == '\r') {
            if (i + 1 < text.length() && text[i + 1] == '\n')
                ++i;
            out << "\r\n";
        } else if (c == '\n') {
            out << "\r\n";
        } else {
            out << c;
        }
    }
    out << "\r\n";
    return out;
}

}  // namespace

void MainFrame::OnSaveMotorParameters(wxCommandEvent&) {
    FileDialogWildcard filter;
    filter.Add(apptext::BrandMotorfiles.GetText(), apptext::BrandMotorFileExtension.GetText(), 0);
    const wxString path =
        mvx::AddDefaultExtension(AskForFile(this, MotorDialogTitle.GetText(), L"PathMotorParameter", filter.GetText(),
                                            kSaveStyle),
                                 apptext::BrandMotorFileExtension.GetText());
    if (InverterDocument* document = GetInverterDocument(); document && !path.empty())
        document->SaveMotorParameters(path);
}

void MainFrame::OnSaveParameterUpdate(wxCommandEvent&) {
    FileDialogWildcard filter;
    filter.Add(apptext::BrandDownloadFiles.GetText(), apptext::BrandDownloadFileExtension.GetText(), 0);
    const wxString path =
        mvx::AddDefaultExtension(AskForFile(this, UpdateDialogTitle.GetText(), L"PathParameterUpdate",
                                            filter.GetText(), kSaveStyle),
                                 apptext::BrandDownloadFileExtension.GetText());
    if (InverterDocument* document = GetInverterDocument(); document && !path.empty())
        document->SaveParameterUpdate(path);
}

void MainFrame::OnExportEtherCAT(wxCommandEvent&) {
    const wxString path = AskForFile(this, EtherCatDialogTitle.GetText(), L"PathEtherCATFile", XmlFilter(), kSaveStyle);
    if (InverterDocument* document = GetInverterDocument(); document && !path.empty())
        document->ExportEtherCATFile(path);
}

void MainFrame::OnExportParameterXML(wxCommandEvent&) {
    InverterDocument* document = GetInverterDocument();
    if (!document)
        return;
    const wxString path =
        AskForFile(this, mvx::libtext::PromptSaveAs.GetText(), L"PathDebugXMLFile", XmlFilter(), kSaveStyle);
    if (!path.empty() && GetInverterDocument() == document)
        document->ExportParameterXML(path, false);
}

void MainFrame::OnExportAllXML(wxCommandEvent&) {
    InverterDocument* document = GetInverterDocument();
    if (!document)
        return;
    const wxString path =
        AskForFile(this, mvx::libtext::PromptSaveAs.GetText(), L"PathDebugXMLFile", XmlFilter(), kSaveStyle);
    if (!path.empty() && GetInverterDocument() == document)
        document->ExportParameterXML(path, true);
}

// Its errors are shown in the error box directly, in quiet mode too: it is
// a developer's command, run by a person.
void MainFrame::OnDecodeFile(wxCommandEvent&) {
    const wxString kst = apptext::BrandFileExtension.GetText();
    const wxString motor = apptext::BrandMotorFileExtension.GetText();
    const wxString download = apptext::BrandDownloadFileExtension.GetText();
    FileDialogWildcard filter;
    filter.AddThreeExtensions(AllDownloadFiles.GetText(), kst, motor, download);
    filter.Add(apptext::BrandFiles.GetText(), kst, 0);
    filter.Add(apptext::BrandMotorfiles.GetText(), motor, 0);
    filter.Add(apptext::BrandDownloadFiles.GetText(), download, 0);
    const wxString input = mvx::ShowLoadFileDialog(this, wxString(), wxString(), filter.GetText(), L"mvxFileDialog");
    if (input.empty())
        return;
    mvxEncodedFile format;
    wxString errorText;
    if (!DetectKestroFileFormat(input, format, &errorText)) {
        mvx::ShowError(this, errorText.empty() ? mvx::libtext::ErrorFileType.GetText(input) : errorText);
        return;
    }
    wxString text;
    const mvxEncodedFile::Result read = mvxEncodedFile::Read(input, format, text);
    if (!read.IsOk()) {
        mvx::ShowError(this, mvxEncodedFile::GetErrorText(input, read));
        return;
    }
    const wxString output =
        mvx::ShowSaveAsFileDialog(this, wxString(), input + "_Raw", XmlFilter(), L"mvxFileDialog");
    if (output.empty())
        return;
    // Written beside the target and renamed over it once complete: a
    // failed write leaves no half file and no lost old one.
    wxBusyCursor busy;
    if (mvx::WriteFileAtomically(output, {textenc::ToUtf16LE(WithWindowsLineEnds(text), false)}) !=
        mvx::ReplaceFileError::None)
        mvx::ShowError(this, mvx::libtext::ErrorFileCreate.GetText(output));
}
