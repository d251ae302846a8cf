/*
 * Lets the user pick a drive family, a port and its settings, and turns the choice into a port
 * text. The constructor builds the controls, loads the stored settings and starts a timer; the
 * first idle event or timer tick, whichever comes first, fills the list and starts a PortProbe.
 * Later ticks move the probe's results into the list or the problem report until the probe has
 * finished. m_address, m_driveName and the choices' selections are the shared state: Validate
 * decides from the controls whether OK is enabled, and GetPortText reads them after the dialog has
 * closed.
 */
#include "dialogs/selectcomportdialog.h"

#include "comm/deviceport.h"
#include "comm/spf_qd.h"
#include "dialogs/dialogtexts.h"
#include "dialogs/portprobe.h"
#include "dialogs/secondfamilyports.h"
#include "documents/shellservices.h"
#include "files/comportenum.h"
#include "files/libtexts.h"
#include "gui/windowhelpers.h"
#include "texts/apptexts.h"

#include <wx/button.h>
#include <wx/checkbox.h>
#include <wx/choice.h>
#include <wx/listbox.h>
#include <wx/regex.h>
#include <wx/sizer.h>
#include <wx/stattext.h>
#include <wx/textctrl.h>
#include <wx/utils.h>
#include <wx/valtext.h>

#include <algorithm>
#include <cstring>

namespace {

constexpr int kGap = 5;
constexpr int kBorder = 10;
// The drive number choice offers 1 up to and including this number.
constexpr int kDriveNumbers = 63;
// Between the port name and its device path in the list.
const wxString kPathSeparator = "  ";

// The port number of a port name: the decimal value after its first three
// characters ("COM12" gives 12), 0 when there is none.
uint32_t PortNumberOf(const wxString& name) {
    unsigned long number = 0;
    // Mid gives an empty string for a name of three characters or fewer, so "COM" ends in the 0
    // below.
    const wxString digits = name.Mid(3);
    // ToULong fails unless the whole rest is a number: "COM12a" gives 0, and so does "COM70000",
    // which is above 65535. ScanOnFirstIdle relies on 0 meaning that there is no port to probe
    // first.
    if (digits.empty() || !digits.ToULong(&number, 10) || number > 0xFFFF)
        return 0;
    return static_cast<uint32_t>(number);
}

bool Contains(const wxArrayString& list, const wxString& text) { return list.Index(text) != wxNOT_FOUND; }

}  // namespace

