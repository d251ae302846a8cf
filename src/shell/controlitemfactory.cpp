/*
 * Keeps the list of item factories and picks one by name or by the properties of a parameter. For
 * a parameter, ChooseTypeForParameter settles the type name and completes the attributes,
 * CreateForParameter hands both to CreateByType, and that calls the matching factory. Factories
 * must be registered before items are requested, since a name not found gives null.
 */
#include "shell/controlitemfactory.h"

#include "comm/driveids.h"
#include "comm/spfnativeid.h"
#include "documents/inverterdocument.h"
#include "shell/controlitem.h"

#include <memory>
#include <vector>

namespace {

// Built on first use, so registration does not depend on the order in which static objects of
// other source files are initialised.
std::vector<std::unique_ptr<ControlItemFactory>>& Factories() {
    static std::vector<std::unique_ptr<ControlItemFactory>> factories;
    return factories;
}

// The control parameters of the PC operation take their own kinds, even
// where they also carry a value table.
struct SpecialKind {
    uint32_t id;
    const wchar_t* type;
};
// Compared with the native id, after an alias has been resolved, so a second-set alias of one of
// these parameters gets the same kind.
constexpr SpecialKind kSpecialKinds[] = {
    {SPF::Id::kSetpoint, L"ItemSetpointController"},
    {SPF::Id::kRemoteOnOff, L"ItemPCOnOff"},
    {SPF::Id::kSecondSetpoint, L"CtrlItemPCSetpoint"},
    {SPF::Id::kResetManualControl, L"ControlItemPushButton"},
};

// The factory's own attributes replace a host's entry of the same name
// with their own type: a plain set would keep a text entry a text.
template <class T>
void Overwrite(PropertyMap& attributes, const char* name, const T& value) {
    attributes.Remove(name);
    attributes.Set(name, value);
}

}  // namespace

bool ControlItemFactory::Register(ControlItemFactory* factory) {
    // Ownership is taken before the checks: a refused factory is deleted on return, and the caller
    // must not use its pointer after false.
    std::unique_ptr<ControlItemFactory> owned(factory);
    if (!factory || IsRegistered(factory->GetTypeName()))
        return false;
    Factories().push_back(std::move(owned));
    return true;
}

bool ControlItemFactory::IsRegistered(const wxString& typeName) {
    for (const auto& factory : Factories())
        if (factory->GetTypeName() == typeName)
            return true;
    return false;
}

ControlItem* ControlItemFactory::CreateByType(const wxString& typeName, const PropertyMap& attributes,
                                              InverterDocument* document, wxWindow* parent, wxWindowID id,
                                              const wxPoint& pos, const wxSize& size, long style,
                                              const wxString& name) {
    for (const auto& factory : Factories())
        if (factory->GetTypeName() == typeName)
            return factory->Create(attributes, document, parent, id, pos, size, style, name);
    return nullptr;
}

// The order of the tests sets the priority: special ids, the error list, a value table, then the
// type of the stored value. A boolean with a value table therefore becomes a choice row, not an
// LED. An empty result can still leave changed attributes behind, because the ids are written
// before the value's type is looked at.
wxString ControlItemFactory::ChooseTypeForParameter(uint32_t parameterId, InverterDocument* document,
                                                    PropertyMap& attributes) {
    if (!document)
        return wxString();
    uint32_t id = parameterId;
    wxString property = L"value";
    // An alias id stands for the parameter's second value. It gets an item only while data set
    // selection is enabled and the parameter is not marked "no_data_set".
    if (SPF::GroupOf(parameterId) == SPF::Group::kParameterAlias) {
        id = SPF::Value2IdToNativeId(parameterId);
        property = L"value_2";
        if (document->GetParameterBool(id, L"no_data_set", false) || !document->IsDataSetSelectEnabled())
            return wxString();
    }
    if (!document->HasParameter(id) || !document->CanReadParameter(id))
        return wxString();
    const bool readOnly = !document->CanWriteParameter(id);
    // For an alias the two ids differ: "valueid" keeps the alias, which is what a drag carries,
    // and "paramobjid" names the native parameter.
    Overwrite(attributes, "valueid", parameterId);
    Overwrite(attributes, "paramobjid", id);
    Overwrite(attributes, "displayed property", property);

    for (const SpecialKind& special : kSpecialKinds)
        if (id == special.id)
            return special.type;
    if (SPF::IsErrorListId(id))
        return L"ListCtrlError";
    if (document->HasProperty(id, L"value_table")) {
        Overwrite(attributes, "readonly", readOnly);
        return L"ChoiceWithLabel";
    }
    // The stored value's own type decides; no conversion is tried, so a
    // float or 64-bit value gets no item.
    switch (document->GetParameterValue(id, property, mv::Value()).GetType()) {
    case mv::TypeBool:
        return L"ItemWithLed";
    case mv::TypeDouble:
    case mv::TypeLong:
    case mv::TypeULong:
    case mv::TypeString:
        Overwrite(attributes, "readonly", readOnly);
        return L"EditwithLabel";
    default:
        return wxString();
    }
}

ControlItem* ControlItemFactory::CreateForParameter(uint32_t parameterId, InverterDocument* document,
                                                    PropertyMap attributes, wxWindow* parent, wxWindowID id,
                                                    const wxPoint& pos, const wxSize& size, long style,
                                                    const wxString& name) {
    // The attributes were passed by value, so the entries added here do not reach the caller's
    // map.
    const wxString type = ChooseTypeForParameter(parameterId, document, attributes);
    if (type.empty())
        return nullptr;
    return CreateByType(type, attributes, document, parent, id, pos, size, style, name);
}

ControlItem* ControlItemFactory::CreateForParameterOrDummy(uint32_t parameterId, InverterDocument* document,
                                                           PropertyMap attributes, wxWindow* parent, wxWindowID id,
                                                           const wxPoint& pos, const wxSize& size, long style,
                                                           const wxString& name) {
    // Null can mean that no kind fits or that the chosen type has no registered factory; both lead
    // to the placeholder. The call works on a copy, so "paramobjid" and the other entries it adds
    // do not end up in the placeholder's attributes.
    if (ControlItem* item = CreateForParameter(parameterId, document, attributes, parent, id, pos, size, style, name))
        return item;
    Overwrite(attributes, "valueid", parameterId);
    // Still null when no factory named "Dummy" is registered.
    return CreateByType(L"Dummy", attributes, document, parent, id, pos, size, style, name);
}
