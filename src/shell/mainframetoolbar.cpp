// The main frame's tool bar: built anew whenever its document becomes
// ready, from the document's kind and content, and removed when the frame
// loses the document.

#include "shell/mainframe.h"

#include "gui/menuhelpers.h"

#include "documents/inverterdocument.h"
#include "documents/kestrodocumentkinds.h"
#include "gui/refreshtimerctrl.h"
#include "gui/windowhelpers.h"
#include "shell/documentoffers.h"
#include "shell/kestropc.h"
#include "shell/tooldata.h"
#include "texts/apptexts.h"

#include <wx/checkbox.h>
#include <wx/toolbar.h>

namespace {

const wchar_t* const kAutoWriteKey = L"CheckboxAutoWriteSelected";
// Below the Application level the drive is not asked more often than five
// times a second; the second family's library answers about once a second.
constexpr double kMinimumPeriod = 0.2;
constexpr double kDeveloperMinimumPeriod = 0.02;
constexpr double kSecondFamilyMinimumPeriod = 1.0;

void Add(wxToolBar* bar, const wchar_t* name, wxItemKind kind = wxITEM_NORMAL) { ToolData(name).AddTo(bar, kind); }

}  // namespace

void MainFrame::DestroyToolBar() {
    wxToolBar* bar = GetToolBar();
    if (!bar)
        return;
    if (m_autoWriteCheckBox) {
        mvx::WriteWindowSetting(this, kAutoWriteKey, m_autoWriteCheckBox->GetValue());
        m_autoWriteCheckBox = nullptr;
    }
    SetToolBar(nullptr);
    delete bar;
    // The panes take the room back.
    SendSizeEvent();
}

void MainFrame::RebuildToolBar() {
    DestroyToolBar();
    InverterDocument* d = GetInverterDocument();
    const bool ready = d && d->GetState() == InverterDocument::StateReady;
    const bool deviceFile = ready && dynamic_cast<KestroDeviceDocument*>(d);
    const bool motorOrDownload =
        ready && (dynamic_cast<KestroMotorDocument*>(d) || dynamic_cast<kestroDownloadDocument*>(d));
    const bool recording = ready && dynamic_cast<KestroOscilloscopeDocument*>(d);
    const bool secondFamily = ready && d->IsPendaroFamily();
    const bool connection = ready && d->HasDevicePort();
    const bool parameters = ready && d->HasParameters();
    const bool actualValues = ready && d->HasActualValues();
    const bool errorState = ready && d->HasErrorState();
    const int32_t level = KESTROpc::GetAccessLevel();
    if (recording)
        return;

    wxToolBar* bar = CreateToolBar(wxTB_HORIZONTAL | wxTB_FLAT | wxTB_TEXT, wxID_ANY, "toolbar");
    mvx::AskForUpdateUi(bar);
    Add(bar, L"open");
    Add(bar, L"save");
    bar->AddSeparator();
    Add(bar, L"connect");
    if (deviceFile || secondFamily || connection)
        Add(bar, L"write");
    if (connection)
        Add(bar, L"read");
    if (motorOrDownload)
        Add(bar, L"download");
    if (parameters || actualValues || errorState) {
        bar->AddSeparator();
        if (parameters)
            Add(bar, L"para");
        if (actualValues)
            Add(bar, L"actval");
        if (errorState)
            Add(bar, L"error");
    }
    if (connection && OffersControl(d))
        Add(bar, L"control");
    if (deviceFile && level > KESTROpc::AccessOEM) {
        if (d->HasUtilizationData())
            Add(bar, L"deviceutilization");
        if (d->HasLookupTables())
            Add(bar, L"developer");
    }
    if (ready && d->HasScope())
        Add(bar, L"oscilloscope");
    if (parameters && d->IsProcessorMP())
        Add(bar, L"multipump");

    if (connection) {
        bar->AddSeparator();
        auto* refresh = new mvx::RefreshTimerCtrl(bar, ID_REFRESH_TIMER);
        bar->AddControl(refresh, wxString());
        double minimum = level >= KESTROpc::AccessApplication ? kDeveloperMinimumPeriod : kMinimumPeriod;
        if (secondFamily)
            minimum = kSecondFamilyMinimumPeriod;
        refresh->SetMinimumPeriod(minimum);
        if (d->GetState() != InverterDocument::StateReady)
            refresh->Enable(false);

        bar->AddSeparator();
        m_autoWriteCheckBox = new wxCheckBox(bar, ID_AUTO_WRITE_CHECK_BOX, apptext::MenuToolAutowrite.GetText() + " ",
                                             wxDefaultPosition, wxDefaultSize, 0, wxDefaultValidator, "check");
        bar->AddControl(m_autoWriteCheckBox, wxString());
        m_autoWriteCheckBox->SetToolTip(apptext::MenuHelpToolAutowrite.GetText());
        bool autoWrite = true;
        mvx::ReadWindowSetting(this, kAutoWriteKey, &autoWrite);
        m_autoWriteCheckBox->SetValue(autoWrite);
        d->SetAutoWrite(autoWrite);

        if (level >= KESTROpc::AccessOEM) {
            bar->AddSeparator();
            Add(bar, L"disconnect", wxITEM_CHECK);
        }
    }
    bar->Realize();
    SendSizeEvent();
}
