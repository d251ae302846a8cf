#include "shell/schematicmainpanel.h"

#include "core/clocaleguard.h"
#include "core/stringtools.h"
#include "documents/inverterdocument.h"
#include "documents/shellservices.h"
#include "files/filehelpers.h"
#include "files/guiservices.h"
#include "gui/windowhelpers.h"
#include "platform/xmlnode.h"
#include "shell/controlitem.h"
#include "shell/controlitemfactory.h"
#include "shell/programfolders.h"
#include "texts/apptexts.h"

#include <wx/dcclient.h>
#include <wx/log.h>
#include <wx/scrolwin.h>
#include <wx/settings.h>
#include <wx/sizer.h>

#include <algorithm>
#include <cmath>
#include <filesystem>
#include <string>

wxIMPLEMENT_DYNAMIC_CLASS(SchematicMainPanel, MainPanel);

// clang-format off
wxBEGIN_EVENT_TABLE(SchematicMainPanel, MainPanel)
    EVT_CONTEXT_MENU(SchematicMainPanel::OnContextMenu)
    EVT_MENU(ID_SCHEMATIC_RELOAD, SchematicMainPanel::OnReload)
    EVT_MENU(ID_SCHEMATIC_TOGGLE_GRID, SchematicMainPanel::OnToggleGrid)
    EVT_MENU(ID_SCHEMATIC_TOGGLE_FIXED_SCALE, SchematicMainPanel::OnToggleFixedScale)
    EVT_ERASE_BACKGROUND(SchematicMainPanel::OnEraseBackground)
    EVT_PAINT(SchematicMainPanel::OnPaint)
wxEND_EVENT_TABLE()
// clang-format on

namespace {

// Element and attribute names of a page file are matched exactly, while
// the XML kit's lookups ignore letter case.
xmlkit::XmlNode FindChild(const xmlkit::XmlNode& node, const wxString& name) {
    for (int i = 0; i < node.ChildCount(); ++i) {
        xmlkit::XmlNode child = node.GetChild(i);
        if (child.GetName() == name)
            return child;
    }
    return xmlkit::XmlNode();
}

bool FindAttribute(const xmlkit::XmlNode& node, const wxString& name, wxString& value) {
    for (int i = 0; i < node.AttributeCount(); ++i) {
        if (node.AttributeName(i) == name) {
            value = node.AttributeValue(i);
            return true;
        }
    }
    return false;
}

wxString GetAttribute(const xmlkit::XmlNode& node, const wxString& name) {
    wxString value;
    FindAttribute(node, name, value);
    return value;
}

void ReadBound(const xmlkit::XmlNode& node, const wxString& name, double& bound) {
    wxString text;
    if (!FindAttribute(node, name, text))
        return;
    mv::CLocaleGuard guard;
    bound = mv::ParseDouble(text, bound);
}

// A flag of a page file as its author writes it.
bool IsTrue(const wxString& text) { return text.IsSameAs("true", false) || text == "1"; }

void ShowFileError(wxWindow* parent, const wxString& path, int line, int column, const wxString& text) {
    mvx::ShowError(parent, apptext::ErrorE1001.GetText(path, wxString::Format("%d", line),
                                                        wxString::Format("%d", column), text));
}

// Whether the file, with its links followed, lies in the program folder.
bool IsInsideProgramFolder(const wxString& path) {
    namespace fs = std::filesystem;
    std::error_code error;
    fs::path folder = fs::weakly_canonical(fs::path(std::string(GetProgramFilePath(wxString()).fn_str())), error);
    if (error)
        return false;
    if (folder.filename().empty())
        folder = folder.parent_path();
    const fs::path file = fs::weakly_canonical(fs::path(std::string(path.fn_str())), error);
    if (error)
        return false;
    const auto mismatch = std::mismatch(folder.begin(), folder.end(), file.begin(), file.end());
    return mismatch.first == folder.end();
}

}  // namespace

SchematicMainPanel::SchematicMainPanel(const wxString& pageFile, InverterDocument* document, wxWindow* parent,
                                       const wxString& name)
    : m_pageFile(pageFile) {
    m_container = new wxScrolledWindow(parent, wxID_ANY, wxDefaultPosition, wxDefaultSize,
                                       wxHSCROLL | wxVSCROLL | wxTAB_TRAVERSAL | wxFULL_REPAINT_ON_RESIZE, "panel");
    Create(document, m_container, name);
    // The page draws its whole area in the paint event: drawing into the
    // erase event shows nothing on GTK 3.
    SetBackgroundStyle(wxBG_STYLE_PAINT);
    PrepareContainer();
    if (!m_pageFile.empty()) {
        Load();
    } else {
        SetBackgroundStyle(wxBG_STYLE_SYSTEM);
        SetBackgroundColour(wxSystemSettings::GetColour(wxSYS_COLOUR_APPWORKSPACE));
    }
}

