/*
 * Offers the combinations of load, machine and motor power listed in an XML file and opens the
 * document that belongs to the chosen one. The three boxes depend on each other from top to
 * bottom: filling one selects its first entry and refills the next. On OK the chosen entry's file
 * names go into members, and a document processor calls back into ApplyToDocument, which loads the
 * parameter files into the document and sets up its formulas. After that, commands posted to the
 * document's frame fill the side bar.
 */
#include "dialogs/qrvamortisationdialog.h"

#include "comm/driveids.h"
#include "core/clocaleguard.h"
#include "core/numberparse.h"
#include "documents/inverterdocument.h"
#include "documents/inverterparameterobjectvector.h"
#include "documents/kestrodocument.h"
#include "documents/propertynames.h"
#include "documents/shellservices.h"
#include "files/commandevent.h"
#include "files/languagetexts.h"
#include "files/libtexts.h"
#include "files/restext.h"
#include "gui/docmanager.h"
#include "gui/windowhelpers.h"
#include "platform/xmlnode.h"
#include "shell/kestropc.h"
#include "texts/appcommandtext.h"
#include "texts/apptexts.h"

#include <wx/button.h>
#include <wx/combobox.h>
#include <wx/docview.h>
#include <wx/filename.h>
#include <wx/menu.h>
#include <wx/sizer.h>
#include <wx/stattext.h>
#include <wx/utils.h>

namespace {

// The extension's own texts; the customer's text table translates them.
mvx::ResText g_title(L"AOpenDlg", L"title", L"Amortisation calculation");
mvx::ResText g_loadLabel(L"AOpenDlg", L"load", L"Load");
mvx::ResText g_machineLabel(L"AOpenDlg", L"machine", L"Machine");
mvx::ResText g_powerLabel(L"AOpenDlg", L"power", L"Motor power");
mvx::ResTextButton g_help(L"Application", L"&Help");

const wchar_t* const kFolder = L"custom1";
const wchar_t* const kChoicesFile = L"choices.xml";
const wchar_t* const kCustomParameterFile = L"customparameter.xml";
const wchar_t* const kSchematic = L"schematics/amortisation.xml";
const wchar_t* const kSideBarName = L"AmortisationSidebar";

// The values the amortisation page shows, in the side bar's order.
const uint32_t kSideBarIds[] = {SPF::Id::kSetpoint,
                                SPF::Id::kAmortisationInvestment,
                                SPF::Id::kAmortisationSavingsPerYear,
                                SPF::Id::kAmortisationHoursPerYear,
                                SPF::Id::kAmortisationElectricityPrice,
                                SPF::Id::kAmortisationMotorPower,
                                SPF::Id::kAmortisationEnergySaved,
                                SPF::Id::kAmortisationTime};

wxString Label(const mvx::ResText& text) { return mvx::FindResText(text.GetTypeName(), L"AOpenDlg", text.GetKey()); }

// The false argument makes the comparison ignore case: with "Pump" in the box, "PUMP" counts as
// held and is not added.
bool HoldsNoCase(const wxComboBox* box, const wxString& text) {
    for (unsigned i = 0; i < box->GetCount(); ++i)
        if (box->GetString(i).IsSameAs(text, false))
            return true;
    return false;
}

// Selecting from code sends no combo box event, so the fill methods call the next one themselves.
// An empty box is left without a selection.
void SelectFirst(wxComboBox* box) {
    if (box->GetCount() > 0)
        box->SetSelection(0);
}

}  // namespace

wxIMPLEMENT_CLASS(QRVAmortisationDialog, wxDialog);

wxBEGIN_EVENT_TABLE(QRVAmortisationDialog, wxDialog)
    EVT_BUTTON(wxID_HELP, QRVAmortisationDialog::OnHelp)
    EVT_BUTTON(wxID_OK, QRVAmortisationDialog::OnOk)
    EVT_COMBOBOX(ID_AMORTISATION_LOAD, QRVAmortisationDialog::OnLoadSelected)
    EVT_COMBOBOX(ID_AMORTISATION_MACHINE, QRVAmortisationDialog::OnMachineSelected)
wxEND_EVENT_TABLE()