SelectComPortDialog::SelectComPortDialog(wxWindow* parent, const wxString& title, const wxString& message,
                                         const wxString& portText, int32_t fixedType, const wxString& extraPort,
                                         bool noTcp)
    : wxDialog(parent, wxID_ANY, title, wxDefaultPosition, wxDefaultSize, wxDEFAULT_DIALOG_STYLE, "dialog"),
      m_address(DevicePort::FromString(portText).GetAddress()),
      m_extraPort(extraPort),
      m_fixedType(fixedType),
      m_noTcp(noTcp),
      m_timer(this, ID_SELECT_PORT_PROBE_TIMER) {
    auto* top = new wxBoxSizer(wxVERTICAL);
    top->Add(new wxStaticText(this, wxID_ANY, message), 0, wxALL, kBorder);

    m_portList = new wxListBox(this, ID_SELECT_PORT_LIST, wxDefaultPosition, FromDIP(wxSize(360, 160)), 0, nullptr,
                               wxLB_SINGLE);
    top->Add(m_portList, 1, wxEXPAND | wxLEFT | wxRIGHT, kBorder);
    m_problems = new wxTextCtrl(this, wxID_ANY, wxString(), wxDefaultPosition, FromDIP(wxSize(360, 90)),
                                wxTE_MULTILINE | wxTE_READONLY, wxDefaultValidator, "portproblems");
    m_problems->Hide();
    top->Add(m_problems, 0, wxEXPAND | wxLEFT | wxRIGHT | wxTOP, kBorder);

    m_grid = new wxFlexGridSizer(2, kGap, kGap);
    m_grid->AddGrowableCol(1);
    auto addRow = [this](wxStaticText*& label, const wxString& text, wxWindow* control) {
        label = new wxStaticText(this, wxID_ANY, text);
        m_grid->Add(label, 0, wxALIGN_CENTER_VERTICAL);
        m_grid->Add(control, 1, wxEXPAND);
    };
    // The entries stand in the order of the enum Type, so that the selection index can be used as
    // a Type value throughout.
    m_type = new wxChoice(this, ID_SELECT_PORT_TYPE);
    m_type->Append(dlgtext::PortTypeAuto.GetText());
    m_type->Append(apptext::BrandDevice.GetText());
    m_type->Append(apptext::BrandDevice2.GetText());
    addRow(m_typeLabel, dlgtext::PortType.GetText(), m_type);
    // COM has to be entry 0 and TCP entry 1, because the other methods recognise TCP by a
    // selection of 1. Without the TCP entry that index cannot be selected.
    m_interface = new wxChoice(this, ID_SELECT_PORT_INTERFACE);
    m_interface->Append("COM");
    if (!m_noTcp)
        m_interface->Append("TCP");
    addRow(m_interfaceLabel, dlgtext::PortInterface.GetText(), m_interface);
    wxTextValidator digitsAndDots(wxFILTER_INCLUDE_CHAR_LIST);
    digitsAndDots.SetCharIncludes("0123456789.");
    m_ipAddress =
        new wxTextCtrl(this, ID_SELECT_PORT_IP_ADDRESS, wxString(), wxDefaultPosition, wxDefaultSize, 0, digitsAndDots);
    // Four groups of three digits and three dots make 15 characters.
    m_ipAddress->SetMaxLength(15);
    addRow(m_ipLabel, dlgtext::PortIpAddress.GetText(), m_ipAddress);
    m_driveNumber = new wxChoice(this, ID_SELECT_PORT_DRIVE_NUMBER);
    addRow(m_driveLabel, dlgtext::PortDriveNumber.GetText(), m_driveNumber);
    m_bluetooth = new wxCheckBox(this, ID_SELECT_PORT_BLUETOOTH, dlgtext::PortBluetoothCheck.GetText());
    addRow(m_bluetoothLabel, dlgtext::PortBluetooth.GetText(), m_bluetooth);
    top->Add(m_grid, 0, wxEXPAND | wxALL, kBorder);

    auto* buttons = new wxBoxSizer(wxHORIZONTAL);
    auto* ok = new wxButton(this, wxID_OK, mvx::libtext::ButtonOk.GetText());
    // Enter in the IP address field presses OK; a disabled OK takes no Enter.
    ok->SetDefault();
    // OK stays disabled until Validate accepts the controls; UpdateControls and EnableOk switch
    // it.
    ok->Disable();
    m_ok = ok;
    buttons->Add(ok, 0, wxRIGHT, kGap);
    buttons->Add(new wxButton(this, wxID_CANCEL, mvx::libtext::ButtonCancel.GetText()));
    top->Add(buttons, 0, wxALIGN_RIGHT | wxLEFT | wxRIGHT | wxBOTTOM, kBorder);
    SetSizer(top);

    Bind(wxEVT_BUTTON, &SelectComPortDialog::OnOK, this, wxID_OK);
    Bind(wxEVT_LISTBOX_DCLICK, &SelectComPortDialog::OnOK, this, ID_SELECT_PORT_LIST);
    Bind(wxEVT_BUTTON, &SelectComPortDialog::OnCancel, this, wxID_CANCEL);
    Bind(wxEVT_LISTBOX, &SelectComPortDialog::OnPortSelected, this, ID_SELECT_PORT_LIST);
    Bind(wxEVT_CHOICE, &SelectComPortDialog::OnTypeChanged, this, ID_SELECT_PORT_TYPE);
    Bind(wxEVT_CHOICE, &SelectComPortDialog::OnInterfaceChanged, this, ID_SELECT_PORT_INTERFACE);
    Bind(wxEVT_CHOICE, &SelectComPortDialog::OnDriveNumberChanged, this, ID_SELECT_PORT_DRIVE_NUMBER);
    Bind(wxEVT_TEXT, &SelectComPortDialog::OnIpChanged, this, ID_SELECT_PORT_IP_ADDRESS);
    Bind(wxEVT_TIMER, &SelectComPortDialog::OnTimer, this, ID_SELECT_PORT_PROBE_TIMER);
    Bind(wxEVT_IDLE, &SelectComPortDialog::OnIdle, this);
    mvx::AskForIdleEvents(this);

    // A fixedType outside 0 to 2, or a disabled second family, falls back to the first family.
    // This has to come before LoadSettings, which replaces the selection only when the user is
    // free to choose.
    m_type->SetSelection(KESTROpc::IsPendaroEnabled() && m_fixedType >= TypeAuto && m_fixedType <= TypeSecondFamily
                             ? m_fixedType
                             : TypeFirstFamily);
    m_interface->SetSelection(0);
    LoadSettings();
    // FillDriveNumbers reads the type that LoadSettings may have changed, and UpdateControls
    // validates the selections made by both, so the three calls keep this order.
    FillDriveNumbers(wxString());
    UpdateControls();
    Fit();
    mvx::PlaceNearParent(this);
    // The tick is a second way into the first scan, for the case that no idle event arrives before
    // it.
    m_timer.StartOnce(kProbeTickMs);
}

