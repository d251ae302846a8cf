#pragma once

// One item of a drive that has an id (a parameter, an actual value, a piece
// of device data): the device's native 32-bit id and a property list with
// everything known about it. A property change is reported to the observer
// passed with the change.

#include "core/parameterobjectfilter.h"
#include "core/parameterobjectobserver.h"
#include "core/propertymap.h"

#include <cstdint>

namespace mvx {

class ParameterObject {
public:
    explicit ParameterObject(uint32_t id);
    // Copies start with every property New; an assigned object has every
    // property Modified.
    ParameterObject(uint32_t id, const PropertyMap& properties);
    ParameterObject(const ParameterObject& other);
    ParameterObject& operator=(const ParameterObject& other);
    virtual ~ParameterObject() = default;

    // Tells the observer (when given) after a value was replaced or a
    // property added; not about refusals, equal values or removals.
    virtual bool SetProperty(const PropertyKey& name, const mv::Value& value,
                             PropertyMap::SetMode mode = PropertyMap::SetOrAdd,
                             ParameterObjectObserver* observer = nullptr);

    uint32_t GetId() const noexcept { return id_; }
    PropertyMap& GetProperties() noexcept { return properties_; }
    const PropertyMap& GetProperties() const noexcept { return properties_; }

    // Two bytes for the owner's use, copied with the object.
    uint8_t GetFlag(unsigned index) const noexcept { return index < 2 ? flags_[index] : 0; }
    void SetFlag(unsigned index, uint8_t value) noexcept {
        if (index < 2)
            flags_[index] = value;
    }

    bool SetPropertyFrom(const PropertyKey& name, const PropertyMap& source, const PropertyKey& sourceName,
                         PropertyMap::SetMode mode, bool resultIfMissing, ParameterObjectObserver* observer);
    bool SetPropertyFrom(const PropertyKey& name, const PropertyMap& source);
    bool SetProperties(const PropertyMap& source, PropertyMap::SetMode mode = PropertyMap::SetOrAdd,
                       ParameterObjectObserver* observer = nullptr);
    bool CopyProperty(const PropertyKey& destinationName, const PropertyKey& sourceName,
                      PropertyMap::SetMode mode = PropertyMap::SetOrAdd);
    bool PropertiesEqual(const PropertyKey& nameA, const PropertyKey& nameB, double epsRel, double epsAbs) const {
        return properties_.PropertiesEqual(nameA, nameB, epsRel, epsAbs);
    }
    // The previous flag of the property (false when absent and for "*").
    bool SetTypeChangeAllowed(const PropertyKey& name, bool allowed);

    // The list's read and state operations, under the vector's names.
    const mv::Value& GetValue(const PropertyKey& name) const noexcept { return properties_.GetValue(name); }
    mv::Value GetValue(const PropertyKey& name, const mv::Value& def) const { return properties_.GetValue(name, def); }
    bool GetBool(const PropertyKey& name, bool def = false) const { return properties_.GetBool(name, def); }
    int32_t GetLong(const PropertyKey& name, int32_t def = 0) const { return properties_.GetLong(name, def); }
    uint32_t GetULong(const PropertyKey& name, uint32_t def = 0) const { return properties_.GetULong(name, def); }
    double GetDouble(const PropertyKey& name, double def = 0.0) const { return properties_.GetDouble(name, def); }
    float GetFloat(const PropertyKey& name, float def = 0.0f) const { return properties_.GetFloat(name, def); }
    // The text of a value of any type.
    wxString GetString(const PropertyKey& name, const wxString& def = wxString()) const {
        return properties_.GetValueAsString(name, def);
    }
    bool HasProperty(const PropertyKey& name) const noexcept { return properties_.Has(name); }
    bool HasPropertyType(const PropertyKey& name, mv::ValueType type) const noexcept {
        return properties_.HasType(name, type);
    }
    bool HasPropertyTypeName(const PropertyKey& name, const wxString& typeName) const {
        return properties_.HasTypeName(name, typeName);
    }
    bool IsModified() const noexcept { return properties_.IsModified(); }
    bool IsPropertyModified(const PropertyKey& name) const noexcept { return properties_.IsModified(name); }
    int32_t MarkModified() { return properties_.MarkAllModified(); }
    int32_t MarkClean() { return properties_.MarkAllClean(); }
    void MarkPropertyModified(const PropertyKey& name) { properties_.MarkModified(name); }
    void MarkPropertyClean(const PropertyKey& name) { properties_.MarkClean(name); }
    bool RenameProperty(const PropertyKey& oldName, const PropertyKey& newName) {
        return properties_.Rename(oldName, newName);
    }
    bool RemoveProperty(const PropertyKey& name) { return properties_.Remove(name); }

private:
    PropertyMap properties_;
    uint32_t id_;
    uint8_t flags_[2] = {0, 0};
};

}  // namespace mvx
