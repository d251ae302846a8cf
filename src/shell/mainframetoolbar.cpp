// The main frame's tool bar: built anew whenever its document becomes
// ready, from the document's kind and content, and removed when the frame
// loses the document.

#include "shell/mainframe.h"

#include "documents/inverterdocument.h"
#include "documents/kestrodocumentkinds.h"
#include "gui/gtkfunction.h"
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

// The name of the GTK tool bar, which the style below is for.
constexpr const char* kGtkToolBarName = "kestro-document-tools";
// Without labels the bar only appears when the window is too narrow for
// them: the tools stand closer still there.
constexpr const char* kNarrowGtkToolBarName = "kestro-narrow-document-tools";
// The theme's paddings and label margins around every tool would take
// another fifth of the bar.
constexpr const char* kCompactToolStyle =
    "#kestro-document-tools button { padding: 1px 3px; margin: 0; min-width: 0; }"
    "#kestro-document-tools label { margin: 0; padding: 0; }"
    "#kestro-narrow-document-tools button { padding: 1px; margin: 0; min-width: 0; }";
// Above the theme, below the user's own style sheet.
constexpr unsigned kApplicationStylePriority = 600;

// GTK gives every labelled tool of a bar the width of the widest label
// ("homogeneous" items) and pads each generously, so that a window of the
// default width has no room left for the controls and the last tools.
// Each tool takes the width of its own label, with narrow paddings. A bar
// without labels also hides its separators, which only space the groups, so
// that every tool and control keeps its place in a narrow window. The few
// GTK functions are taken from the toolkit the program already runs on.
void LetToolsTakeTheirOwnWidth(wxToolBar* bar) {
    using Widget = void*;
    const auto binChild = GtkFunction<Widget (*)(Widget)>("gtk_bin_get_child");
    const auto toolbarType = GtkFunction<unsigned long (*)()>("gtk_toolbar_get_type");
    const auto isA = GtkFunction<int (*)(Widget, unsigned long)>("g_type_check_instance_is_a");
    const auto count = GtkFunction<int (*)(Widget)>("gtk_toolbar_get_n_items");
    const auto item = GtkFunction<Widget (*)(Widget, int)>("gtk_toolbar_get_nth_item");
    const auto setHomogeneous = GtkFunction<void (*)(Widget, int)>("gtk_tool_item_set_homogeneous");
    const auto setName = GtkFunction<void (*)(Widget, const char*)>("gtk_widget_set_name");
    const auto separatorType = GtkFunction<unsigned long (*)()>("gtk_separator_tool_item_get_type");
    const auto setVisible = GtkFunction<void (*)(Widget, int)>("gtk_widget_set_visible");
    const auto newProvider = GtkFunction<void* (*)()>("gtk_css_provider_new");
    const auto loadStyle = GtkFunction<int (*)(void*, const char*, long, void*)>("gtk_css_provider_load_from_data");
    const auto defaultScreen = GtkFunction<void* (*)()>("gdk_screen_get_default");
    const auto addProvider = GtkFunction<void (*)(void*, void*, unsigned)>("gtk_style_context_add_provider_for_screen");
    if (!bar || !binChild || !toolbarType || !isA || !count || !item || !setHomogeneous || !setName)
        return;
    // The toolkit's bar is a box around the GTK tool bar.
    Widget toolbar = bar->GetHandle();
    if (toolbar && !isA(toolbar, toolbarType()))
        toolbar = binChild(toolbar);
    if (!toolbar || !isA(toolbar, toolbarType()))
        return;
    const bool narrow = !bar->HasFlag(wxTB_TEXT);
    for (int i = 0, n = count(toolbar); i < n; ++i) {
        Widget tool = item(toolbar, i);
        if (!tool)
            continue;
        setHomogeneous(tool, 0);
        if (separatorType && setVisible && isA(tool, separatorType()))
            setVisible(tool, !narrow);
    }
    setName(toolbar, narrow ? kNarrowGtkToolBarName : kGtkToolBarName);
    static bool styled = false;
    if (!styled && newProvider && loadStyle && defaultScreen && addProvider) {
        void* screen = defaultScreen();
        void* provider = newProvider();
        if (screen && provider && loadStyle(provider, kCompactToolStyle, -1, nullptr))
            addProvider(screen, provider, kApplicationStylePriority);
        styled = true;
    }
}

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
    m_labelledToolBarWidth = 0;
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
    LetToolsTakeTheirOwnWidth(bar);
    m_labelledToolBarWidth = bar->GetBestSize().x;
    FitToolBarLabels();
    SendSizeEvent();
}

void MainFrame::FitToolBarLabels() {
    wxToolBar* bar = GetToolBar();
    if (!bar || m_labelledToolBarWidth <= 0)
        return;
    const bool labelled = bar->HasFlag(wxTB_TEXT);
    const bool fits = m_labelledToolBarWidth <= GetClientSize().x;
    if (labelled == fits)
        return;
    bar->SetWindowStyleFlag(fits ? bar->GetWindowStyleFlag() | wxTB_TEXT : bar->GetWindowStyleFlag() & ~wxTB_TEXT);
    bar->Realize();
    LetToolsTakeTheirOwnWidth(bar);
    // Realize keeps the best size measured with the other style: asked
    // next, the bar would still claim its labelled width.
    bar->InvalidateBestSize();
    // The bar's height changed: the panes take the difference.
    SendSizeEvent();
}