SelectComPortDialog::~SelectComPortDialog() {
    m_timer.Stop();
    // Waits for the worker: it writes into the probe until it ends.
    m_probe.reset();
}

// portText is overwritten whatever the result is, so a caller that wants to keep its old port
// after Cancel has to look at the return value first.
int SelectComPortDialog::Run(wxWindow* parent, const wxString& title, const wxString& message, wxString& portText,
                             int32_t fixedType, const wxString& extraPort, bool noTcp) {
    SelectComPortDialog dialog(parent, title, message, portText, fixedType, extraPort, noTcp);
    const int result = dialog.ShowModal();
    portText = dialog.GetPortText();
    return result;
}

// Builds the text from the controls and the two stored strings. Only the second family passes on
// its drive number; the first family is the preset that the switch leaves alone.
wxString SelectComPortDialog::GetPortText() const {
    DevicePort port(DevicePort::TypeSpf, m_address, wxString(), wxString(), wxString());
    switch (m_type->GetSelection()) {
    case TypeAuto: port = DevicePort(DevicePort::TypeSerialAuto, m_address, wxString(), wxString(), wxString()); break;
    case TypeFirstFamily: break;
    case TypeSecondFamily:
        port = DevicePort(DevicePort::TypeDriveSupport, m_address, m_driveName, wxString(), wxString());
        break;
    default: break;
    }
    // These three are set for each family, also when their row is hidden at that moment.
    port.SetBluetooth(m_bluetooth->GetValue());
    port.SetTransport(m_interface->GetSelection() == 1 ? DevicePort::TransportTcp : DevicePort::TransportSerial);
    port.SetIpAddress(m_ipAddress->GetValue());
    return port.ToString();
}

// Tells whether the present choice can be used, without changing a control. UpdateControls and
// EnableOk call it to switch OK, so a change to a control that is read here has to be followed by
// one of them.
bool SelectComPortDialog::Validate() {
    const bool tcp = m_interface->GetSelection() == 1;
    // TCP needs no serial port; with COM an entry of the list must be selected.
    if (m_portList->GetSelection() == wxNOT_FOUND && !tcp)
        return false;
    switch (m_type->GetSelection()) {
    case TypeFirstFamily:
        if (tcp) {
            // The shape only: 999.999.999.999 passes, the link then fails.
            static const wxRegEx shape("^[0-9]{1,3}\\.[0-9]{1,3}\\.[0-9]{1,3}\\.[0-9]{1,3}$", wxRE_EXTENDED);
            return shape.Matches(m_ipAddress->GetValue());
        }
        // Over a serial port the first family depends on its driver alone, the second on its drive
        // support and a chosen number, and the automatic type on both libraries.
        return IsSpfDriverAvailable();
    case TypeSecondFamily: return IsDriveSupportAvailable() && m_driveNumber->GetSelection() != wxNOT_FOUND;
    case TypeAuto: return IsSpfDriverAvailable() && IsDriveSupportAvailable();
    default: return false;
    }
}

// Both cells are switched together, because the grid closes up a row only when nothing in it is
// shown.
void SelectComPortDialog::ShowRow(wxWindow* label, wxWindow* control, bool show) {
    m_grid->Show(label, show);
    m_grid->Show(control, show);
}