SchematicMainPanel::~SchematicMainPanel() {
    if (m_container)
        m_container->Close(false);
}

void SchematicMainPanel::PrepareContainer() {
    m_container->SetScrollRate(20, 20);
    m_container->SetBackgroundColour(wxNullColour);
    m_container->SetBackgroundColour(wxSystemSettings::GetColour(wxSYS_COLOUR_APPWORKSPACE));
    m_container->Bind(wxEVT_SIZE, &SchematicMainPanel::OnContainerSize, this);
    auto* sizer = new wxBoxSizer(wxVERTICAL);
    sizer->AddStretchSpacer(1);
    sizer->Add(this, 0, wxALIGN_CENTER_HORIZONTAL | wxALIGN_CENTER_VERTICAL);
    sizer->AddStretchSpacer(1);
    sizer->SetSizeHints(m_container);
    m_container->SetSizer(sizer);
}

wxWindow* SchematicMainPanel::GetWindow() { return m_container ? static_cast<wxWindow*>(m_container) : this; }

bool SchematicMainPanel::Destroy() { return m_container ? m_container->Destroy() : MainPanel::Destroy(); }

void SchematicMainPanel::RequestValues() {
    for (ControlItem* item : m_items)
        item->RequestValue();
}

void SchematicMainPanel::SetDocument(InverterDocument* document) {
    MainPanel::SetDocument(document);
    for (ControlItem* item : m_items)
        item->AttachDocument(document);
}

void SchematicMainPanel::Load() {
    // A page named from outside (a command string, a document) is read only
    // from the pages' own folder.
    m_resolvedPageFile = FindPageFile(wxString(), m_pageFile);
    if (m_resolvedPageFile.empty()) {
        mvx::ShowError(this, apptext::ErrorE1003.GetText(m_pageFile));
        return;
    }
    xmlkit::XmlResults results;
    const xmlkit::XmlNode schematic = xmlkit::XmlNode::ParseFile(m_resolvedPageFile, L"schematic", &results);
    if (results.error != xmlkit::XmlErrorNone || !schematic) {
        ShowFileError(this, m_resolvedPageFile, results.line, results.column, xmlkit::XmlErrorText(results.error));
        return;
    }
    const xmlkit::XmlNode description = FindChild(schematic, L"description");
    if (!description)
        return;
    SetName(GetAttribute(description, L"name"));
    const xmlkit::XmlNode background = FindChild(schematic, L"background");
    if (!background)
        return;
    if (GetAttribute(schematic, L"scaling") == "auto")
        m_autoScale = true;
    ReadBound(schematic, L"minscale", m_minScale);
    ReadBound(schematic, L"maxscale", m_maxScale);

    const wxString src = GetAttribute(background, L"src");
    wxFileName picture = mvx::CombineFileNames(wxFileName(m_resolvedPageFile), wxFileName(src, wxPATH_UNIX));
    if (!picture.HasExt()) {
        picture.SetExt("png");
        if (!picture.FileExists()) {
            picture.SetExt("jpg");
            if (!picture.FileExists())
                picture.ClearExt();
        }
    }
    if (wxFileName(src, wxPATH_UNIX).IsAbsolute() || !IsInsideProgramFolder(picture.GetFullPath())) {
        mvx::ShowError(this, apptext::ErrorE1003.GetText(picture.GetFullPath()));
        return;
    }
    {
        // A missing picture leaves the page without items, without a
        // message of the toolkit's own.
        wxLogNull quiet;
        if (picture.FileExists())
            m_picture.LoadFile(picture.GetFullPath(), wxBITMAP_TYPE_ANY);
        else
            m_picture = wxImage();
    }
    m_scaledPicture = m_picture;
    m_scaledBitmap = wxBitmap();
    if (!m_picture.IsOk())
        return;
    FixSize(wxSize(m_picture.GetWidth(), m_picture.GetHeight()));
    CreateItems(schematic);
    // The side panes make room for the page once it is shown.
    ContentWidthChanged();
}

// A fitted page shows whole down to its least scale (the page file sets it
// where its rows would cut their captions below it).
double SchematicMainPanel::LeastScale() const {
    return m_autoScale && !m_fixedScale ? std::min(m_minScale, m_maxScale) : 1.0;
}

int SchematicMainPanel::GetContentWidth() const {
    if (!m_picture.IsOk() || !m_container)
        return 0;
    // The margin the fitted scale leaves (ComputeFitScale).
    constexpr int kFitMargin = 20;
    return static_cast<int>(std::ceil(m_picture.GetWidth() * LeastScale())) + kFitMargin +
           mvx::GetVerticalScrollBarWidth(m_container);
}

