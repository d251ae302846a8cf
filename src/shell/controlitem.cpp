#include "shell/controlitem.h"

#include "documents/inverterdocument.h"
#include "shell/makerregistry.h"

#include <wx/dcclient.h>

#include <vector>

namespace {

std::vector<ControlItemFactory*>& Factories() {
    static std::vector<ControlItemFactory*> factories;
    return factories;
}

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

ControlItemFactory::ControlItemFactory(const wxString& typeName) : m_typeName(typeName) {
    Factories().push_back(this);
}

ControlItem* ControlItemFactory::CreateByType(const wxString& typeName, const PropertyMap& attributes,
                                              InverterDocument* document, wxWindow* parent, wxWindowID id,
                                              const wxPoint& pos, const wxSize& size, long style,
                                              const wxString& name) {
    for (ControlItemFactory* factory : Factories())
        if (factory->GetTypeName() == typeName)
            return factory->Create(attributes, document, parent, id, pos, size, style, name);
    return nullptr;
}

ControlItem* ControlItemFactory::CreateForParameter(const PropertyMap& attributes, wxWindow* parent, wxWindowID id,
                                                    const wxPoint& pos, const wxSize& size, long style,
                                                    const wxString& name, uint32_t parameterId,
                                                    InverterDocument* document) {
    const MakerRegistry::ParameterItemMaker maker = MakerRegistry::GetParameterItemMaker();
    if (!maker)
        return nullptr;
    return maker(attributes, parent, id, pos, size, style, name, parameterId, document);
}