// Brings the visible rows, the port list and OK in line with the type and interface selections.
// Call it after these selections have been set in code, since SetSelection sends no event that
// would do it.
void SelectComPortDialog::UpdateControls() {
    ShowRow(m_typeLabel, m_type, KESTROpc::IsPendaroEnabled());
    // A family fixed by the caller stays visible but cannot be changed.
    m_type->Enable(m_fixedType == TypeAuto);
    const bool tcp = m_interface->GetSelection() == 1;
    switch (m_type->GetSelection()) {
    case TypeSecondFamily:
        m_portList->Enable();
        ShowRow(m_driveLabel, m_driveNumber, true);
        ShowRow(m_bluetoothLabel, m_bluetooth, true);
        ShowRow(m_interfaceLabel, m_interface, false);
        ShowRow(m_ipLabel, m_ipAddress, false);
        break;
    case TypeFirstFamily:
        ShowRow(m_driveLabel, m_driveNumber, false);
        ShowRow(m_bluetoothLabel, m_bluetooth, false);
        ShowRow(m_interfaceLabel, m_interface, true);
        // With TCP the list is greyed out and the IP address row takes its place as the required
        // input.
        m_portList->Enable(!tcp);
        ShowRow(m_ipLabel, m_ipAddress, tcp);
        break;
    default:
        m_portList->Enable();
        ShowRow(m_driveLabel, m_driveNumber, false);
        ShowRow(m_bluetoothLabel, m_bluetooth, false);
        ShowRow(m_interfaceLabel, m_interface, false);
        ShowRow(m_ipLabel, m_ipAddress, false);
        break;
    }
    m_ok->Enable(Validate());
    GrowToBestSize();
}

void SelectComPortDialog::GrowToBestSize() {
    Layout();
    // A row or report shown now must not be squeezed; the dialog never
    // shrinks under the user's hands.
    const wxSize size = GetSize();
    const wxSize best = GetBestSize();
    // Each direction is handled on its own: a dialog of 400 by 300 with a best size of 380 by 340
    // becomes 400 by 340.
    if (best.x > size.x || best.y > size.y)
        SetSize(std::max(best.x, size.x), std::max(best.y, size.y));
}

// Refills the number choice and keeps m_driveName matched to it. Only the second family leaves out
// numbers already connected on the port; the other types get the full range from 1 to 63.
void SelectComPortDialog::FillDriveNumbers(const wxString& address) {
    const int type = m_type->GetSelection();
    std::vector<int32_t> taken;
    if (type == TypeSecondFamily)
        taken = Pendaro::ListDrivesOnPort(address);
    m_driveNumber->Clear();
    for (int32_t number = 1; number <= kDriveNumbers; ++number)
        if (std::find(taken.begin(), taken.end(), number) == taken.end())
            m_driveNumber->Append(wxString::Format("%d", number));
    if (type == TypeSecondFamily) {
        if (m_driveName.empty())
            m_driveName = "1";
        // The former number is kept if it is still free, otherwise the first free one is taken.
        // With 1 and 2 in use on the port, a wanted "1" is not found, entry 0 is "3", and
        // m_driveName becomes "3".
        const int offered = m_driveNumber->FindString(m_driveName, true);
        m_driveNumber->SetSelection(offered != wxNOT_FOUND ? offered : 0);
        m_driveName = m_driveNumber->GetStringSelection();
    } else if (type == TypeFirstFamily) {
        // The first family works without a drive number; OnOK then reads an empty string from the
        // choice.
        m_driveNumber->SetSelection(wxNOT_FOUND);
    } else if (type == TypeAuto) {
        // Nothing was left out for this type, so "1" is present and is found.
        m_driveName = "1";
        m_driveNumber->SetSelection(m_driveNumber->FindString(m_driveName, true));
    }
}

// Undoes the entry text built by AddPort: the name ends at the first space of the separator. An
// entry without a path has no space and is returned whole.
wxString SelectComPortDialog::EntryPortName(int index) const {
    return m_portList->GetString(static_cast<unsigned>(index)).BeforeFirst(' ');
}

int SelectComPortDialog::FindEntry(const wxString& portName) const {
    // An empty name stands for no port, as after TCP or before a choice, and must not match an
    // entry.
    if (portName.empty())
        return wxNOT_FOUND;
    for (unsigned i = 0; i < m_portList->GetCount(); ++i)
        if (EntryPortName(static_cast<int>(i)) == portName)
            return static_cast<int>(i);
    return wxNOT_FOUND;
}