// A picture with values placed on it (a cockpit) reads as one column: its
// values stand right of their captions, in the picture's own places. The
// picture at its least scale, without the fitted margin; with the room of
// the vertical bar where it is taller than the page.
int SchematicMainPanel::GetFirstColumnWidth() const {
    if (!m_hasValue || !m_picture.IsOk() || !m_container)
        return 0;
    const double scale = LeastScale();
    const int bar = std::ceil(m_picture.GetHeight() * scale) > m_container->GetClientSize().y
                        ? mvx::GetVerticalScrollBarWidth(m_container)
                        : 0;
    return static_cast<int>(std::ceil(m_picture.GetWidth() * scale)) + bar;
}

void SchematicMainPanel::FixSize(const wxSize& size) {
    // The old bounds would keep a growing page at its old size.
    SetMinSize(wxDefaultSize);
    SetMaxSize(wxDefaultSize);
    SetSize(size);
    SetMinSize(size);
    SetMaxSize(size);
}

void SchematicMainPanel::CreateItems(const xmlkit::XmlNode& schematic) {
    for (int i = 0; i < schematic.ChildCount(); ++i) {
        const xmlkit::XmlNode control = schematic.GetChild(i);
        if (control.GetName() != "control")
            continue;
        PropertyMap attributes;
        attributes.Set("background", L"transparent");
        for (int a = 0; a < control.AttributeCount(); ++a)
            attributes.Set(control.AttributeName(a), control.AttributeValue(a));
        attributes.Set("basepath", m_resolvedPageFile);
        const wxString type = GetAttribute(control, L"type");

        // A file the item would read must lie inside the program folder too.
        wxString src;
        if (FindAttribute(control, L"src", src) && !src.empty()) {
            const wxFileName file =
                mvx::CombineFileNames(wxFileName(m_resolvedPageFile), wxFileName(src, wxPATH_UNIX));
            if (wxFileName(src, wxPATH_UNIX).IsAbsolute() || !IsInsideProgramFolder(file.GetFullPath())) {
                mvx::ShowError(this, apptext::ErrorE1002.GetText(m_resolvedPageFile, type,
                                                                  apptext::ErrorE1003.GetText(src)));
                continue;
            }
        }

        const wxPoint position = attributes.GetPoint(wxPoint(-1, -1));
        ControlItem* parentItem = FindParentItem(position);
        wxWindow* parent = parentItem ? static_cast<wxWindow*>(parentItem->GetControlItem()) : this;
        ControlItem* item = ControlItemFactory::CreateByType(type, attributes, GetDocument(), parent, wxID_ANY,
                                                             wxDefaultPosition, wxDefaultSize, 0, L"ControlItem");
        if (!item) {
            mvx::ShowError(this, apptext::ErrorE1002.GetText(m_resolvedPageFile, type, L"unknown type"));
            continue;
        }
        if (!item->IsValid()) {
            const wxString error = item->GetErrorText();
            item->Destroy();
            if (!IsTrue(attributes.GetString("quietfail")))
                mvx::ShowError(this, apptext::ErrorE1002.GetText(m_resolvedPageFile, type, error));
            continue;
        }
        const wxPoint origin = ItemOrigin(item);
        item->ApplyPosition(m_scale, origin.x, origin.y);
        m_items.push_back(item);
        if (item->HasValue())
            m_hasValue = true;
    }
}

wxPoint SchematicMainPanel::PageOffset(const wxWindow* window) const {
    wxPoint offset;
    for (const wxWindow* w = window; w && w != this; w = w->GetParent())
        offset += w->GetPosition() + w->GetClientAreaOrigin();
    return offset;
}

ControlItem* SchematicMainPanel::FindParentItem(const wxPoint& pagePoint) const {
    // Rectangles in page coordinates: the same test as by screen
    // rectangles, also while the toolkit has not placed the windows yet.
    for (auto it = m_items.rbegin(); it != m_items.rend(); ++it) {
        ControlItem* item = *it;
        const wxRect rect(PageOffset(item->GetParent()) + item->GetPosition(), item->GetSize());
        if (rect.Contains(pagePoint))
            return item;
    }
    return nullptr;
}

wxPoint SchematicMainPanel::ItemOrigin(ControlItem* item) const {
    // The page's screen position, taken through the item's own parent: the
    // item turns it back into its parent's coordinates, which then holds
    // even before the toolkit has moved the windows where they belong.
    wxWindow* parent = item->GetParent();
    return parent->ClientToScreen(wxPoint(0, 0)) - PageOffset(parent);
}

