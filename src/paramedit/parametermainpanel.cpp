/*
 * Builds and runs a page showing one parameter group: a header with picture and caption, the
 * parameter grid and, for one group, a small processor table. Construction creates the controls
 * and then subscribes to the document, whose notifications come back as command events that
 * refresh caption, grid or processor table. Layout adapts margins and caption to the width the
 * grid's columns need and reports a changed need through ContentWidthChanged. The stored sizer
 * items and the full caption text are the state these steps share, so a caption change is followed
 * by Layout to wrap it again.
 */
#include "paramedit/parametermainpanel.h"

#include "comm/driveids.h"
#include "core/valuetable.h"
#include "documents/commandids.h"
#include "documents/inverterdocument.h"
#include "documents/shellservices.h"
#include "gui/popupmenu.h"
#include "gui/textwrapper.h"
#include "gui/transparentstatic.h"
#include "gui/windowhelpers.h"
#include "paramedit/parametergrid.h"
#include "paramedit/parametermenu.h"
#include "shell/makerregistry.h"
#include "shell/tooldata.h"
#include "texts/apptexts.h"

#include <wx/button.h>
#include <wx/filefn.h>
#include <wx/filename.h>
#include <wx/grid.h>
#include <wx/menu.h>
#include <wx/sizer.h>
#include <wx/stattext.h>

#include <algorithm>

namespace {

// Upper limit of the side margins, which Layout may shrink to 0; the spacers above and below the
// content keep the full value.
constexpr int kOuterBorder = 40;
constexpr int kPictureGap = 15;
constexpr int kGridBorder = 10;
// The air the grid keeps inside its box however narrow the page.
constexpr int kLeastGridBorder = 2;
// The commissioning group, the only one with the processor block.
constexpr int32_t kCommissioningGroup = 33;

// The processor types whose two values the block shows.
bool ShowsProcessorValues(int32_t type) { return type == 110 || type == 210; }

}  // namespace

// All three subscriptions share one command id, so a single handler receives them and tells them
// apart by the parameter id in the event.
ParameterMainPanel::ParameterMainPanel(int32_t filterGroup, InverterDocument* document, wxWindow* parent,
                                       const wxString& name)
    : MainPanelWithGradient(document, parent, ModeDirect, name),
      m_menu(std::make_unique<ParameterMenu>(this, document)),
      m_filterGroup(filterGroup) {
    BuildContent();
    Bind(wxEVT_COMMAND_ENTER, &ParameterMainPanel::OnDocumentNotification, this, ID_PARAMETER_PANE_NOTIFICATION);
    Bind(wxEVT_CONTEXT_MENU, &ParameterMainPanel::OnContextMenu, this);
    Bind(wxEVT_BUTTON, &ParameterMainPanel::OnCommissioning, this, ID_PARAMETER_PANE_COMMISSIONING);
    if (document) {
        document->Subscribe(this, ID_PARAMETER_PANE_NOTIFICATION, SPF::Id::kCompareValuesChanged);
        document->Subscribe(this, ID_PARAMETER_PANE_NOTIFICATION, SPF::Id::kCaptionsChanged);
        document->Subscribe(this, ID_PARAMETER_PANE_NOTIFICATION, SPF::Id::kMotorTypeSelection);
    }
}

// The document must drop its pointer to this window before the window is gone. Resetting the menu
// here destroys it ahead of the other members, while the panel it was given still exists.
ParameterMainPanel::~ParameterMainPanel() {
    if (InverterDocument* document = GetDocument())
        document->Unsubscribe(this);
    m_menu.reset();
}

// The old document is fetched before the base class takes the new one. Setting the same document
// again leaves its subscriptions in place.
void ParameterMainPanel::SetDocument(InverterDocument* document) {
    if (InverterDocument* old = GetDocument(); old && old != document)
        old->Unsubscribe(this);
    MainPanelWithGradient::SetDocument(document);
    m_menu->SetDocument(document);
    if (m_grid)
        m_grid->SetDocument(document);
}

