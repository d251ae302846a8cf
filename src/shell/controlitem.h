#pragma once

// The base of the widgets bound to one parameter, and the factory registry
// through which they are made: by type name (a control-panel description's
// "type") or for a parameter alone. The item kinds live in the layers
// above; each registers one factory object under its type name when its
// layer registers (shell/makerregistry.h), and the maker for parameters
// through the maker registry. Without them the factory makes nothing.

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

// One factory per item kind. Constructing one registers it under its type
// name; it stays registered until the program ends, so factory objects are
// statics that live as long.
class ControlItemFactory {
public:
    explicit ControlItemFactory(const wxString& typeName);
    virtual ~ControlItemFactory() = default;
    ControlItemFactory(const ControlItemFactory&) = delete;
    ControlItemFactory& operator=(const ControlItemFactory&) = delete;

    const wxString& GetTypeName() const { return m_typeName; }
    // A new item of the factory's kind with these arguments.
    virtual ControlItem* Create(const PropertyMap& attributes, InverterDocument* document, wxWindow* parent,
                                wxWindowID id, const wxPoint& pos, const wxSize& size, long style,
                                const wxString& name) = 0;

    // The item of the first factory whose type name is exactly this one
    // (letter case counts); null when no factory has that name.
    static ControlItem* CreateByType(const wxString& typeName, const PropertyMap& attributes,
                                     InverterDocument* document, wxWindow* parent, wxWindowID id,
                                     const wxPoint& pos, const wxSize& size, long style, const wxString& name);
    // The item kind that suits the parameter; null when none does.
    static ControlItem* CreateForParameter(const PropertyMap& attributes, wxWindow* parent, wxWindowID id,
                                           const wxPoint& pos, const wxSize& size, long style, const wxString& name,
                                           uint32_t parameterId, InverterDocument* document);

private:
    wxString m_typeName;
};
