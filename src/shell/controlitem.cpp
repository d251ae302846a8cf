#include "shell/controlitem.h"

#include "documents/inverterdocument.h"

#include <wx/dcclient.h>

namespace {

ControlItemFactory::ParameterItemMaker g_parameterItemMaker = nullptr;

}  // namespace

wxIMPLEMENT_DYNAMIC_CLASS(ControlItem, wxPanel);

ControlItem::ControlItem(const PropertyMap& attributes, InverterDocument* document, wxWindow* parent, wxWindowID id,
                         const wxPoint& pos, const wxSize& size, long style, const wxString& name)
    : wxPanel(parent, id, pos, size, style, name), m_attributes(attributes), m_document(document) {}

void ControlItem::RequestValue() {
    const uint32_t id = GetValueId();
    if (InverterDocument* document = GetDocument(); document && id != 0)
        document->ReadParameter(id);
}

void ControlItem::DrawSelectionFrame() {
    wxClientDC dc(this);
    dc.SetPen(wxPen(*wxBLUE, 1, wxPENSTYLE_DOT));
    dc.SetBrush(*wxTRANSPARENT_BRUSH);
    dc.DrawRectangle(wxPoint(0, 0), GetClientSize());
}

void ControlItemFactory::SetParameterItemMaker(ParameterItemMaker maker) { g_parameterItemMaker = maker; }

ControlItem* ControlItemFactory::CreateForParameter(const PropertyMap& attributes, wxWindow* parent, wxWindowID id,
                                                    const wxPoint& pos, const wxSize& size, long style,
                                                    const wxString& name, uint32_t parameterId,
                                                    InverterDocument* document) {
    if (!g_parameterItemMaker)
        return nullptr;
    return g_parameterItemMaker(attributes, parent, id, pos, size, style, name, parameterId, document);
}