void SelectComPortDialog::AddPort(uint32_t number, const wxString& devicePath, bool probed) {
    const wxString name = mvx::GetComPortName(number);
    // Remembered before the check for a listed entry below: a port already shown because the
    // second family uses it must still be found again when OnTypeChanged refills the list. The
    // first path noted for a number is kept.
    if (probed && std::none_of(m_foundPorts.begin(), m_foundPorts.end(),
                               [number](const auto& found) { return found.first == number; }))
        m_foundPorts.emplace_back(number, devicePath);
    // A port is listed once, and its first entry text stays even if a path becomes known later.
    if (FindEntry(name) != wxNOT_FOUND)
        return;
    const wxString entry = devicePath.empty() ? name : name + kPathSeparator + devicePath;
    for (unsigned i = 0; i < m_portList->GetCount(); ++i) {
        // Numbers are compared, not texts: with COM1, COM3 and COM12 listed, COM4 goes before
        // COM12, where a text order would put COM12 before COM3.
        if (PortNumberOf(EntryPortName(static_cast<int>(i))) > number) {
            m_portList->Insert(entry, i);
            return;
        }
    }
    m_portList->Append(entry);
}

void SelectComPortDialog::LoadSettings() {
    int32_t number = 0;
    // Without the second family the type row is hidden: a type stored when
    // it was offered must not leave a choice the user cannot see.
    if (m_fixedType == TypeAuto && KESTROpc::IsPendaroEnabled() && mvx::ReadWindowSetting(this, "Type", &number) &&
        number >= 0 && number < static_cast<int32_t>(m_type->GetCount()))
        m_type->SetSelection(number);
    // Looked up as a drive number in a choice that is still empty here, so
    // the last drive number is not preselected (the stored value is the
    // choice's index anyway).
    if (mvx::ReadWindowSetting(this, "Address", &number)) {
        const int item = m_driveNumber->FindString(wxString::Format("%d", number), true);
        if (item != wxNOT_FOUND)
            m_driveNumber->SetSelection(item);
    }
    bool bluetooth = false;
    if (mvx::ReadWindowSetting(this, "Bluetooth", &bluetooth))
        m_bluetooth->SetValue(bluetooth);
    // The check against the count also drops a stored 1 when the dialog was opened without the TCP
    // entry.
    if (mvx::ReadWindowSetting(this, "InterfaceType", &number) && number >= 0 &&
        number < static_cast<int32_t>(m_interface->GetCount()))
        m_interface->SetSelection(number);
    wxString ip;
    // ChangeValue sends no text event, so OnIpChanged does not run while the constructor is still
    // at work. The cut is needed because SetMaxLength limits typing, not values set by code.
    if (mvx::ReadWindowSetting(this, "IPAddress", &ip))
        m_ipAddress->ChangeValue(ip.Left(15));
}

void SelectComPortDialog::SaveSettings() {
    const int type = m_type->GetSelection();
    mvx::WriteWindowSetting(this, "Type", static_cast<int32_t>(type));
    // The automatic type shows no further rows, so the settings last stored for the other families
    // are left as they are.
    if (type == TypeAuto)
        return;
    mvx::WriteWindowSetting(this, "Address", static_cast<int32_t>(m_driveNumber->GetSelection()));
    mvx::WriteWindowSetting(this, "Bluetooth", m_bluetooth->GetValue());
    mvx::WriteWindowSetting(this, "InterfaceType", static_cast<int32_t>(m_interface->GetSelection()));
    mvx::WriteWindowSetting(this, "IPAddress", m_ipAddress->GetValue());
}

wxArrayString SelectComPortDialog::GetListedPorts() const {
    wxArrayString names;
    for (unsigned i = 0; i < m_portList->GetCount(); ++i)
        names.Add(EntryPortName(static_cast<int>(i)));
    return names;
}

wxString SelectComPortDialog::GetPortProblems() const { return m_problems->GetValue(); }

// Turns true only after OnTimer has taken the last results, so the list and the problem report are
// complete by then.
bool SelectComPortDialog::IsProbeFinished() const { return m_probeDone; }

