#pragma once

// The base of the widgets bound to one parameter, and the factory that makes
// the widget suiting a parameter. The item kinds live in the control-item
// layer above, which hands its maker to the factory when the program
// starts; without one the factory makes nothing.

#include "core/propertymap.h"

#include <wx/panel.h>
#include <wx/weakref.h>

#include <cstdint>

class InverterDocument;

class ControlItem : public wxPanel {
public:
    ControlItem() = default;
    ControlItem(const PropertyMap& attributes, InverterDocument* document, wxWindow* parent, wxWindowID id,
                const wxPoint& pos = wxDefaultPosition, const wxSize& size = wxDefaultSize, long style = 0,
                const wxString& name = wxASCII_STR(wxPanelNameStr));

    // "valueid" holds the parameter id, "layout" the layout name.
    PropertyMap& GetAttributes() { return m_attributes; }
    const PropertyMap& GetAttributes() const { return m_attributes; }
    ControlItem* GetControlItem() { return this; }
    InverterDocument* GetDocument() const { return m_document.get(); }
    uint32_t GetValueId() const { return m_attributes.GetULong("valueid", 0); }

    // True for items that show a parameter value.
    virtual bool HasValue() const { return GetValueId() != 0; }
    // Asks the document to read the item's parameter.
    virtual void RequestValue();
    // A blue dotted frame over the client area; a refresh removes it.
    void DrawSelectionFrame();

private:
    PropertyMap m_attributes;
    wxWeakRef<InverterDocument> m_document;

    wxDECLARE_DYNAMIC_CLASS(ControlItem);
};

class ControlItemFactory {
public:
    using ParameterItemMaker = ControlItem* (*)(const PropertyMap& attributes, wxWindow* parent, wxWindowID id,
                                                const wxPoint& pos, const wxSize& size, long style,
                                                const wxString& name, uint32_t parameterId,
                                                InverterDocument* document);
    static void SetParameterItemMaker(ParameterItemMaker maker);

    // The item kind that suits the parameter; null when none does.
    static ControlItem* CreateForParameter(const PropertyMap& attributes, wxWindow* parent, wxWindowID id,
                                           const wxPoint& pos, const wxSize& size, long style, const wxString& name,
                                           uint32_t parameterId, InverterDocument* document);
};
