// The main frame's command states, and the commands whose work is not part
// of the program yet. Those are routed here so that the frame's event table
// is complete; their menu entries stay disabled until the work exists.

#include "shell/mainframe.h"

#include "documents/inverterdocument.h"
#include "documents/readparametersdialog.h"
#include "shell/inverterview.h"
#include "gui/menuhelpers.h"

#include <wx/menu.h>

namespace {

const int kCommandsNotBuilt[] = {
    MainFrame::ID_IMPORT_PARAMETERS,
    MainFrame::ID_SELF_COMMISSIONING,
    MainFrame::ID_FILE_DOWNLOAD,
    MainFrame::ID_LANGUAGE_TEXT_DOWNLOAD, MainFrame::ID_RESET_DEVICE,
    MainFrame::ID_SHOW_OSCILLOSCOPE,      MainFrame::ID_SHOW_DEVELOPER,
    MainFrame::ID_SHOW_MULTI_PUMP,
    MainFrame::ID_PARAMETER_ADMINISTRATION, MainFrame::ID_MMI_ADMINISTRATION,
    MainFrame::ID_SAVE_MOTOR_PARAMETERS,  MainFrame::ID_SAVE_PARAMETER_UPDATE,
    MainFrame::ID_ACCESS_LEVEL,           MainFrame::ID_EXPORT_ETHERCAT,
    MainFrame::ID_SELECT_LANGUAGE,        MainFrame::ID_PROFINET_NAME,
    MainFrame::ID_BLUETOOTH_NAME,         MainFrame::ID_DELETE_ERROR_HISTORY,
    MainFrame::ID_RESET_ETHERNETIP,       MainFrame::ID_FACTORY_SETTINGS,
    MainFrame::ID_EXPORT_ALL_XML,         MainFrame::ID_EXPORT_PARAMETER_XML,
    MainFrame::ID_DECODE_FILE,            MainFrame::ID_CHECK_DEVICE_TEXT,
    wxID_ABOUT,                           MainFrame::ID_CUSTOM_TOOL1,
};

bool IsNotBuilt(int id) {
    for (int c : kCommandsNotBuilt)
        if (c == id)
            return true;
    return false;
}

}  // namespace

bool MainFrame::IsCommandBuilt(int id) { return !IsNotBuilt(id); }

void MainFrame::UpdateCommands() {
    ApplyDocumentCommandStates();
    UpdateConnectionCommands();
}

// The one-second timer runs this alone. A command whose work is missing
// stays disabled whatever its rule says.
void MainFrame::UpdateConnectionCommands() {
    ApplyConnectionCommandStates();
    for (int id : kCommandsNotBuilt)
        mvx::DisableCommand(this, id);
}

void MainFrame::OnUpdateReset(wxUpdateUIEvent& event) {
    InverterDocument* document = GetInverterDocument();
    event.Enable(!IsNotBuilt(event.GetId()) && document && document->HasDevicePort());
}

void MainFrame::OnUpdateFactorySettings(wxUpdateUIEvent& event) {
    InverterDocument* document = GetInverterDocument();
    event.Enable(!IsNotBuilt(event.GetId()) && document && document->HasDevicePort() &&
                 document->HasFeature("FactorySettings"));
}

void MainFrame::OnUpdateNeedsDocument(wxUpdateUIEvent& event) {
    event.Enable(!IsNotBuilt(event.GetId()) && HasDocument());
}

void MainFrame::OnImportParameters(wxCommandEvent&) {}
// Also the first read of a freshly identified drive: its document posts
// this command to its window.
void MainFrame::OnReadFromDevice(wxCommandEvent&) {
    InverterDocument* document = GetInverterDocument();
    // A file document is written to a drive first; that comes with the
    // connection commands.
    if (!document || !document->HasDevicePort() || document->IsPendaroFamily())
        return;
    RunDeviceReadCommand(this, document);
}
void MainFrame::OnSelfCommissioning(wxCommandEvent&) {}
void MainFrame::OnFileDownload(wxCommandEvent&) {}
void MainFrame::OnLanguageTextDownload(wxCommandEvent&) {}
void MainFrame::OnResetDevice(wxCommandEvent&) {}
void MainFrame::OnShowActualValues(wxCommandEvent&) { ShowDocumentView(L"actValues", InverterView::FrameActualValues); }
void MainFrame::OnShowDeviceInfo(wxCommandEvent&) { ShowDocumentView(L"deviceInfo", InverterView::FrameDeviceInfo); }
void MainFrame::OnShowErrorState(wxCommandEvent&) { ShowDocumentView(L"errState", InverterView::FrameErrorState); }
void MainFrame::OnShowControl(wxCommandEvent&) { ShowDocumentView(L"control", InverterView::FrameControl); }
void MainFrame::OnShowOscilloscope(wxCommandEvent&) {}
void MainFrame::OnShowDeveloper(wxCommandEvent&) {}
void MainFrame::OnShowDeviceUtilization(wxCommandEvent&) {
    ShowDocumentView(L"DeviceUtilization", InverterView::FrameDeviceUtilization);
}
void MainFrame::OnShowMultiPump(wxCommandEvent&) {}
void MainFrame::OnParameterAdministration(wxCommandEvent&) {}
void MainFrame::OnMMIAdministration(wxCommandEvent&) {}
void MainFrame::OnSaveMotorParameters(wxCommandEvent&) {}
void MainFrame::OnSaveParameterUpdate(wxCommandEvent&) {}
void MainFrame::OnAccessLevel(wxCommandEvent&) {}
void MainFrame::OnExportEtherCAT(wxCommandEvent&) {}
void MainFrame::OnSelectLanguage(wxCommandEvent&) {}
void MainFrame::OnProfinetName(wxCommandEvent&) {}
void MainFrame::OnBluetoothName(wxCommandEvent&) {}
void MainFrame::OnDeleteErrorHistory(wxCommandEvent&) {}
void MainFrame::OnResetEthernetip(wxCommandEvent&) {}
void MainFrame::OnFactorySettings(wxCommandEvent&) {}
void MainFrame::OnExportAllXML(wxCommandEvent&) {}
void MainFrame::OnExportParameterXML(wxCommandEvent&) {}
void MainFrame::OnDecodeFile(wxCommandEvent&) {}
void MainFrame::OnCheckDeviceText(wxCommandEvent&) {}
void MainFrame::OnAbout(wxCommandEvent&) {}
void MainFrame::OnCustomTool1(wxCommandEvent&) {}
void MainFrame::OnTool(wxCommandEvent&) {}