wxString ParameterMainPanel::GroupCaption() const {
    wxString caption;
    if (const InverterDocument* document = GetDocument())
        document->GetFilterGroupCaption(caption, m_filterGroup);
    return caption;
}

// Returns the full caption, not the label, which may hold the line breaks added by WrapTitle.
wxString ParameterMainPanel::GetTitleText() const { return m_title ? m_titleText : wxString(); }

// Keeps the sizer items for header, grid and frame, because Layout later changes their borders.
// The grid is filled last, once it has its place in the sizers.
void ParameterMainPanel::BuildContent() {
    auto* main = new wxBoxSizer(wxVERTICAL);
    auto* header = new wxBoxSizer(wxHORIZONTAL);
    wxString pictureName;
    GetGroupBitmapName(pictureName, m_filterGroup);
    // A group without a picture of its own shows none, without a message.
    const wxString picturePath = GetResourceFilePath(pictureName);
    if (wxFileExists(picturePath)) {
        const wxBitmap picture =
            LoadToolBitmap(picturePath, wxFileName(pictureName).GetName(), GetLabel(), this, false);
        if (picture.IsOk())
            header->Add(new mvx::TransparentStaticBitmap(this, wxID_ANY, picture, wxDefaultPosition, wxDefaultSize,
                                                         0, "staticBitmap"),
                        0, wxEXPAND | wxRIGHT, kPictureGap);
    }
    m_titleText = GroupCaption();
    m_title = CreateTitleText(m_titleText);
    header->Add(m_title, 0, wxEXPAND);
    // Takes up the free width, so the commissioning button added next sits at the right edge.
    header->AddStretchSpacer(1);
    if (GetDocument() && GetDocument()->HasDevicePort() && m_filterGroup == kCommissioningGroup)
        header->Add(new wxButton(this, ID_PARAMETER_PANE_COMMISSIONING, apptext::MenuDeviceComm.GetText(),
                                 wxDefaultPosition, wxDefaultSize, 0, wxDefaultValidator, "button"),
                    0, wxALIGN_CENTER_VERTICAL);
    // The height of one line in the title's own font becomes the gap below the header, so the gap
    // follows the font size.
    const int lineHeight = mvx::GetTextExtent(m_title, L"M").GetHeight();
    main->AddSpacer(kOuterBorder);
    m_headerItem = main->Add(header, 0, wxEXPAND | wxLEFT | wxRIGHT, kOuterBorder);
    main->AddSpacer(lineHeight);

    m_grid = new ParameterGrid(this, "panel");
    auto* framed = new wxBoxSizer(wxHORIZONTAL);
    m_gridItem = framed->Add(m_grid, 1, wxEXPAND | wxALL, kGridBorder);
    SetFramedSizer(framed);
    m_framedItem = main->Add(framed, 1, wxEXPAND | wxLEFT | wxRIGHT, kOuterBorder);
    BuildProcessorBlock(main);
    main->AddSpacer(kOuterBorder);
    main->SetSizeHints(this);
    SetSizer(main);
    Layout();
    m_grid->SetupParValue(GetDocument(), m_filterGroup);
}

