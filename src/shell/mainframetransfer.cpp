// The main frame's commands that move data between its document and a
// drive: write, download and the firmware update.

#include "shell/mainframe.h"

#include "comm/deviceport.h"
#include "documents/documentconnectionlock.h"
#include "documents/documentdialogs.h"
#include "documents/inverterdocument.h"
#include "documents/kestrodocument.h"
#include "documents/portselection.h"
#include "documents/shellservices.h"
#include "files/filedialogwildcard.h"
#include "files/guiservices.h"
#include "files/restext.h"
#include "texts/apptexts.h"
#include "texts/reporterror.h"

#include <wx/filedlg.h>

namespace {

// Family kinds of the port selection.
constexpr int32_t kMainFamilyPorts = 1;
constexpr int32_t kSecondFamilyPorts = 2;
constexpr const wchar_t* kFirmwarePathSetting = L"FirmwarePath";
constexpr const wchar_t* kPortSetting = L"FilterSelect";

mvx::ResText FirmwareFileType(L"MainFrame", L"firmware.filetype", L"Firmware update file");
mvx::ResText SelectFirmwareTitle(L"MainFrame", L"title.firmwaredlg", L"Select firmware update file");

// The port the user picks for a file document, preset from and kept in the
// frame's setting; empty when cancelled.
wxString AskForPort(wxWindow* frame, int32_t familyKind) {
    wxString portText;
    mvx::ReadWindowSetting(frame, kPortSetting, portText);
    if (ShowSelectComPortDialog(frame, apptext::TextConnectDlgTitle.GetText(), apptext::TextConnectDlgComPort.GetText(),
                                portText, familyKind, wxString(), false) != wxID_OK)
        return wxString();
    mvx::WriteWindowSetting(frame, kPortSetting, portText);
    return portText;
}

}  // namespace

void MainFrame::OnWriteToDevice(wxCommandEvent&) {
    InverterDocument* document = GetInverterDocument();
    if (!document)
        return;
    if (document->HasDevicePort()) {
        document->WriteToDevice(this, InverterDocument::WriteModifiedValuesOrAsk, nullptr);
        return;
    }
    const wxString portText = AskForPort(this, document->IsPendaroFamily() ? kSecondFamilyPorts : kMainFamilyPorts);
    if (portText.empty())
        return;
    document->SetDevicePort(DevicePort::FromString(portText));
    if (document->WriteToDevice(this, InverterDocument::WriteAllWritable, nullptr) == wxID_OK) {
        CloseViewFrames();
        document->ReapplyAllRules(nullptr);
        document->Connect(wxString());
    } else {
        // The file stays a file: no port, no connection.
        document->Disconnect();
        document->SetDevicePort(DevicePort());
    }
}

void MainFrame::OnDownloadData(wxCommandEvent&) {
    InverterDocument* document = GetInverterDocument();
    if (!document)
        return;
    if (document->HasDevicePort()) {
        document->WriteToDevice(this, InverterDocument::WriteAllAtWorkingLevel, nullptr);
        return;
    }
    if (!document->OnSaveModified())
        return;
    const wxString portText = AskForPort(this, kMainFamilyPorts);
    if (portText.empty())
        return;
    document->SetDevicePort(DevicePort::FromString(portText));
    document->WriteToDevice(this, InverterDocument::WriteAllAtWorkingLevel, nullptr);
    document->Disconnect();
    // The file document stays what it was; the written drive is connected
    // anew with the Connect command.
    document->SetDevicePort(DevicePort());
}

void MainFrame::OnFirmwareUpdate(wxCommandEvent&) {
    FileDialogWildcard wildcard;
    wildcard.Add(FirmwareFileType.GetText(), L"rec", 0);
    wildcard.AddAllFiles();
    wxString folder;
    mvx::ReadWindowSetting(this, kFirmwarePathSetting, folder);
    wxFileDialog dialog(this, SelectFirmwareTitle.GetText(), folder, wxString(), wildcard.GetText(), wxFD_OPEN,
                        wxDefaultPosition, wxDefaultSize, L"filedlg");
    if (dialog.ShowModal() != wxID_OK)
        return;
    mvx::WriteWindowSetting(this, kFirmwarePathSetting, dialog.GetDirectory());
    CloseViewFrames();
    UpdateFirmware(dialog.GetPath(), wxString());
}

int32_t MainFrame::UpdateFirmware(const wxString& file, const wxString& portText) {
    const TransferDialogs& dialogs = GetTransferDialogs();
    if (!dialogs.checkFirmwareFile || !dialogs.updateFirmware)
        return wxID_CANCEL;
    int32_t lines = 0;
    if (!dialogs.checkFirmwareFile(file, &lines) || lines <= 0) {
        ReportError(this, apptext::ErrorE121.GetText(file));
        return wxID_CANCEL;
    }
    InverterDocument* document = GetInverterDocument();
    int32_t result;
    {
        // The dialog makes its own connection: the document lets go of the
        // port for that time.
        DocumentConnectionLock lock;
        lock.Attach(document);
        wxString port = portText;
        if (port.empty())
            port = lock.GetPortTextOrSelect(this, apptext::TextConnectDlgTitle.GetText(),
                                            apptext::TextConnectDlgComPort.GetText(), kMainFamilyPorts, false);
        if (port.empty())
            return wxID_CANCEL;
        // Developers may flash without the read-back.
        const bool verify = KESTROpc::GetAccessLevel() != KESTROpc::AccessDeveloper;
        Disable();
        result = dialogs.updateFirmware(this, port, file, verify, lines);
        Enable();
    }
    if (document)
        document->ResetManualControl(nullptr, -1);
    return result;
}
