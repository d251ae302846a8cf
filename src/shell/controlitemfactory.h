#pragma once

// The registry through which every control item is made: by type name
// (the "type" of a control-panel file's "control") or for a parameter id
// alone, where the parameter's properties choose the kind. Each kind has
// one factory; the item layer registers them all in one call
// (RegisterControlItems, controls/registercontrolitems.h), because
// self-registering statics in a static library are dropped by the linker.

#include "core/propertymap.h"

#include <wx/gdicmn.h>
#include <wx/string.h>

#include <cstdint>

class ControlItem;
class InverterDocument;
class wxWindow;

class ControlItemFactory {
public:
    explicit ControlItemFactory(const wxString& typeName) : m_typeName(typeName) {}
    virtual ~ControlItemFactory() = default;
    ControlItemFactory(const ControlItemFactory&) = delete;
    ControlItemFactory& operator=(const ControlItemFactory&) = delete;

    const wxString& GetTypeName() const { return m_typeName; }
    // A new item of the factory's kind with these arguments.
    virtual ControlItem* Create(const PropertyMap& attributes, InverterDocument* document, wxWindow* parent,
                                wxWindowID id, const wxPoint& pos, const wxSize& size, long style,
                                const wxString& name) = 0;

    // Appends a factory; the registry owns it until the program ends. A
    // second factory of a name already taken is refused (false).
    static bool Register(ControlItemFactory* factory);
    // Whether a factory of exactly this name (letter case counts) is there.
    static bool IsRegistered(const wxString& typeName);

    // The item of the first factory whose name is exactly this one; null
    // when no factory has that name.
    static ControlItem* CreateByType(const wxString& typeName, const PropertyMap& attributes,
                                     InverterDocument* document, wxWindow* parent, wxWindowID id,
                                     const wxPoint& pos = wxDefaultPosition, const wxSize& size = wxDefaultSize,
                                     long style = 0, const wxString& name = L"ControlItem");
    // The kind that suits the parameter, with "valueid", "paramobjid",
    // "displayed property" (and "readonly" for edit and choice rows) added
    // to the attributes; null when no kind fits.
    static ControlItem* CreateForParameter(uint32_t parameterId, InverterDocument* document, PropertyMap attributes,
                                           wxWindow* parent, wxWindowID id, const wxPoint& pos = wxDefaultPosition,
                                           const wxSize& size = wxDefaultSize, long style = 0,
                                           const wxString& name = L"ControlItem");
    // As CreateForParameter; where no kind fits, the placeholder "Dummy"
    // holding the caller's attributes and "valueid".
    static ControlItem* CreateForParameterOrDummy(uint32_t parameterId, InverterDocument* document,
                                                  PropertyMap attributes, wxWindow* parent, wxWindowID id,
                                                  const wxPoint& pos = wxDefaultPosition,
                                                  const wxSize& size = wxDefaultSize, long style = 0,
                                                  const wxString& name = L"ControlItem");
    // The type name CreateForParameter would use, with the attributes it
    // adds written into `attributes`; empty when no kind fits.
    static wxString ChooseTypeForParameter(uint32_t parameterId, InverterDocument* document,
                                           PropertyMap& attributes);

private:
    wxString m_typeName;
};

// The factory of one kind: makes an `Item` with the arguments unchanged,
// its window style with `ExtraStyle` added.
template <class Item, long ExtraStyle = 0>
class ControlItemFactoryOf : public ControlItemFactory {
public:
    using ControlItemFactory::ControlItemFactory;
    ControlItem* Create(const PropertyMap& attributes, InverterDocument* document, wxWindow* parent, wxWindowID id,
                        const wxPoint& pos, const wxSize& size, long style, const wxString& name) override {
        return new Item(attributes, document, parent, id, pos, size, style | ExtraStyle, name);
    }
};
