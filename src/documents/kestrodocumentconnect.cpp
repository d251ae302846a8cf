// The connect and identify sequence of the main-family document: a port
// text becomes an open communication, the Connect command's reply decides
// between retry, failure and an identified drive, and the thread's later
// reports of a lost or returned link keep a ready document informed.

#include "documents/kestrodocument.h"

#include "comm/driveids.h"
#include "texts/appcommandtext.h"
#include "comm/comthread.h"
#include "comm/replyevents.h"
#include "comm/spfdatatypes.h"
#include "documents/commandids.h"
#include "documents/drivestatedisplay.h"
#include "documents/kestroparameterobjectvector.h"
#include "documents/propertynames.h"
#include "documents/shellservices.h"
#include "files/filehelpers.h"
#include "files/guiservices.h"
#include "files/restext.h"
#include "gui/consolelog.h"
#include "texts/apptexts.h"

#include <cstring>

namespace {

// The serial number of the drive whose data the document holds, and the
// brand texts of the second family's product.
constexpr long kHangBoxStyle = mvx::mvxMD_ICON_ERROR | mvx::mvxMD_CLOSE;

}  // namespace

bool KestroDocument::OpenPort(const wxString& connectionText) {
    m_devicePort.SetFromString(connectionText);
    SetTitle(m_devicePort.GetDisplayName());
    SetFilename(wxString(), true);
    SetState(StateOpening);
    UpdateAllViews();
    if (!OpenCommunication())
        return false;
    SetState(StatePortOpened);
    return true;
}

bool KestroDocument::IsOtherDrive(const wxString& storedSerial) const {
    if (!m_comThread || storedSerial.empty() || IsSimulator())
        return false;
    wxString answered;
    m_comThread->GetSerialNumber(answered);
    return answered != storedSerial;
}

void KestroDocument::GiveWayToOtherDrive(const wxString& storedSerial) {
    const wxString portText = m_devicePort.ToString();
    StopScopeAndDisconnect();
    // The main window opens the port again in a document of its own.
    PostTextCommandWithArg(GetDocumentWindow(), AppCommand::kDeviceConnect, portText);
    m_devicePort.Clear();
    if (GetFilename().empty()) {
        const wxString label = GetParameterString(SPF::Id::kSerialNumber, prop::kLabel, wxString());
        SetFilename(mvx::MakeSafeFileName(label + L" " + storedSerial), true);
    }
    UpdateAllViews();
}

void KestroDocument::StoreIdentification() {
    // The simulated drive tells no firmware version of its own: its file's
    // stays, and with it the name of its factory settings.
    if (!IsSimulator())
        m_deviceVersion = m_comThread->GetFirmwareVersion();
    const SPF::Connection& connection = m_comThread->GetSpfConnection();
    m_applBoardType = connection.GetApplBoardType();
    std::memcpy(m_capabilities, connection.GetCapabilities(), sizeof m_capabilities);
    m_processorName = m_comThread->GetProcessorName();
    UpdateFactorySettingsFile();
    MarkDeviceVersionFeatures();
}

void KestroDocument::MarkDeviceVersionFeatures() {
    if (m_deviceVersion == -1)
        return;
    const bool odd = (static_cast<uint32_t>(m_deviceVersion) & 1) != 0;
    if (odd || !IsProcessorMCPC())
        m_typedVector->SetUIntValueStamped(SPF::Id::kFieldbusModule, kFeatureMark, nullptr);
}

void KestroDocument::OnConnectInfo(KestroConnectInfoWxEvent& event) {
    m_connectTimer.Stop();
    const int32_t result = event.GetResult();
    if (result == 0) {
        if (KESTROpc::IsPendaroEnabled()) {
            m_typedVector->SetStringValue(SPF::Id::kProductText, mvx::FindResText(L"Text", L"Brand", L"Device"),
                                          nullptr);
            m_typedVector->SetProperty(SPF::Id::kProductText, prop::kLabel,
                                       mv::Value(mvx::FindResText(L"Text", L"Brand", L"Product")));
        }
        const wxString storedSerial = GetParameterString(SPF::Id::kSerialNumber, prop::kValue, wxString());
        if (IsOtherDrive(storedSerial)) {
            GiveWayToOtherDrive(storedSerial);
            return;
        }
        if (m_comThread)
            StoreIdentification();
    }

    switch (m_state) {
    case StatePortOpened:
    case StateReconnecting:
        if (result != 0) {
            if (result == SPF::ErrNoAnswer && m_devicePort.IsSerialAuto()) {
                SetConnectState(StateRetry);
                return;
            }
            SetState(StateConnectFailed);
            SPF::ReportConnectionError(GetDocumentWindow(), result, m_devicePort.ToString());
            SetConnectState(StateNotConnected);
            return;
        }
        SetState(StateReading);
        if (wxWindow* window = GetDocumentWindow()) {
            wxCommandEvent read(wxEVT_MENU, ID_READ_FROM_DEVICE);
            wxPostEvent(window, read);
        }
        break;
    case StateReady:
        // Why the drive counts as lost: a drive that still answers, but
        // nothing valid, is no silent one.
        if (result != 0 && event.GetExtraLong() != 0) {
            wxString reason;
            // A TCP link by its IP address, as the window names it.
            const bool tcp = m_devicePort.GetTransport() == DevicePort::TransportTcp;
            GetParameterErrorText(reason, ToParameterError(static_cast<int32_t>(event.GetExtraLong())),
                                  (tcp ? m_devicePort.GetIpAddress() : m_devicePort.GetDisplayName()) + L":");
            ConsoleLog::WriteError(reason);
        }
        // A reading of the MMI data under way, or one a lost link broke
        // off, starts again from its first record.
        if (m_mmiReadIndex != -1 || m_mmiReadInterrupted)
            StartReadingMMIData();
        break;
    default:
        break;
    }
    UpdateAllViews();
    NotifyStateChanged();
}

void KestroDocument::OnCommunicationHang(wxTimerEvent&) {
    if (m_state != StateReady) {
        SetState(StateConnectFailed);
        UpdateAllViews();
    }
    // Quiet, the reason still goes to the error output (a box writes it
    // itself).
    if (KESTROpc::IsQuietMode())
        ConsoleLog::WriteError(apptext::ErrorE100.GetText());
    else
        mvx::ShowError(GetDocumentWindow(), apptext::ErrorE100.GetText(), nullptr, kHangBoxStyle);
    // A connect that never answered leaves no thread behind: the next
    // connect starts afresh.
    if (m_state != StateReady)
        SetConnectState(StateNotConnected);
}
