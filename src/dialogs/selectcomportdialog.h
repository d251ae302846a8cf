#pragma once

// The modal dialog in which the user chooses how to reach a drive: the
// family, the serial port (or TCP/IP with an IP address for the main
// family), the drive number and the Bluetooth flag of the second family. It
// gives the chosen port's text form. The serial ports are probed on a
// worker thread while the dialog is open, so that it opens at once; each
// port is listed with its device path, and a port that is there but cannot
// be opened is reported below the list with the reason.

#include "documents/commandids.h"

#include <wx/dialog.h>
#include <wx/timer.h>

#include <cstdint>
#include <memory>
#include <utility>
#include <vector>

class PortProbe;
struct PortProbeResult;
class wxCheckBox;
class wxChoice;
class wxFlexGridSizer;
class wxListBox;
class wxStaticText;
class wxTextCtrl;

class SelectComPortDialog : public wxDialog {
public:
    // Family types of the type choice.
    enum Type : int { TypeAuto = 0, TypeFirstFamily = 1, TypeSecondFamily = 2 };
    static constexpr int kProbeTickMs = 100;
    // COM1 to COM39 are probed; a higher port is listed only when it is
    // the caller's, the extra port or a second-family port.
    static constexpr uint32_t kProbeEnd = 40;

    // portText presets the list entry by its address; fixedType 1 or 2
    // presets the family and keeps the user from changing it (0: the user
    // chooses); extraPort is listed even when it cannot be opened; noTcp
    // leaves the "TCP" entry out.
    SelectComPortDialog(wxWindow* parent, const wxString& title, const wxString& message, const wxString& portText,
                        int32_t fixedType, const wxString& extraPort, bool noTcp);
    ~SelectComPortDialog() override;

    // The dialog shown modally; portText is replaced by the chosen port's
    // text form (with an empty address after Cancel). 5100 after OK or a
    // double click on a port, 5101 after Cancel.
    static int Run(wxWindow* parent, const wxString& title, const wxString& message, wxString& portText,
                   int32_t fixedType, const wxString& extraPort, bool noTcp);

    wxString GetPortText() const;
    bool Validate() override;
    void UpdateControls();
    void FillDriveNumbers(const wxString& address);
    // Lists "COMn" (with its device path beside it when known) in port
    // number order; probed ports are remembered for a refill of the list.
    void AddPort(uint32_t number, const wxString& devicePath, bool probed);
    void LoadSettings();
    void SaveSettings();

    // The port names ("COM3") in list order.
    wxArrayString GetListedPorts() const;
    // The reasons why ports that are there cannot be used, one per line.
    wxString GetPortProblems() const;
    // True once every port has been probed.
    bool IsProbeFinished() const;

private:
    wxString EntryPortName(int index) const;
    int FindEntry(const wxString& portName) const;
    void SelectAddress();
    void TakeProbeResults();
    void ReportProblem(const PortProbeResult& result);
    void ShowRow(wxWindow* label, wxWindow* control, bool show);
    void EnableOk(bool focus);
    void GrowToBestSize();
    void PortSelected();

    void OnOK(wxCommandEvent& event);
    void OnCancel(wxCommandEvent& event);
    void OnPortSelected(wxCommandEvent& event);
    void OnTypeChanged(wxCommandEvent& event);
    void OnInterfaceChanged(wxCommandEvent& event);
    void OnDriveNumberChanged(wxCommandEvent& event);
    void OnIpChanged(wxCommandEvent& event);
    void OnTimer(wxTimerEvent& event);
    void OnIdle(wxIdleEvent& event);
    void ScanOnFirstIdle();

    wxListBox* m_portList = nullptr;
    wxTextCtrl* m_problems = nullptr;
    wxFlexGridSizer* m_grid = nullptr;
    wxStaticText* m_typeLabel = nullptr;
    wxChoice* m_type = nullptr;
    wxStaticText* m_interfaceLabel = nullptr;
    wxChoice* m_interface = nullptr;
    wxStaticText* m_ipLabel = nullptr;
    wxTextCtrl* m_ipAddress = nullptr;
    wxStaticText* m_driveLabel = nullptr;
    wxChoice* m_driveNumber = nullptr;
    wxStaticText* m_bluetoothLabel = nullptr;
    wxCheckBox* m_bluetooth = nullptr;
    wxWindow* m_ok = nullptr;

    wxString m_address;
    wxString m_driveName;
    wxString m_extraPort;
    // Number and device path of every port listed by probing or as the
    // extra port.
    std::vector<std::pair<uint32_t, wxString>> m_foundPorts;
    std::vector<wxString> m_problemLines;
    bool m_scanPending = true;
    bool m_probeDone = false;
    bool m_addressSelected = false;
    int32_t m_fixedType = 0;
    bool m_noTcp = false;
    wxTimer m_timer;
    std::unique_ptr<PortProbe> m_probe;
};