void AmortisationCustomInit::Process(InverterDocument& document) {
    if (m_dialog)
        m_dialog->ApplyToDocument(&document);
}

QRVAmortisationDialog::QRVAmortisationDialog(wxWindow* parent, const wxString&, const wxString& name)
    : wxDialog(parent, wxID_ANY, g_title.GetText(), wxDefaultPosition, wxDefaultSize,
               wxCAPTION | wxSYSTEM_MENU | wxMINIMIZE_BOX | wxRESIZE_BORDER | wxCLIP_CHILDREN, name) {
    auto* top = new wxBoxSizer(wxVERTICAL);
    auto* grid = new wxFlexGridSizer(2, 5, 5);
    grid->AddGrowableCol(1);
    // Each row holds the address of the member that receives its box, so the loop both builds the
    // row and sets m_load, m_machine or m_power.
    const struct {
        const mvx::ResText& label;
        int id;
        wxComboBox** box;
    } rows[] = {{g_loadLabel, ID_AMORTISATION_LOAD, &m_load}, {g_machineLabel, ID_AMORTISATION_MACHINE, &m_machine},
                {g_powerLabel, ID_AMORTISATION_POWER, &m_power}};
    for (const auto& row : rows) {
        grid->Add(new wxStaticText(this, wxID_ANY, Label(row.label)), 0, wxALIGN_CENTER_VERTICAL | wxALL, 10);
        *row.box = new wxComboBox(this, row.id, wxString(), wxDefaultPosition, wxDefaultSize, 0, nullptr,
                                  wxCB_READONLY);
        grid->Add(*row.box, 1, wxEXPAND | wxALL, 10);
    }
    top->Add(grid, 1, wxEXPAND);
    auto* buttons = new wxBoxSizer(wxHORIZONTAL);
    buttons->Add(new wxButton(this, wxID_HELP, g_help.GetText()), 0, wxALL, 10);
    buttons->Add(new wxButton(this, wxID_OK, mvx::libtext::ButtonOk.GetText()), 0, wxALL, 10);
    buttons->Add(new wxButton(this, wxID_CANCEL, mvx::libtext::ButtonCancel.GetText()), 0, wxALL, 10);
    top->Add(buttons, 0, wxALIGN_RIGHT | wxALL, 10);
    SetSizer(top);
    top->SetSizeHints(this);
    Layout();
    // The maximum height is the present height, so the resizable border can only widen the dialog,
    // up to 1000 pixels.
    SetMaxSize(wxSize(1000, GetSize().y));
    SetTitle(Label(g_title));
    mvx::SetAppIcon(this);
    mvx::FitWidthToTitle(this);
    mvx::PlaceNearParent(this);
    // Comes last because it needs all three boxes, and because an error in the choices file is
    // shown with this dialog as parent.
    FillLoads();
}

void QRVAmortisationDialog::Run(wxWindow* parent) {
    QRVAmortisationDialog dialog(parent, wxString(), L"frame");
    dialog.ShowModal();
}

wxString QRVAmortisationDialog::GetCustomFilePath(const wxString& name) {
    return GetProgramFilePath(wxString(kFolder) + L"/" + name);
}

