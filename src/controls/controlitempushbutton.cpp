#include "controls/controlitempushbutton.h"

#include "documents/inverterdocument.h"
#include "documents/propertynames.h"
#include "files/guiservices.h"
#include "texts/defaultcase.h"

#include <wx/bitmap.h>
#include <wx/bmpbuttn.h>
#include <wx/button.h>
#include <wx/filename.h>
#include <wx/sizer.h>
#include <wx/stattext.h>

wxIMPLEMENT_DYNAMIC_CLASS(ControlItemPushButton, ControlItem);

// clang-format off
wxBEGIN_EVENT_TABLE(ControlItemPushButton, ControlItem)
    EVT_BUTTON(ID_PUSH_BUTTON_ITEM_BUTTON, ControlItemPushButton::OnButtonClicked)
wxEND_EVENT_TABLE()
// clang-format on

ControlItemPushButton::ControlItemPushButton(const PropertyMap& attributes, InverterDocument* document,
                                             wxWindow* parent, wxWindowID id, const wxPoint& pos, const wxSize& size,
                                             long style, const wxString& name)
    : ControlItem(attributes, document, parent, id, pos, size, style, name) {
    const uint32_t parameterId = GetParameterId();
    wxString bitmapPath;
    wxString buttonLabel;
    wxString caption;
    if (parameterId != 0 && document) {
        bitmapPath = document->GetParameterString(parameterId, L"bitmap_file", wxString());
        buttonLabel = document->GetParameterString(parameterId, L"button_label", wxString());
        caption = document->GetParameterLabel(parameterId);
    }
    bitmapPath = GetAttributes().GetString(L"bitmap_file", bitmapPath);
    buttonLabel = GetAttributes().GetString(L"button_label", buttonLabel);
    m_caption = GetAttributes().GetString(L"label", caption);

    m_captionControl =
        new wxStaticText(this, wxID_ANY, m_caption, wxDefaultPosition, wxDefaultSize, 0, L"staticText");
    int pictureWidth = -1;
    if (!bitmapPath.empty() && wxFileName::FileExists(bitmapPath)) {
        wxBitmap bitmap(bitmapPath, wxBITMAP_TYPE_ANY);
        if (bitmap.IsOk()) {
            const int w = bitmap.GetWidth();
            const int h = bitmap.GetHeight();
            m_button = new wxBitmapButton(this, ID_PUSH_BUTTON_ITEM_BUTTON, bitmap, wxDefaultPosition,
                                          wxSize(w + 2, h + 2), wxBU_AUTODRAW, wxDefaultValidator, L"button");
            // The toolkit draws its button frame and padding inside the
            // button: the picture shows whole only at the button's best size.
            wxSize size(w + 2, h + 2);
            size.IncTo(m_button->GetBestSize());
            m_button->SetSize(size);
            m_button->SetMinSize(size);
            pictureWidth = size.GetWidth();
        }
    }
    if (!m_button)
        m_button = new wxButton(this, ID_PUSH_BUTTON_ITEM_BUTTON, buttonLabel, wxDefaultPosition, wxDefaultSize, 0,
                                wxDefaultValidator, L"button");

    const wxString layout = GetAttributes().GetString(L"layout", L"left");
    wxBoxSizer* row = nullptr;
    if (layout == L"sidebar") {
        row = new wxBoxSizer(wxHORIZONTAL);
        m_leftSpacerText = new wxStaticText(this, wxID_ANY, wxString(), wxDefaultPosition, wxDefaultSize,
                                            wxALIGN_RIGHT, L"staticText");
        row->Add(m_leftSpacerText, 0, wxALIGN_CENTER_VERTICAL | wxLEFT | wxTOP | wxBOTTOM, 5)
            ->SetMinSize(GetValueTextWidth(), -1);
        row->Add(m_captionControl, 1, wxALIGN_CENTER_VERTICAL | wxALL, 5);
        row->Add(m_button, 0, wxALIGN_CENTER_VERTICAL | wxLEFT | wxTOP | wxBOTTOM, 5);
        row->AddSpacer(GetLabelTextWidth() - pictureWidth + 5);
    } else if (layout == L"left") {
        row = new wxBoxSizer(wxHORIZONTAL);
        row->Add(m_captionControl, 1, wxALIGN_CENTER_VERTICAL | wxALL, 5);
        row->Add(m_button, 0, wxEXPAND | wxALL, 5);
    } else {
        ShowDefaultCaseError(-1, L"controlitempushbutton", 150);
        return;
    }
    SetSizer(row);
    WatchForDrag(m_captionControl);
    if (m_leftSpacerText)
        WatchForDrag(m_leftSpacerText);
    WatchForDrag(m_button);
    row->SetSizeHints(this);
    Layout();
    SetValid();
}

wxSize ControlItemPushButton::DoGetBestSize() const {
    wxSize best = GetRowTextSize(m_caption);
    best.y = std::max(best.y, m_button ? m_button->GetSize().GetHeight() : 0);
    return best;
}

void ControlItemPushButton::OnButtonClicked(wxCommandEvent&) {
    InverterDocument* document = GetDocument();
    if (!document)
        return;
    const uint32_t id = GetParameterId();
    const int32_t result = document->SetParameterProperty(id, prop::kValue, mv::Value(true), true, nullptr, -1);
    if (result != 0) {
        wxString text;
        document->FormatParameterError(text, result, id);
        mvx::ShowError(this, text, nullptr, mvx::kErrorBoxStyle);
    }
}