// Pass focus after a pick from a list, so that Enter confirms it. While an IP address is typed it
// must be false, or the field would lose the keyboard as soon as the address looks complete.
void SelectComPortDialog::EnableOk(bool focus) {
    const bool valid = Validate();
    m_ok->Enable(valid);
    if (valid && focus)
        m_ok->SetFocus();
}

// Shared by the user's click and by SelectAddress. The type and m_driveName are settled first,
// because FillDriveNumbers works from both.
void SelectComPortDialog::PortSelected() {
    const int selection = m_portList->GetSelection();
    m_address = selection == wxNOT_FOUND ? wxString() : EntryPortName(selection);
    // A port in use by second-family connections switches the type to that family, so that a
    // further drive number can be picked on it.
    if (Contains(Pendaro::ListOpenPorts(), m_address)) {
        m_type->SetSelection(TypeSecondFamily);
        m_driveNumber->Enable();
    } else {
        // On any other port the numbering starts again at 1 instead of keeping the number chosen
        // for the previous port.
        m_driveName = "1";
    }
    FillDriveNumbers(m_address);
    EnableOk(true);
}

// Preselects the caller's port once it is listed. It is tried again after each batch of results,
// since the port may turn up late, but it does not override a selection that already exists.
void SelectComPortDialog::SelectAddress() {
    if (m_addressSelected || m_portList->GetSelection() != wxNOT_FOUND)
        return;
    const int entry = FindEntry(m_address);
    if (entry == wxNOT_FOUND)
        return;
    m_addressSelected = true;
    m_portList->SetSelection(entry);
    // SetSelection sends no event, so the effects of a click are applied by hand.
    PortSelected();
}

void SelectComPortDialog::ScanOnFirstIdle() {
    if (!m_scanPending)
        return;
    wxBusyCursor busy;
    // Cleared before the work starts, so that an idle event or tick arriving later does not scan a
    // second time.
    m_scanPending = false;
    if (!m_extraPort.empty()) {
        const uint32_t number = PortNumberOf(m_extraPort);
        // Marked as probed although it was not, which keeps the extra port in the list after a
        // change of type.
        AddPort(number, mvx::GetComPortDevicePath(number), true);
    }
    // Not remembered: OnTypeChanged asks for these ports anew and lists them only for types other
    // than the first family.
    for (const wxString& address : Pendaro::ListOpenPorts())
        AddPort(PortNumberOf(address), wxString(), false);
    // The caller's port first: it is the one the user most likely wants.
    std::vector<uint32_t> numbers;
    if (const uint32_t own = PortNumberOf(m_address); own != 0)
        numbers.push_back(own);
    // For "COM3" the order is 3, 1, 2, 4 and so on to 39; for "COM45" it is 45 and then 1 to 39.
    // Without a port of its own the front becomes 1, which no later number equals.
    for (uint32_t number = 1; number < kProbeEnd; ++number)
        if (numbers.empty() || numbers.front() != number)
            numbers.push_back(number);
    m_probe = std::make_unique<PortProbe>(std::move(numbers));
    // Without a thread the ports are probed here, once.
    if (m_probe->Start() != 0)
        m_probe->Run();
    // The caller's port may be listed already as the extra port or a second-family port, so it
    // need not wait for the probe.
    SelectAddress();
    // Results are collected by ticks in both cases, also when the ports were probed here without a
    // thread.
    m_timer.StartOnce(kProbeTickMs);
    Layout();
}

void SelectComPortDialog::ReportProblem(const PortProbeResult& result) {
    const wxString name = mvx::GetComPortName(result.number);
    wxString line;
    if (result.path.empty()) {
        // Numbers without a device are many; only the caller's own port is
        // worth a word.
        if (name != m_address)
            return;
        line = dlgtext::PortNumberAbsent.GetText(wxString(), name);
    } else {
        switch (result.access) {
        case mvx::DeviceAccess::PermissionDenied:
            line = dlgtext::PortPermissionDenied.GetText(result.path, name, DeviceGroupName(result.path));
            break;
        case mvx::DeviceAccess::Busy: line = dlgtext::PortBusy.GetText(result.path, name); break;
        case mvx::DeviceAccess::Absent: line = dlgtext::PortAbsent.GetText(result.path, name); break;
        case mvx::DeviceAccess::NotSerial: line = dlgtext::PortNotSerial.GetText(result.path, name); break;
        case mvx::DeviceAccess::Failed:
            line = dlgtext::PortFailed.GetText(result.path, name, wxString::FromUTF8(std::strerror(result.error)));
            break;
        // TakeProbeResults hands usable ports to AddPort, so this case adds no line.
        case mvx::DeviceAccess::Usable: return;
        }
    }
    m_problemLines.push_back(line);
}

