#include "paramedit/parametermainpanel.h"

#include "core/valuetable.h"
#include "documents/commandids.h"
#include "documents/inverterdocument.h"
#include "documents/shellservices.h"
#include "gui/transparentstatic.h"
#include "gui/windowhelpers.h"
#include "paramedit/parametergrid.h"
#include "paramedit/parametermenu.h"
#include "shell/tooldata.h"

#include <wx/filefn.h>
#include <wx/filename.h>
#include <wx/menu.h>
#include <wx/sizer.h>
#include <wx/stattext.h>

namespace {

constexpr int kOuterBorder = 40;
constexpr int kPictureGap = 15;
constexpr int kGridBorder = 10;

}  // namespace

ParameterMainPanel::ParameterMainPanel(int32_t filterGroup, InverterDocument* document, wxWindow* parent,
                                       const wxString& name)
    : MainPanelWithGradient(document, parent, ModeDirect, name),
      m_menu(std::make_unique<ParameterMenu>(this, document)),
      m_filterGroup(filterGroup) {
    BuildContent();
    Bind(wxEVT_COMMAND_ENTER, &ParameterMainPanel::OnDocumentNotification, this, ID_PARAMETER_PANE_NOTIFICATION);
    Bind(wxEVT_CONTEXT_MENU, &ParameterMainPanel::OnContextMenu, this);
    if (document) {
        document->Subscribe(this, ID_PARAMETER_PANE_NOTIFICATION, InverterDocument::kCompareValuesId);
        document->Subscribe(this, ID_PARAMETER_PANE_NOTIFICATION, InverterDocument::kCaptionsChangedId);
    }
}

ParameterMainPanel::~ParameterMainPanel() {
    if (InverterDocument* document = GetDocument())
        document->Unsubscribe(this);
    m_menu.reset();
}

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

wxString ParameterMainPanel::GetTitleText() const { return m_title ? m_title->GetLabel() : wxString(); }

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
    m_title = CreateTitleText(GroupCaption());
    header->Add(m_title, 0, wxEXPAND);
    header->AddStretchSpacer(1);
    const int lineHeight = mvx::GetTextExtent(m_title, L"M").GetHeight();
    main->AddSpacer(kOuterBorder);
    main->Add(header, 0, wxEXPAND | wxLEFT | wxRIGHT, kOuterBorder);
    main->AddSpacer(lineHeight);

    m_grid = new ParameterGrid(this, "panel");
    auto* framed = new wxBoxSizer(wxHORIZONTAL);
    framed->Add(m_grid, 1, wxEXPAND | wxALL, kGridBorder);
    SetFramedSizer(framed);
    main->Add(framed, 1, wxEXPAND | wxLEFT | wxRIGHT, kOuterBorder);
    main->AddSpacer(kOuterBorder);
    main->SetSizeHints(this);
    SetSizer(main);
    Layout();
    m_grid->SetupParValue(GetDocument(), m_filterGroup);
}

void ParameterMainPanel::OnDocumentNotification(wxCommandEvent& event) {
    InverterDocument* document = GetDocument();
    if (!document || !m_grid)
        return;
    const auto id = static_cast<uint32_t>(event.GetInt());
    if (id == InverterDocument::kCompareValuesId) {
        // A group that is gone from the document's list shows everything.
        wxString groups;
        document->GetGroupCaption(groups, false, false);
        if (!mv::ValueTable(groups).Contains(m_filterGroup))
            m_filterGroup = -1;
        m_title->SetLabel(GroupCaption());
        m_grid->SetupParValue(document, m_filterGroup);
        Layout();
    } else if (id == InverterDocument::kCaptionsChangedId) {
        m_title->SetLabel(GroupCaption());
        Layout();
    }
}

void ParameterMainPanel::OnContextMenu(wxContextMenuEvent&) {
    InverterDocument* document = GetDocument();
    wxMenu menu;
    m_menu->FillMenu(&menu, true, document && document->IsKestroFamily());
    PopupMenu(&menu);
}