void SchematicMainPanel::DestroyItems() {
    for (auto it = m_items.rbegin(); it != m_items.rend(); ++it)
        (*it)->Destroy();
    m_items.clear();
}

double SchematicMainPanel::ComputeFitScale(const wxSize& client, const wxSize& picture, double minScale,
                                           double maxScale) {
    if (picture.GetWidth() <= 0 || picture.GetHeight() <= 0)
        return 0.0;
    const double sy = (client.GetHeight() - 20.0) / picture.GetHeight();
    const double sx = (client.GetWidth() - 20.0) / picture.GetWidth();
    if (sy <= 0 || sx <= 0)
        return 0.0;
    // One decimal, the rest cut off; the small allowance keeps a ratio of
    // exactly 0.5 (0.49999... in binary) at 0.5.
    double s = std::floor(std::min(sx, sy) * 10.0 + 1e-9) / 10.0;
    s = std::max(s, minScale);
    s = std::min(s, maxScale);
    return s;
}

void SchematicMainPanel::FitZoom() {
    if (!m_autoScale || !m_picture.IsOk())
        return;
    const wxSize picture(m_picture.GetWidth(), m_picture.GetHeight());
    double s = ComputeFitScale(m_container->GetClientSize(), picture, m_minScale, m_maxScale);
    if (s <= 0)
        return;
    if (m_fixedScale)
        s = 1.0;
    if (s == m_scale)
        return;
    m_scale = s;
    m_scaledPicture = m_picture.Scale(static_cast<int>(picture.GetWidth() * s),
                                      static_cast<int>(picture.GetHeight() * s), wxIMAGE_QUALITY_NORMAL);
    m_scaledBitmap = wxBitmap();
    FixSize(wxSize(m_scaledPicture.GetWidth(), m_scaledPicture.GetHeight()));
    Refresh();
    for (ControlItem* item : m_items) {
        const wxPoint origin = ItemOrigin(item);
        item->SetZoom(s, origin.x, origin.y);
    }
    m_container->SetVirtualSize(GetSize());
    // The sizer centres the page in the new virtual area.
    m_container->Layout();
    m_container->AdjustScrollbars();
    m_container->Refresh();
}

void SchematicMainPanel::DrawBackground(wxDC& dc) {
    // The bitmap is made once per scale: converting the picture on every
    // paint would cost more than the page's items together.
    if (!m_scaledBitmap.IsOk() && m_scaledPicture.IsOk())
        m_scaledBitmap = wxBitmap(m_scaledPicture);
    if (m_scaledBitmap.IsOk())
        dc.DrawBitmap(m_scaledBitmap, 0, 0, true);
    if (!m_grid)
        return;
    const wxSize client = GetClientSize();
    const wxPen solid(m_gridColour, 1, wxPENSTYLE_SOLID);
    const wxPen dashed(m_gridColour, 1, wxPENSTYLE_LONG_DASH);
    const wxPen dotted(m_gridColour, 1, wxPENSTYLE_DOT);
    auto penFor = [&](int at) -> const wxPen& { return at % 100 == 0 ? solid : at % 50 == 0 ? dashed : dotted; };
    for (int x = 10; x < client.GetWidth(); x += 10) {
        dc.SetPen(penFor(x));
        dc.DrawLine(x, 0, x, client.GetHeight());
    }
    for (int y = 10; y < client.GetHeight(); y += 10) {
        dc.SetPen(penFor(y));
        dc.DrawLine(0, y, client.GetWidth(), y);
    }
    dc.SetPen(wxNullPen);
}

void SchematicMainPanel::OnContextMenu(wxContextMenuEvent&) {}

void SchematicMainPanel::OnReload(wxCommandEvent&) {
    DestroyItems();
    m_scale = 1.0;
    Load();
    FitZoom();
    Refresh();
}

void SchematicMainPanel::OnToggleGrid(wxCommandEvent&) {
    m_grid = !m_grid;
    Refresh();
}

void SchematicMainPanel::OnToggleFixedScale(wxCommandEvent&) {
    m_fixedScale = !m_fixedScale;
    FitZoom();
}

void SchematicMainPanel::OnEraseBackground(wxEraseEvent&) {
    // Not passed on: the paint event covers the whole page, and a toolkit
    // erase first would make it flicker.
}

void SchematicMainPanel::OnPaint(wxPaintEvent&) {
    wxPaintDC dc(this);
    if (m_scaledPicture.IsOk()) {
        DrawBackground(dc);
        return;
    }
    dc.SetBackground(wxBrush(GetBackgroundColour()));
    dc.Clear();
}

void SchematicMainPanel::OnContainerSize(wxSizeEvent& event) {
    FitZoom();
    event.Skip();
}
