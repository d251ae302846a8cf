#pragma once

// The notification interface that the changing operations of parameter
// objects and vectors take, and two observers that collect the ids
// concerned. Observers are called synchronously, inside the changing call.

#include <wx/string.h>

#include <cstdint>
#include <vector>

namespace mvx {

class ParameterObject;

// Object ids; wherever a pointer to a list is taken, none means every object.
using IdList = std::vector<uint32_t>;

class ParameterObjectObserver {
public:
    virtual ~ParameterObjectObserver() = default;
    // The library never looks at the results.
    virtual bool ReservedHook1(uint32_t id, ParameterObject* object);
    virtual bool ReservedHook2(uint32_t id, ParameterObject* object);
    // After ParameterObjectVector::Create appended the new object.
    virtual bool ObjectCreated(uint32_t id, ParameterObject* object);
    // After a property value was replaced or a property added.
    virtual bool PropertyChanged(uint32_t id, ParameterObject* object, const wxString& name);
    // Called by the application (object may be null) to add an id.
    virtual bool ObjectUpdated(uint32_t id, ParameterObject* object);
    virtual bool ObjectAdded(uint32_t id, ParameterObject* object);
    virtual bool ReservedHook7(uint32_t id, ParameterObject* object);
};

// One list of every id created or changed, in order of first notice.
class ModifiedOrCreatedCollector : public ParameterObjectObserver {
public:
    bool ObjectCreated(uint32_t id, ParameterObject* object) override;
    bool PropertyChanged(uint32_t id, ParameterObject* object, const wxString& name) override;
    bool ObjectUpdated(uint32_t id, ParameterObject* object) override;
    bool ObjectAdded(uint32_t id, ParameterObject* object) override;

    IdList ids;
};

// Changed and created ids in two lists.
class ModifiedCreatedCollector : public ParameterObjectObserver {
public:
    bool ObjectCreated(uint32_t id, ParameterObject* object) override;
    bool PropertyChanged(uint32_t id, ParameterObject* object, const wxString& name) override;
    bool ObjectUpdated(uint32_t id, ParameterObject* object) override;
    bool ObjectAdded(uint32_t id, ParameterObject* object) override;

    IdList modifiedIds;
    IdList createdIds;
};

}  // namespace mvx