// Adds the table only for the commissioning group, with lookup tables and a processor named
// exactly "MPM" or "MP". Otherwise the block's sizer and item stay unset, which the other methods
// check for.
void ParameterMainPanel::BuildProcessorBlock(wxSizer* main) {
    InverterDocument* document = GetDocument();
    if (!document || m_filterGroup != kCommissioningGroup || !document->HasLookupTables())
        return;
    const wxString module = document->GetParameterString(SPF::Id::kProcessorName, L"value", wxString());
    if (module != L"MPM" && module != L"MP")
        return;
    auto* grid =
        new wxGrid(this, ID_PARAMETER_PANE_PROCESSOR_GRID, wxDefaultPosition, wxDefaultSize, wxWANTS_CHARS, "grid");
    grid->CreateGrid(2, 1, wxGrid::wxGridSelectCells);
    grid->SetColLabelSize(0);
    grid->SetRowLabelValue(0, document->GetParameterString(SPF::Id::kLutTableNumber, L"label", wxString()));
    grid->SetRowLabelValue(1, document->GetParameterString(SPF::Id::kLutTableName, L"label", wxString()));
    grid->SetCellValue(0, 0,
                       wxString::Format("%lu", static_cast<unsigned long>(
                                                   document->GetParameterUInt(SPF::Id::kLutTableNumber, L"value", 0))));
    grid->SetCellValue(1, 0, document->GetParameterString(SPF::Id::kLutTableName, L"value", wxString()));
    grid->EnableEditing(false);
    // Autosizing measures the labels present at the time of the call, so it has to follow the
    // SetRowLabelValue calls.
    grid->SetRowLabelSize(wxGRID_AUTOSIZE);
    m_processorSizer = new wxBoxSizer(wxVERTICAL);
    m_processorSizer->Add(grid, 1, wxEXPAND | wxALL, kGridBorder);
    m_processorItem = main->Add(m_processorSizer, 0, wxEXPAND | wxLEFT | wxRIGHT, kOuterBorder);
    // The block is built even when its type hides it, so a later type change need only show it. A
    // missing type reads as -1 and hides it.
    m_processorSizer->ShowItems(
        ShowsProcessorValues(document->GetParameterInt(SPF::Id::kMotorTypeSelection, L"value", -1)));
}

// Shares out the width left over by the columns. With 60 pixels spare the margins become (60 - 20)
// / 2 = 20 and the grid's border stays 10; with 10 spare the margins drop to 0 and the border to
// 5. Full margins return from 100 spare pixels on.
bool ParameterMainPanel::Layout() {
    if (m_grid && m_framedItem) {
        // In a narrow centre the grid's columns come before the air around
        // its box; a roomy page keeps its full margins.
        const int spare = GetClientSize().x - m_grid->GetWidthForAllColumns();
        const int margin = std::clamp((spare - 2 * kGridBorder) / 2, 0, kOuterBorder);
        for (wxSizerItem* item : {m_framedItem, m_processorItem})
            if (item)
                item->SetBorder(margin);
        // Past the margins the air inside the grid's box gives way too.
        if (m_gridItem)
            m_gridItem->SetBorder(std::clamp(spare / 2, kLeastGridBorder, kGridBorder));
        // The title keeps in line with the grid rather than touch the edge.
        if (m_headerItem) {
            m_headerItem->SetBorder(std::max(margin, kGridBorder));
            WrapTitle(m_headerItem->GetBorder());
        }
        // Only a change of the columns asks for room: a centre the user
        // narrowed by a sash stays as he left it.
        if (const int wanted = GetContentWidth(); wanted != m_toldContentWidth) {
            // Stored before the call, so that a Layout run from within it finds no change and does
            // not report again.
            m_toldContentWidth = wanted;
            ContentWidthChanged();
        }
    }
    // Runs last because it places the controls using the borders and the title label set above.
    return MainPanelWithGradient::Layout();
}

// Sets the caption unwrapped; the caller must run Layout afterwards to fit it to the width.
void ParameterMainPanel::SetTitle(const wxString& caption) {
    m_titleText = caption;
    if (m_title)
        m_title->SetLabel(caption);
}