void SelectComPortDialog::TakeProbeResults() {
    if (!m_probe)
        return;
    // Compared afterwards, so that the report is rewritten only when a line was added; otherwise
    // each tick would reset its scroll position.
    const size_t problemsBefore = m_problemLines.size();
    for (const PortProbeResult& result : m_probe->TakeResults()) {
        if (result.access == mvx::DeviceAccess::Usable)
            AddPort(result.number, result.path, true);
        else
            ReportProblem(result);
    }
    if (m_problemLines.size() != problemsBefore) {
        wxString text;
        for (const wxString& line : m_problemLines)
            text << (text.empty() ? "" : "\n") << line;
        m_problems->ChangeValue(text);
        if (!m_problems->IsShown()) {
            m_problems->Show();
            // Only the first report changes the layout; later lines scroll inside the field.
            GrowToBestSize();
        }
    }
    SelectAddress();
}

// Takes the final port and number from the controls before EndModal, because Run reads the result
// right after ShowModal returns.
void SelectComPortDialog::OnOK(wxCommandEvent&) {
    const int selection = m_portList->GetSelection();
    m_address = selection == wxNOT_FOUND ? wxString() : EntryPortName(selection);
    // For the second family m_driveName already follows the choice through FillDriveNumbers and
    // OnDriveNumberChanged.
    if (m_type->GetSelection() != TypeSecondFamily)
        m_driveName = m_driveNumber->GetStringSelection();
    SaveSettings();
    EndModal(wxID_OK);
}

void SelectComPortDialog::OnCancel(wxCommandEvent&) {
    // The emptied address tells the caller of GetPortText that no port was chosen.
    m_address.clear();
    m_driveName.clear();
    EndModal(wxID_CANCEL);
}

void SelectComPortDialog::OnPortSelected(wxCommandEvent&) { PortSelected(); }

// Rebuilds the port list for the new type from the remembered ports, without probing again.
void SelectComPortDialog::OnTypeChanged(wxCommandEvent&) {
    FillDriveNumbers(m_address);
    m_portList->Clear();
    for (const auto& [number, path] : m_foundPorts)
        AddPort(number, path, false);
    // The other two types also list ports in use by the second family, and they have no interface
    // row, so the interface goes back to COM.
    if (m_type->GetSelection() != TypeFirstFamily) {
        for (const wxString& address : Pendaro::ListOpenPorts())
            AddPort(PortNumberOf(address), wxString(), false);
        m_interface->SetSelection(0);
    }
    // Clear dropped the selection; the same port is selected again if the new list still has it.
    if (const int entry = FindEntry(m_address); entry != wxNOT_FOUND)
        m_portList->SetSelection(entry);
    // Comes last because it validates the refilled list and the interface set above.
    UpdateControls();
}

void SelectComPortDialog::OnInterfaceChanged(wxCommandEvent&) { UpdateControls(); }

void SelectComPortDialog::OnDriveNumberChanged(wxCommandEvent&) {
    m_driveName = m_driveNumber->GetStringSelection();
    EnableOk(true);
}

void SelectComPortDialog::OnIpChanged(wxCommandEvent&) { EnableOk(false); }

void SelectComPortDialog::OnTimer(wxTimerEvent&) {
    // The first tick only scans; ScanOnFirstIdle starts the timer again for the results.
    if (m_scanPending) {
        ScanOnFirstIdle();
        return;
    }
    if (!m_probe)
        return;
    // Finished is set after the last result: read it first, then take.
    const bool finished = m_probe->IsFinished();
    TakeProbeResults();
    if (finished)
        m_probeDone = true;
    else
        m_timer.StartOnce(kProbeTickMs);
}

void SelectComPortDialog::OnIdle(wxIdleEvent& event) {
    // Skipped so that the toolkit's own idle handling still runs.
    event.Skip();
    if (m_scanPending)
        ScanOnFirstIdle();
}
