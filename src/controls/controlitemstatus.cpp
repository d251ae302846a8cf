/*
 * Shows one fixed document parameter, the drive state, in a text field as large as the item. The
 * constructor puts the state's id into the attributes before the base sees them, subscribes to
 * that parameter and fills the field once; later notifications run UpdateStatus, which leaves the
 * display to the document. SetZoom scales font and field from sizes noted at construction.
 */
#include "controls/controlitemstatus.h"

#include "controls/itemsupport.h"
#include "documents/inverterdocument.h"
#include "texts/apptexts.h"

#include <wx/textctrl.h>

#include <cmath>

namespace {

constexpr double kSmallestZoomedFont = 0.8;

// The base binds the item to the drive state from the start, so that a
// refresh asks for the state, not for the id the file names.
PropertyMap WithStateId(const PropertyMap& attributes) {
    PropertyMap copy = attributes;
    itemsupport::ReplaceAttribute(copy, "paramobjid", mv::Value(SPF::Id::kDriveState));
    return copy;
}

}  // namespace

ControlItemStatus::ControlItemStatus(const PropertyMap& attributes, InverterDocument* document, wxWindow* parent,
                                     wxWindowID id, const wxPoint& pos, const wxSize& size, long style,
                                     const wxString& name)
    : ControlItem(WithStateId(attributes), document, parent, id, attributes.GetPoint(pos), attributes.GetSize(size),
                  style, name) {
    // These unzoomed sizes stay fixed, so that repeated zooming starts from them and adds up no
    // rounding errors.
    m_basePointSize = GetFont().GetPointSize();
    m_unscaledWidth = GetSize().x;
    m_unscaledHeight = GetSize().y;
    if (!itemsupport::CheckPlacement(*this, L"Status") ||
        !itemsupport::ReadLong(*this, L"Status", "fontsize", 0, m_fontSize))
        return;
    if (!document) {
        SetErrorText(apptext::ErrorE1007.GetText());
        return;
    }
    // The item shows the drive state, whatever id the file names.
    if (!document->HasParameter(SPF::Id::kDriveState)) {
        // The constructor's own argument still holds the id from the file, for the message; the
        // base was given the copy with the id replaced.
        SetErrorText(apptext::ErrorE1008.GetText(attributes.GetValueAsString("paramobjid", "-")));
        return;
    }
    m_status = new wxTextCtrl(this, wxID_ANY, wxString(), wxDefaultPosition, GetSize(),
                              wxTE_READONLY | wxTE_CENTRE | wxBORDER_NONE, wxDefaultValidator, "text");
    Bind(wxEVT_COMMAND_ENTER, &ControlItemStatus::OnDocumentEvent, this, ID_ITEM_CHANGE_NOTIFICATION);
    document->Subscribe(this, ID_ITEM_CHANGE_NOTIFICATION, SPF::Id::kDriveState);
    UpdateStatus();
    SetValid();
}

void ControlItemStatus::OnDocumentEvent(wxCommandEvent&) { UpdateStatus(); }

// Also called from the constructor, so the field has its text before the first notification.
void ControlItemStatus::UpdateStatus() {
    InverterDocument* document = GetDocument();
    if (document && m_status && document->HasParameter(SPF::Id::kDriveState))
        document->UpdateStateDisplay(m_status);
}

void ControlItemStatus::SetZoom(double zoom, int originX, int originY) {
    const wxSize size = GetSize();
    if (size.x < 1 || size.y < 1)
        return;
    // With scaling "no" the font and size stay, but the position below still follows the zoom.
    if (GetAttributes().GetString("scaling", wxString()) != "no" && m_status) {
        const double base = m_fontSize > 0 ? m_fontSize : m_basePointSize;
        // Rounds to the nearest point: base 10 at zoom 1.25 gives 13. At zoom 0.5 it gives 5,
        // which is raised to 8, the limit taken from the window's font and not from "fontsize".
        int points = static_cast<int>(std::trunc(base * zoom + 0.5));
        const int smallest = static_cast<int>(std::trunc(kSmallestZoomedFont * m_basePointSize));
        if (points < smallest)
            points = smallest;
        wxFont font = m_status->GetFont();
        font.SetPointSize(points);
        m_status->SetFont(font);
        const float factor = static_cast<float>(zoom);
        const wxSize scaled(static_cast<int>(std::trunc(static_cast<float>(m_unscaledWidth) * factor)),
                            static_cast<int>(std::trunc(static_cast<float>(m_unscaledHeight) * factor)));
        m_status->SetSize(scaled);
        SetSize(scaled);
    }
    ApplyPosition(zoom, originX, originY);
}