// A caption wider than the header's room (German, in a narrow window)
// breaks between its words rather than be cut at the page's edge.
void ParameterMainPanel::WrapTitle(int border) {
    auto* title = dynamic_cast<wxStaticText*>(m_title);
    wxSizer* header = m_headerItem ? m_headerItem->GetSizer() : nullptr;
    if (!title || !header)
        return;
    // Measures the stored caption rather than the label, so a widened window gets its single line
    // back.
    const wxSize oneLine = mvx::GetTextExtent(title, m_titleText);
    // What the header needs besides the title, such as the picture with its gap and the button.
    // With a client width of 600, borders of 40 and 150 for the others, the title has 600 - 80 -
    // 150 = 370.
    const int others = header->GetMinSize().x - title->GetBestSize().x;
    const int room = GetClientSize().x - 2 * border - others;
    wxString shown = m_titleText;
    // A word wider than the room stays whole on its own line.
    if (oneLine.x > room && room > 0)
        shown = mvx::WrapToText(title, m_titleText, room);
    // An unchanged label is left alone. A changed one drops the cached best size, so the following
    // base Layout measures the new line count.
    if (title->GetLabel() != shown) {
        title->SetLabel(shown);
        title->InvalidateBestSize();
    }
}

// Counts the grid's border on both sides but not the outer margins, as Layout can shrink those to
// nothing.
int ParameterMainPanel::GetContentWidth() const {
    return m_grid ? m_grid->GetWidthForAllColumns() + 2 * kGridBorder : 0;
}

// Without columns the result is 0 rather than the bare 20 pixels of border; 180 pixels of columns
// give 200.
int ParameterMainPanel::GetFirstColumnWidth() const {
    const int columns = m_grid ? m_grid->GetWidthForFirstValues() : 0;
    return columns > 0 ? columns + 2 * kGridBorder : 0;
}

// Asks the grid inside the sizer, since ShowItems hides the items while the sizer itself remains.
// The size_t{0} selects the index overload; a plain 0 could also mean a null window or sizer
// pointer.
bool ParameterMainPanel::IsProcessorBlockShown() const {
    return m_processorSizer && m_processorSizer->GetItemCount() > 0 && m_processorSizer->GetItem(size_t{0})->IsShown();
}

void ParameterMainPanel::OnDocumentNotification(wxCommandEvent& event) {
    InverterDocument* document = GetDocument();
    if (!document || !m_grid)
        return;
    const auto id = static_cast<uint32_t>(event.GetInt());
    if (id == SPF::Id::kMotorTypeSelection) {
        if (m_processorSizer) {
            m_processorSizer->ShowItems(
                ShowsProcessorValues(document->GetParameterInt(SPF::Id::kMotorTypeSelection, L"value", -1)));
            Layout();
        }
    } else if (id == SPF::Id::kCompareValuesChanged) {
        // A group that is gone from the document's list shows everything.
        wxString groups;
        document->GetGroupCaption(groups, false, false);
        // The filter is settled before the caption and grid are renewed, because both depend on
        // it. This handler does not bring the former group back if it reappears.
        if (!mv::ValueTable(groups).Contains(m_filterGroup))
            m_filterGroup = -1;
        SetTitle(GroupCaption());
        m_grid->SetupParValue(document, m_filterGroup);
        Layout();
    } else if (id == SPF::Id::kCaptionsChanged) {
        SetTitle(GroupCaption());
        Layout();
    }
}

// The wizard lives in a layer above; its result is not used.
void ParameterMainPanel::OnCommissioning(wxCommandEvent&) {
    // The lookup can yield no runner, in which case the button does nothing.
    const MakerRegistry::ServiceDialogRunner run =
        MakerRegistry::GetServiceDialogRunner(MakerRegistry::ServiceDialog::SelfCommissioning);
    if (run && GetDocument())
        run(GetDocument(), this);
}

// The menu opens on the top-level window, where the parameter menu and the
// grid have bound the commands it offers.
void ParameterMainPanel::OnContextMenu(wxContextMenuEvent&) {
    wxWindow* top = mvx::GetTopLevelParent(this);
    if (!top)
        return;
    mvx::PopupMenu menu(top);
    // Filled anew at each opening from the document the panel has at that moment.
    ParameterMenu::CreateMenu(GetDocument(), &menu);
    menu.Popup();
}
