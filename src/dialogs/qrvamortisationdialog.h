#pragma once

// The customer extension in the program's "custom1" folder: a short choice
// of machine configurations (load, machine type, motor power) read from
// "custom1/choices.xml". Confirming one opens its prepared parameter file
// as a simulated drive, merges the customer's parameter files into it,
// gives it the amortisation page and fills its side bar with the values
// that page shows. What is computed comes from those files alone.

#include "documents/commandids.h"
#include "documents/documentkinds.h"

#include <wx/dialog.h>

#include <vector>

class InverterDocument;
class wxComboBox;

// One configuration of the choices file, in file order.
struct AmortisationChoice {
    wxString load;
    wxString machineType;
    double power = 0.0;
    wxString powerText;  // "%.2f kW" in the current locale
    wxString file;
    wxString machineParameterFile;
    wxString loadParameterFile;
};

class QRVAmortisationDialog;

// Prepares the simulated drive that the dialog opens, through the dialog.
class AmortisationCustomInit : public KestroDocumentProcessor {
public:
    explicit AmortisationCustomInit(QRVAmortisationDialog* dialog) : m_dialog(dialog) {}
    void Process(InverterDocument& document) override;

private:
    QRVAmortisationDialog* m_dialog;
};

class QRVAmortisationDialog : public wxDialog {
public:
    QRVAmortisationDialog(wxWindow* parent, const wxString& title, const wxString& name);

    // The main frame's customer command: the dialog shown modally.
    static void Run(wxWindow* parent);

    void LoadChoices();
    void FillLoads();
    void FillMachines();
    void FillPowers();
    // True when the configuration's file was there and its document was
    // asked for; the customer's parameter files found are kept for
    // ApplyToDocument.
    bool OpenChoice(const wxString& file, const wxString& machineParameterFile, const wxString& loadParameterFile);
    // True for an empty name or a file of exactly that name in "custom1";
    // otherwise E1003 with the full path.
    bool CheckCustomFile(const wxString& name);
    void ApplyToDocument(InverterDocument* document);
    // The help page of the current language, else the English one; empty
    // when neither is there.
    static wxString GetHelpPagePath();
    // The full path of a file of the extension's folder.
    static wxString GetCustomFilePath(const wxString& name);

    const std::vector<AmortisationChoice>& GetChoices() const { return m_choices; }
    wxComboBox* GetLoadChoice() const { return m_load; }
    wxComboBox* GetMachineChoice() const { return m_machine; }
    wxComboBox* GetPowerChoice() const { return m_power; }
    // Confirms the selection as the OK button does.
    void Confirm();

private:
    void OnOk(wxCommandEvent& event);
    void OnHelp(wxCommandEvent& event);
    void OnLoadSelected(wxCommandEvent& event);
    void OnMachineSelected(wxCommandEvent& event);

    wxComboBox* m_load = nullptr;
    wxComboBox* m_machine = nullptr;
    wxComboBox* m_power = nullptr;
    wxString m_customParameterFile;
    wxString m_machineParameterFile;
    wxString m_loadParameterFile;
    std::vector<AmortisationChoice> m_choices;

    wxDECLARE_CLASS(QRVAmortisationDialog);
    wxDECLARE_EVENT_TABLE();
};