// Rebuilds m_choices from the start. A missing file quietly leaves the list empty, while a file
// that cannot be parsed is reported with line and column; in both cases the boxes stay empty.
void QRVAmortisationDialog::LoadChoices() {
    m_choices.clear();
    const wxString path = GetCustomFilePath(kChoicesFile);
    if (!wxFileName::FileExists(path))
        return;
    xmlkit::XmlResults results;
    const xmlkit::XmlNode root = xmlkit::XmlNode::ParseFile(path, L"Amortisation", &results);
    if (results.error != xmlkit::XmlErrorNone || root.IsEmpty()) {
        mvx::ShowError(this, apptext::ErrorE1001.GetText(path, wxString::Format(L"%d", results.line),
                                                         wxString::Format(L"%d", results.column),
                                                         xmlkit::XmlErrorText(results.error)));
        return;
    }
    const xmlkit::XmlNode list = root.GetChild("Choices");
    if (list.IsEmpty())
        return;
    for (int i = 0; i < list.ChildCount("choice"); ++i) {
        const xmlkit::XmlNode node = list.GetChild("choice", i);
        AmortisationChoice choice;
        choice.load = mvx::ResolveTextReference(node.GetAttribute("load"));
        choice.machineType = mvx::ResolveTextReference(node.GetAttribute("type"));
        {
            // The numbers in the file are written with a decimal point whatever the user's
            // language. The braces end the guard before the display text is formatted below.
            const mv::CLocaleGuard locale(LC_NUMERIC);
            const wxString power = node.GetAttribute("power");
            const mv::DoubleParseResult parsed = mv::ParseDoubleWithOptions(power.wc_str(), 0.0, mv::ParseInCLocale);
            // Text after the number makes the whole value invalid: "2.2" gives 2.2, but "2.2kW"
            // stops before the end and gives 0.0. The entry is kept and then shows as "0.00 kW".
            choice.power = parsed.error || !parsed.atEnd ? 0.0 : parsed.value;
        }
        // This text is also the key by which Confirm finds the entry again, so the box and the
        // comparison must both use powerText.
        choice.powerText = wxString::Format(L"%.2f kW", choice.power);
        choice.file = node.GetAttribute("file");
        choice.machineParameterFile = node.GetAttribute("machineparameter");
        choice.loadParameterFile = node.GetAttribute("loadparameter");
        m_choices.push_back(choice);
    }
}

// Starts the chain: the loads fill their box once each, then FillMachines and FillPowers follow
// from the selected entries.
void QRVAmortisationDialog::FillLoads() {
    if (!m_load || !m_machine || !m_power)
        return;
    LoadChoices();
    m_load->Clear();
    for (const AmortisationChoice& choice : m_choices)
        if (!HoldsNoCase(m_load, choice.load))
            m_load->Append(choice.load);
    SelectFirst(m_load);
    FillMachines();
}

// Offers only the machines listed for the selected load. The powers are refilled even when the
// same machine ends up selected, since they depend on the load as well.
void QRVAmortisationDialog::FillMachines() {
    m_machine->Clear();
    const wxString load = m_load->GetValue();
    for (const AmortisationChoice& choice : m_choices)
        if (choice.load == load && !HoldsNoCase(m_machine, choice.machineType))
            m_machine->Append(choice.machineType);
    SelectFirst(m_machine);
    FillPowers();
}

// The last link of the chain. Without a load or machine selected nothing matches and the box stays
// empty.
void QRVAmortisationDialog::FillPowers() {
    m_power->Clear();
    const wxString load = m_load->GetValue();
    const wxString machine = m_machine->GetValue();
    for (const AmortisationChoice& choice : m_choices)
        if (choice.load == load && choice.machineType == machine)
            m_power->Append(choice.powerText);
    SelectFirst(m_power);
}

void QRVAmortisationDialog::OnLoadSelected(wxCommandEvent&) { FillMachines(); }
void QRVAmortisationDialog::OnMachineSelected(wxCommandEvent&) { FillPowers(); }

void QRVAmortisationDialog::OnOk(wxCommandEvent&) { Confirm(); }

// Finds the entries by the three displayed texts. The texts are read up front, so that the loop
// does not depend on the boxes while documents are being opened.
void QRVAmortisationDialog::Confirm() {
    const wxString load = m_load->GetValue();
    const wxString machine = m_machine->GetValue();
    const wxString power = m_power->GetValue();
    // Copied: opening a document may run a nested event loop.
    const std::vector<AmortisationChoice> choices = m_choices;
    bool opened = false;
    // All matching entries are opened, not just the first. OpenChoice stands left of the || so
    // that it still runs when an earlier entry has already succeeded.
    for (const AmortisationChoice& choice : choices)
        if (choice.load == load && choice.machineType == machine && choice.powerText == power)
            opened = OpenChoice(choice.file, choice.machineParameterFile, choice.loadParameterFile) || opened;
    // If no entry was opened the dialog stays, so the user can choose again. EndModal is valid
    // only while the dialog runs modally.
    if (opened && IsModal())
        EndModal(wxID_OK);
}

