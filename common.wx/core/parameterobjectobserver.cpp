/*
 * Default reactions to object notices, and two collectors that turn notices into id lists. The
 * base methods do nothing and return true, so an observer overrides just the notices it needs. The
 * collectors ignore the object pointer and store the id through AddOnce, either in one common list
 * or split into created and modified.
 */
#include "core/parameterobjectobserver.h"

#include <algorithm>

namespace mvx {

namespace {

// Searches the list from the start, so the cost of a notice grows with the ids collected. Notices
// for 5, 7, 5 leave 5, 7.
void AddOnce(IdList& ids, uint32_t id) {
    if (std::find(ids.begin(), ids.end(), id) == ids.end())
        ids.push_back(id);
}

}  // namespace

bool ParameterObjectObserver::ReservedHook1(uint32_t, ParameterObject*) { return true; }
bool ParameterObjectObserver::ReservedHook2(uint32_t, ParameterObject*) { return true; }
bool ParameterObjectObserver::ObjectCreated(uint32_t, ParameterObject*) { return true; }
bool ParameterObjectObserver::PropertyChanged(uint32_t, ParameterObject*, const wxString&) { return true; }
bool ParameterObjectObserver::ObjectUpdated(uint32_t, ParameterObject*) { return true; }
bool ParameterObjectObserver::ObjectAdded(uint32_t, ParameterObject*) { return true; }
bool ParameterObjectObserver::ReservedHook7(uint32_t, ParameterObject*) { return true; }

bool ModifiedOrCreatedCollector::ObjectCreated(uint32_t id, ParameterObject*) {
    AddOnce(ids, id);
    return true;
}
bool ModifiedOrCreatedCollector::PropertyChanged(uint32_t id, ParameterObject*, const wxString&) {
    AddOnce(ids, id);
    return true;
}
bool ModifiedOrCreatedCollector::ObjectUpdated(uint32_t id, ParameterObject*) {
    AddOnce(ids, id);
    return true;
}
bool ModifiedOrCreatedCollector::ObjectAdded(uint32_t id, ParameterObject*) {
    AddOnce(ids, id);
    return true;
}

bool ModifiedCreatedCollector::ObjectCreated(uint32_t id, ParameterObject*) {
    AddOnce(createdIds, id);
    return true;
}
// The created list is not consulted: ObjectCreated and then PropertyChanged for id 7 put 7 in both
// lists.
bool ModifiedCreatedCollector::PropertyChanged(uint32_t id, ParameterObject*, const wxString&) {
    AddOnce(modifiedIds, id);
    return true;
}
bool ModifiedCreatedCollector::ObjectUpdated(uint32_t id, ParameterObject*) {
    AddOnce(modifiedIds, id);
    return true;
}
// An added object is filed with the created ones, not with the modified ones.
bool ModifiedCreatedCollector::ObjectAdded(uint32_t id, ParameterObject*) {
    AddOnce(createdIds, id);
    return true;
}

}  // namespace mvx
