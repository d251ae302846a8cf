/*
 * Shows a caption that is either fixed or bound to one property of a document parameter. The
 * constructor resolves the label, decides between the two forms, sets up the font and, for the
 * bound form, subscribes and fetches the first text. UpdateText then runs on each notification and
 * resizes the item around its text. SetZoom notes the zoom that UpdateText needs to find the
 * item's anchor again.
 */
#include "controls/controlitemtext.h"

#include "controls/itemsupport.h"
#include "core/valuetext.h"
#include "documents/inverterdocument.h"
#include "files/restext.h"
#include "gui/transparentstatic.h"

#include <wx/sizer.h>

#include <cmath>
#include <limits>

namespace {

constexpr double kSmallestZoomedFont = 0.7;

// The id of "parameter:<id>": C's automatic base, the whole text a number.
bool ParseParameterId(const wxString& text, uint32_t& id) {
    // Base 0 takes "0x10" as 16, "010" as 8 and "10" as 10. The upper limit matters where unsigned
    // long has 64 bits, since the cast would cut off the high part.
    unsigned long number = 0;
    if (text.empty() || !text.ToULong(&number, 0) || number > 0xFFFFFFFFul)
        return false;
    id = static_cast<uint32_t>(number);
    return true;
}

}  // namespace

ControlItemText::ControlItemText(const PropertyMap& attributes, InverterDocument* document, wxWindow* parent,
                                 wxWindowID id, const wxPoint& pos, const wxSize& size, long style,
                                 const wxString& name)
    : ControlItem(attributes, document, parent, id, pos, size, style, name) {
    m_basePointSize = GetFont().GetPointSize();
    if (!itemsupport::CheckPlacement(*this, L"Text") ||
        !itemsupport::ReadLong(*this, L"Text", "fontsize", 0, m_fontSize))
        return;
    // The reference is resolved before the prefix is tested, so a catalogue text that begins with
    // "parameter:" is live too.
    const wxString text = mvx::ResolveTextReference(GetAttributes().GetString("label", wxString()));
    const wxString invalid = itemsupport::InvalidAttributeText(L"Text", L"label", text);
    wxString rest;
    const bool parameterForm = text.StartsWith("parameter:", &rest);
    if (parameterForm) {
        // For "parameter:0x10:unit" the id text is "0x10" and the property "unit". Without a
        // second colon the property keeps its default, "value".
        const wxString idText = rest.BeforeFirst(':');
        if (rest.Find(':') != wxNOT_FOUND)
            m_property = rest.AfterFirst(':');
        if (!ParseParameterId(idText, m_parameterId)) {
            SetErrorText(invalid);
            return;
        }
        // The live form needs a document and stays invalid without one; a fixed text goes on.
        if (!document)
            return;
        if (!document->HasProperty(m_parameterId, m_property)) {
            SetErrorText(invalid);
            return;
        }
    } else if (text.empty()) {
        SetErrorText(invalid);
        return;
    }

    // Starts from the window's font, and an attribute that is missing or has an unknown word
    // leaves that part unchanged.
    wxFont font = GetFont();
    const wxString face = GetAttributes().GetString("fontface", wxString());
    if (!face.empty())
        font.SetFaceName(face);
    if (m_fontSize > 0)
        font.SetPointSize(m_fontSize);
    const wxString weight = GetAttributes().GetString("fontweight", wxString());
    if (weight == "normal")
        font.SetWeight(wxFONTWEIGHT_NORMAL);
    else if (weight == "light")
        font.SetWeight(wxFONTWEIGHT_LIGHT);
    else if (weight == "bold")
        font.SetWeight(wxFONTWEIGHT_BOLD);
    const wxString fontStyle = GetAttributes().GetString("fontstyle", wxString());
    if (fontStyle == "normal")
        font.SetStyle(wxFONTSTYLE_NORMAL);
    else if (fontStyle == "italic")
        font.SetStyle(wxFONTSTYLE_ITALIC);

    auto* sizer = new wxBoxSizer(wxVERTICAL);
    // The live form starts empty; UpdateText below fills it once the subscription is in place.
    m_text = new mvx::TransparentStaticText(this, wxID_ANY, parameterForm ? wxString() : text, wxDefaultPosition,
                                            wxDefaultSize, 0, "staticText");
    m_text->SetFont(font);
    sizer->Add(m_text, 0, 0, 0);
    SetSizer(sizer);
    Fit();
    Layout();
    if (parameterForm) {
        Bind(wxEVT_COMMAND_ENTER, &ControlItemText::OnDocumentEvent, this, ID_FIELD_ITEM_CHANGE_NOTIFICATION);
        document->Subscribe(this, ID_FIELD_ITEM_CHANGE_NOTIFICATION, m_parameterId);
        UpdateText();
    }
    SetValid();
}

void ControlItemText::OnDocumentEvent(wxCommandEvent&) { UpdateText(); }

void ControlItemText::UpdateText() {
    InverterDocument* document = GetDocument();
    // A fixed text leaves the id at 0 and so ends here.
    if (!document || !m_parameterId || !m_text)
        return;
    const mv::Value value = document->GetParameterValue(m_parameterId, m_property, mv::Value());
    wxString text;
    // A double is formatted with the parameter's own "prec" and "unit"; other types come from the
    // document as finished strings.
    if (value.GetType() == mv::TypeDouble) {
        const int32_t precision = document->GetParameterInt(m_parameterId, "prec", -1);
        const wxString unit = document->GetParameterString(m_parameterId, "unit", wxString());
        text = mvx::FormatValueWithUnit(
            unit, precision, -1, " ", " ", wxString(),
            document->GetParameterDouble(m_parameterId, m_property, std::numeric_limits<double>::quiet_NaN()));
    } else {
        text = document->GetParameterString(m_parameterId, m_property, wxString());
    }
    // An unchanged text ends here, which saves a new layout for notifications that alter nothing
    // visible.
    if (text == m_text->GetLabel())
        return;
    // Must be read before the label changes: the new size would otherwise enter into the origin,
    // and the item would drift with each change of its text.
    const wxPoint origin = GetLayoutOrigin(m_zoom);
    m_text->SetLabel(text);
    Fit();
    Layout();
    SetSize(m_text->GetSize());
    ApplyPosition(m_zoom, origin.x, origin.y);
}

void ControlItemText::SetZoom(double zoom, int originX, int originY) {
    const wxSize size = GetSize();
    if (size.x < 1 || size.y < 1)
        return;
    if (GetAttributes().GetString("scaling", wxString()) != "no" && m_text) {
        const double base = m_fontSize > 0 ? m_fontSize : m_basePointSize;
        // Rounds to the nearest point. Base 10 at zoom 0.5 gives 5, below the limit of 7, so 7 is
        // used.
        int points = static_cast<int>(std::trunc(base * zoom + 0.5));
        // Small zooms keep the text readable.
        if (kSmallestZoomedFont * m_basePointSize > points)
            points = static_cast<int>(std::trunc(kSmallestZoomedFont * m_basePointSize));
        wxFont font = m_text->GetFont();
        font.SetPointSize(points);
        m_text->SetFont(font);
        Fit();
        Layout();
    }
    // Kept even with scaling "no", because the position follows the zoom in that case too.
    m_zoom = zoom;
    ApplyPosition(zoom, originX, originY);
}