// An empty name means that the entry asks for no such file, which is no error. A missing file is
// reported here, so callers need no message of their own.
bool QRVAmortisationDialog::CheckCustomFile(const wxString& name) {
    if (name.empty())
        return true;
    // Looked up as written: on this system "Pump.kst" and "pump.kst" are
    // two files, and the user is told which one is missing.
    const wxString path = GetCustomFilePath(name);
    if (wxFileName::FileExists(path))
        return true;
    mvx::ShowError(this, apptext::ErrorE1003.GetText(path));
    return false;
}

bool QRVAmortisationDialog::OpenChoice(const wxString& file, const wxString& machineParameterFile,
                                       const wxString& loadParameterFile) {
    // Only a missing document file stops the opening. A missing parameter file is reported by the
    // check and the opening goes on.
    if (!CheckCustomFile(file))
        return false;
    if (CheckCustomFile(kCustomParameterFile))
        m_customParameterFile = kCustomParameterFile;
    // An empty name passes the check and is stored as such; ApplyToDocument then skips it.
    if (CheckCustomFile(machineParameterFile))
        m_machineParameterFile = machineParameterFile;
    if (CheckCustomFile(loadParameterFile))
        m_loadParameterFile = loadParameterFile;

    // The parameter file members must be set before this point, because ApplyToDocument reads them
    // when the processor is called.
    AmortisationCustomInit init(this);
    InverterDocument* document = nullptr;
    {
        // The block limits the processor to this one CreateDocument call. init is declared outside
        // it and so outlives the object that refers to it.
        const ScopedDocumentProcessor pending(init);
        // The application's manager; the one there is when the program
        // runs without its application object (a test).
        wxDocManager* manager = GetDocManager();
        if (!manager)
            manager = wxDocManager::GetDocumentManager();
        if (manager)
            document = dynamic_cast<InverterDocument*>(manager->CreateDocument(GetCustomFilePath(file), wxDOC_SILENT));
    }
    // The document, its view or the frame may be missing; the side bar commands are then left out.
    wxView* view = document ? document->GetFirstView() : nullptr;
    if (wxWindow* frame = view ? view->GetFrame() : nullptr) {
        // Posted events are copied and wait in the queue until the event loop runs again, in the
        // order they were posted: first the name of the side bar, then its values one by one.
        wxPostEvent(frame, mvxCommandEvent(FormatCommandWithText(AppCommand::kSetSidebarName, kSideBarName)));
        for (uint32_t id : kSideBarIds)
            wxPostEvent(frame,
                        mvxCommandEvent(FormatCommandWithId(AppCommand::kAddToSidebar, static_cast<int32_t>(id))));
    }
    return true;
}

// Loads the files in a fixed order: the general one, the machine's, the load's. The formulas are
// set up only after all three, so that they take in what any of them brought.
void QRVAmortisationDialog::ApplyToDocument(InverterDocument* document) {
    if (!document)
        return;
    document->SetSchematicFile(kSchematic);
    for (const wxString& name : {m_customParameterFile, m_machineParameterFile, m_loadParameterFile})
        if (!name.empty())
            document->LoadCustomParameterFile(this, wxString(kFolder) + L"/" + name);
    // The document set up its formulas before this step: the ones the
    // customer's files brought are taken in (and computed) now. What they
    // compute is no change of the user's, as the files' own values are not.
    if (auto* kestro = dynamic_cast<KestroDocument*>(document)) {
        kestro->SetUpFormulas();
        if (InverterParameterObjectVector* vector = document->GetParameterVector())
            for (size_t i = 0; i < vector->GetCount(); ++i)
                if (document->HasProperty(vector->GetIdAt(i), prop::kFormula))
                    vector->MarkClean(vector->GetIdAt(i));
    }
}

// Tries the page in the user's language, then the English one: for "de" first
// help/amortisation.de.html, then help/amortisation.en.html. The result is empty when neither
// exists, and OnHelp then does nothing.
wxString QRVAmortisationDialog::GetHelpPagePath() {
    for (const wxString& code : {mvx::GetLanguageCode(), wxString(L"en")}) {
        const wxString path = GetCustomFilePath(L"help/amortisation." + code + L".html");
        if (wxFileName::FileExists(path))
            return path;
    }
    return wxString();
}

void QRVAmortisationDialog::OnHelp(wxCommandEvent&) {
    const wxString path = GetHelpPagePath();
    if (!path.empty())
        wxLaunchDefaultBrowser(L"file://" + path);
}
