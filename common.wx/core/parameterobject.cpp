/*
 * Holds the property list of one id and reports changes to it. SetPropertyFrom and SetProperties
 * pass each value through the virtual SetProperty, the one place here that calls the observer, so
 * an override sees their changes too. CopyProperty, construction and assignment work on the list
 * directly and tell no observer.
 */
#include "core/parameterobject.h"

namespace mvx {

ParameterObject::ParameterObject(uint32_t id) : id_(id) {}

ParameterObject::ParameterObject(uint32_t id, const PropertyMap& properties) : properties_(properties), id_(id) {
    properties_.SetAllStates(PropertyMap::New);
}

ParameterObject::ParameterObject(const ParameterObject& other)
    : properties_(other.properties_), id_(other.id_), flags_{other.flags_[0], other.flags_[1]} {
    properties_.SetAllStates(PropertyMap::New);
}

ParameterObject& ParameterObject::operator=(const ParameterObject& other) {
    // Without this test, assigning an object to itself would mark its properties Modified.
    if (this != &other) {
        id_ = other.id_;
        flags_[0] = other.flags_[0];
        flags_[1] = other.flags_[1];
        properties_ = other.properties_;
        properties_.SetAllStates(PropertyMap::Modified);
    }
    return *this;
}

bool ParameterObject::SetProperty(const PropertyKey& name, const mv::Value& value, PropertyMap::SetMode mode,
                                  ParameterObjectObserver* observer) {
    bool changed = false;
    bool result = properties_.Set(name, value, mode, &changed);
    // Hangs on `changed`, not on the result, and comes after the set, so the observer finds the
    // new value in the object.
    if (changed && observer)
        observer->PropertyChanged(id_, this, name.ToString());
    return result;
}

bool ParameterObject::SetPropertyFrom(const PropertyKey& name, const PropertyMap& source,
                                      const PropertyKey& sourceName, PropertyMap::SetMode mode,
                                      bool resultIfMissing, ParameterObjectObserver* observer) {
    // An empty source name stands for the same name in both lists.
    const PropertyMap::Entry* e = source.Find(sourceName.IsEmpty() ? name : sourceName);
    if (!e)
        return resultIfMissing;
    // A copy: the source may be this object's own list, which the set can
    // grow or shrink.
    mv::Value copy(e->GetValue());
    return SetProperty(name, copy, mode, observer);
}

bool ParameterObject::SetPropertyFrom(const PropertyKey& name, const PropertyMap& source) {
    return SetPropertyFrom(name, source, name, PropertyMap::SetOrAdd, true, nullptr);
}

bool ParameterObject::SetProperties(const PropertyMap& source, PropertyMap::SetMode mode,
                                    ParameterObjectObserver* observer) {
    const PropertyMap* src = &source;
    PropertyMap copy;
    // The loop below walks the source by index while SetProperty may alter this list, so the own
    // list is copied first.
    if (&source == &properties_) {
        copy = source;
        src = &copy;
    }
    bool all = true;
    for (size_t i = 0; i < src->GetCount(); ++i) {
        const PropertyMap::Entry* e = src->GetEntry(i);
        // A refusal does not stop the rest; false means that at least one property was refused.
        if (!SetProperty(PropertyKey(e->GetName()), e->GetValue(), mode, observer))
            all = false;
    }
    return all;
}

bool ParameterObject::CopyProperty(const PropertyKey& destinationName, const PropertyKey& sourceName,
                                   PropertyMap::SetMode mode) {
    return properties_.CopyProperty(destinationName, sourceName, mode);
}

bool ParameterObject::SetTypeChangeAllowed(const PropertyKey& name, bool allowed) {
    // Read before the set below, which would overwrite it.
    bool previous = !name.Is(L'*') && properties_.IsTypeChangeAllowed(name);
    properties_.SetTypeChangeAllowed(name, allowed);
    return previous;
}

}  // namespace mvx
