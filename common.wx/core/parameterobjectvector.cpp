/*
 * Owns the parameter objects and carries out operations on them by id. Two parallel arrays hold
 * the objects and their ids, slot by slot, and must change together. The property operations by id
 * look their object up with Find, which remembers the last hit and uses a hash index once the
 * vector is large. ReleaseAt empties a slot without shifting the others, and Compact closes such
 * gaps later. Code that shifts or drops slots has to call InvalidateCache, since both the
 * remembered pointer and the index would otherwise be stale.
 */
#include "core/parameterobjectvector.h"

#include <algorithm>

namespace mvx {

ParameterObjectVector::~ParameterObjectVector() = default;

// The entries of index_ may stay behind, because Find clears the map before it rebuilds it.
void ParameterObjectVector::InvalidateCache() const {
    cacheValid_ = false;
    cachedId_ = 0xFFFFFFFFu;
    cachedObject_ = nullptr;
    indexValid_ = false;
}

// Although const, a lookup writes the cache and perhaps the index, so lookups from several threads
// need a common lock. Only hits are remembered; that is why Append can leave the cache alone.
const ParameterObject* ParameterObjectVector::Find(uint32_t id) const {
    if (cacheValid_ && id == cachedId_)
        return cachedObject_;
    // The size counts slots, empty ones included: with 63 slots the ids are searched in order,
    // with 64 the index is used.
    if (objects_.size() >= kIndexedCount) {
        if (!indexValid_) {
            index_.clear();
            index_.reserve(objects_.size());
            for (size_t i = 0; i < objects_.size(); ++i)
                if (objects_[i])
                    index_.emplace(ids_[i], i);
            indexValid_ = true;
        }
        const auto found = index_.find(id);
        if (found == index_.end())
            return nullptr;
        cachedId_ = id;
        cachedObject_ = objects_[found->second].get();
        cacheValid_ = true;
        return cachedObject_;
    }
    // A match on an empty slot does not end the search. If id 9 was released from slot 2 and a new
    // 9 appended at slot 5, the search passes slot 2 and finds the live object.
    for (auto it = ids_.begin(); (it = std::find(it, ids_.end(), id)) != ids_.end(); ++it) {
        ParameterObject* o = objects_[static_cast<size_t>(it - ids_.begin())].get();
        if (o) {
            cachedId_ = id;
            cachedObject_ = o;
            cacheValid_ = true;
            return o;
        }
    }
    return nullptr;
}

ParameterObject* ParameterObjectVector::Find(uint32_t id) {
    // The cast is sound because this overload runs on a non-const vector, which holds its objects
    // as non-const.
    return const_cast<ParameterObject*>(static_cast<const ParameterObjectVector*>(this)->Find(id));
}

void ParameterObjectVector::Append(std::unique_ptr<ParameterObject> object) {
    // Every caller has made sure that no live object has the id.
    if (indexValid_)
        index_[object->GetId()] = objects_.size();
    // The id has to be read before the next line moves the object away.
    ids_.push_back(object->GetId());
    objects_.push_back(std::move(object));
}

// Hands the object to the caller and leaves a null slot, so other positions, and the index entries
// for them, remain correct. Gives null for an index out of range or a slot already empty.
std::unique_ptr<ParameterObject> ParameterObjectVector::ReleaseAt(size_t index) {
    if (index >= objects_.size())
        return nullptr;
    // The new owner may delete the object at any time, so the cache must forget it now.
    if (objects_[index].get() == cachedObject_) {
        cacheValid_ = false;
        cachedObject_ = nullptr;
    }
    if (indexValid_ && objects_[index]) {
        const auto found = index_.find(ids_[index]);
        // The entry is erased only if it names this slot; one that names another slot belongs to a
        // different object with the same id.
        if (found != index_.end() && found->second == index)
            index_.erase(found);
    }
    return std::move(objects_[index]);
}

bool ParameterObjectVector::Create(uint32_t id, ParameterObjectObserver* observer) {
    if (Find(id))
        return false;
    Append(std::make_unique<ParameterObject>(id));
    // The observer is called after the append, so it can already find the object by its id.
    if (observer)
        observer->ObjectCreated(id, objects_.back().get());
    return true;
}

bool ParameterObjectVector::CreateWithProperty(uint32_t id, const PropertyKey& name, const mv::Value& value,
                                               PropertyMap::SetMode mode, ParameterObjectObserver* observer) {
    // The result says only whether the object is new. The property is set on an existing object as
    // well, and the outcome of SetProperty is dropped. For a new object the creation notice
    // precedes any notice about the property.
    bool created = Create(id, observer);
    SetProperty(id, name, value, mode, observer);
    return created;
}

bool ParameterObjectVector::CreateWithProperties(uint32_t id, const PropertyMap& source, PropertyMap::SetMode mode,
                                                 ParameterObjectObserver* observer) {
    bool created = Create(id, observer);
    SetProperties(id, source, mode, observer);
    return created;
}

bool ParameterObjectVector::Add(std::unique_ptr<ParameterObject>&& object) {
    // The id is checked before anything is moved, so a refused object is still in the caller's
    // pointer. No observer is told of an accepted one.
    if (!object || Find(object->GetId()))
        return false;
    Append(std::move(object));
    return true;
}

uint32_t ParameterObjectVector::GetIdAt(size_t index) const noexcept {
    // A result of 0 stands for an index out of range or an empty slot, but an object whose id is 0
    // gives the same.
    const ParameterObject* o = GetAt(index);
    return o ? o->GetId() : 0;
}

const PropertyMap& ParameterObjectVector::GetProperties(uint32_t id) const {
    const ParameterObject* o = Find(id);
    return o ? o->GetProperties() : PropertyMap::Empty();
}

void ParameterObjectVector::Clear() {
    InvalidateCache();
    objects_.clear();
    ids_.clear();
}

// Closes the gap in one pass, with out as the next slot to fill. Removing 2 from 1, 2, 3 moves 3
// to slot 1 and cuts the length to 2. Order is kept, and slots that were already empty stay,
// unlike in Compact.
void ParameterObjectVector::Remove(uint32_t id) {
    InvalidateCache();
    size_t out = 0;
    for (size_t i = 0; i < objects_.size(); ++i) {
        if (objects_[i] && objects_[i]->GetId() == id)
            continue;  // deleted when the slot is overwritten or erased
        if (out != i) {
            objects_[out] = std::move(objects_[i]);
            ids_[out] = ids_[i];
        }
        ++out;
    }
    objects_.resize(out);
    ids_.resize(out);
}

// Must follow a series of ReleaseAt calls to drop the null slots: A, null, B becomes A, B.
// Positions after the first gap change, so indexes held by callers no longer fit.
void ParameterObjectVector::Compact() {
    InvalidateCache();
    size_t out = 0;
    for (size_t i = 0; i < objects_.size(); ++i) {
        if (!objects_[i])
            continue;
        if (out != i) {
            objects_[out] = std::move(objects_[i]);
            ids_[out] = ids_[i];
        }
        ++out;
    }
    objects_.resize(out);
    ids_.resize(out);
}

void ParameterObjectVector::TakeObjects(ParameterObjectVector& source, const IdList* ids) {
    // Taking from itself would delete everything it is about to take.
    if (&source == this)
        return;
    Clear();
    // Objects are taken in source order, not list order: from 1, 2, 3 the list 3, 1 yields 1, 3
    // and leaves 2 behind. Listed ids that the source lacks are ignored.
    for (size_t i = 0; i < source.objects_.size(); ++i) {
        ParameterObject* o = source.objects_[i].get();
        if (o && IdListContains(ids, o->GetId()))
            Append(source.ReleaseAt(i));
    }
    // Compacting waits until the loop is over, because shifting slots earlier would make i skip
    // objects.
    source.Compact();
}

// Adds to what ids already holds, without clearing it, so several calls can build a union.
void ParameterObjectVector::CollectIds(IdList& ids, const ParameterObjectFilter* filter) const {
    for (const auto& o : objects_)
        if (o && ParameterObjectFilter::Accepts(filter, *o))
            AddIdOnce(ids, o->GetId());
}

// --- reading -----------------------------------------------------------------------

mv::Value ParameterObjectVector::GetValue(uint32_t id, const PropertyKey& name, const mv::Value& def) const {
    const ParameterObject* o = Find(id);
    return o ? o->GetValue(name, def) : def;
}

bool ParameterObjectVector::GetBool(uint32_t id, const PropertyKey& name, bool def) const {
    const ParameterObject* o = Find(id);
    return o ? o->GetBool(name, def) : def;
}

int32_t ParameterObjectVector::GetLong(uint32_t id, const PropertyKey& name, int32_t def) const {
    const ParameterObject* o = Find(id);
    return o ? o->GetLong(name, def) : def;
}

uint32_t ParameterObjectVector::GetULong(uint32_t id, const PropertyKey& name, uint32_t def) const {
    // GetUInt and GetUChar read through here too; GetUChar keeps the low 8 bits, so 300 arrives as
    // 44.
    const ParameterObject* o = Find(id);
    return o ? o->GetULong(name, def) : def;
}

double ParameterObjectVector::GetDouble(uint32_t id, const PropertyKey& name, double def) const {
    const ParameterObject* o = Find(id);
    return o ? o->GetDouble(name, def) : def;
}

float ParameterObjectVector::GetFloat(uint32_t id, const PropertyKey& name, float def) const {
    const ParameterObject* o = Find(id);
    return o ? o->GetFloat(name, def) : def;
}

wxString ParameterObjectVector::GetString(uint32_t id, const PropertyKey& name, const wxString& def) const {
    const ParameterObject* o = Find(id);
    return o ? o->GetString(name, def) : def;
}

bool ParameterObjectVector::HasProperty(uint32_t id, const PropertyKey& name) const {
    const ParameterObject* o = Find(id);
    return o && o->HasProperty(name);
}

bool ParameterObjectVector::HasPropertyType(uint32_t id, const PropertyKey& name, mv::ValueType type) const {
    const ParameterObject* o = Find(id);
    return o && o->HasPropertyType(name, type);
}

bool ParameterObjectVector::HasPropertyTypeName(uint32_t id, const PropertyKey& name, const wxString& typeName) const {
    const ParameterObject* o = Find(id);
    return o && o->HasPropertyTypeName(name, typeName);
}

bool ParameterObjectVector::IsModified(uint32_t id) const {
    const ParameterObject* o = Find(id);
    return o && o->IsModified();
}

bool ParameterObjectVector::IsPropertyModified(uint32_t id, const PropertyKey& name) const {
    const ParameterObject* o = Find(id);
    return o && o->IsPropertyModified(name);
}

// --- changing -------------------------------------------------------------------------

bool ParameterObjectVector::SetProperty(uint32_t id, const PropertyKey& name, const mv::Value& value,
                                        PropertyMap::SetMode mode, ParameterObjectObserver* observer) {
    ParameterObject* o = Find(id);
    return o && o->SetProperty(name, value, mode, observer);
}

bool ParameterObjectVector::SetPropertyFrom(uint32_t id, const PropertyKey& name, const PropertyMap& source,
                                            const PropertyKey& sourceName, PropertyMap::SetMode mode,
                                            bool resultIfMissing, ParameterObjectObserver* observer) {
    // A missing object gives false even if resultIfMissing is true, since that flag is only handed
    // on to an object that exists.
    ParameterObject* o = Find(id);
    return o && o->SetPropertyFrom(name, source, sourceName, mode, resultIfMissing, observer);
}

bool ParameterObjectVector::SetPropertyFrom(uint32_t id, const PropertyKey& name, const PropertyMap& source) {
    ParameterObject* o = Find(id);
    return o && o->SetPropertyFrom(name, source);
}

bool ParameterObjectVector::SetProperties(uint32_t id, const PropertyMap& source, PropertyMap::SetMode mode,
                                          ParameterObjectObserver* observer) {
    ParameterObject* o = Find(id);
    return o && o->SetProperties(source, mode, observer);
}

bool ParameterObjectVector::CopyProperty(uint32_t id, const PropertyKey& destinationName,
                                         const PropertyKey& sourceName, PropertyMap::SetMode mode) {
    ParameterObject* o = Find(id);
    return o && o->CopyProperty(destinationName, sourceName, mode);
}

bool ParameterObjectVector::CopyPropertyTo(PropertyMap& destination, const PropertyKey& destinationName, uint32_t id,
                                           const PropertyKey& sourceName) const {
    const ParameterObject* o = Find(id);
    // The destination is left untouched here, so true does not prove that anything was copied.
    if (!o)
        return true;
    return destination.SetFrom(destinationName, o->GetProperties(), sourceName, PropertyMap::SetOrAdd);
}

bool ParameterObjectVector::CopyPropertyTo(PropertyMap& destination, const PropertyKey& name, uint32_t id) const {
    return CopyPropertyTo(destination, name, id, name);
}

bool ParameterObjectVector::RemoveProperty(uint32_t id, const PropertyKey& name) {
    ParameterObject* o = Find(id);
    return o && o->RemoveProperty(name);
}

bool ParameterObjectVector::RenameProperty(uint32_t id, const PropertyKey& oldName, const PropertyKey& newName) {
    ParameterObject* o = Find(id);
    return o && o->RenameProperty(oldName, newName);
}

int32_t ParameterObjectVector::RenamePropertyAll(const PropertyKey& oldName, const PropertyKey& newName,
                                                 const ParameterObjectFilter* filter) {
    int32_t n = 0;
    for (auto& o : objects_)
        if (o && ParameterObjectFilter::Accepts(filter, *o) && o->RenameProperty(oldName, newName))
            ++n;
    return n;
}

// --- states ----------------------------------------------------------------------------

int32_t ParameterObjectVector::MarkModified(uint32_t id) {
    ParameterObject* o = Find(id);
    return o ? o->MarkModified() : 0;
}

int32_t ParameterObjectVector::MarkClean(uint32_t id) {
    ParameterObject* o = Find(id);
    return o ? o->MarkClean() : 0;
}

// A list names the few a reply or an edit touched: they are looked up
// by id, not searched for among all.
void ParameterObjectVector::MarkModified(const IdList* ids) {
    // A null list marks all objects, an empty list none. Ids without an object are passed over.
    if (ids) {
        for (uint32_t id : *ids)
            MarkModified(id);
        return;
    }
    for (auto& o : objects_)
        if (o)
            o->MarkModified();
}

void ParameterObjectVector::MarkClean(const IdList* ids) {
    // Null and empty lists differ here as they do in MarkModified.
    if (ids) {
        for (uint32_t id : *ids)
            MarkClean(id);
        return;
    }
    for (auto& o : objects_)
        if (o)
            o->MarkClean();
}

void ParameterObjectVector::MarkPropertyModified(uint32_t id, const PropertyKey& name) {
    // A missing object is ignored, and the caller gets no sign of it.
    if (ParameterObject* o = Find(id))
        o->MarkPropertyModified(name);
}

void ParameterObjectVector::MarkPropertyClean(uint32_t id, const PropertyKey& name) {
    if (ParameterObject* o = Find(id))
        o->MarkPropertyClean(name);
}

bool ParameterObjectVector::IdListContains(const IdList* ids, uint32_t id) {
    return !ids || std::find(ids->begin(), ids->end(), id) != ids->end();
}

bool ParameterObjectVector::AddIdOnce(IdList& ids, uint32_t id) {
    // False means that the id was already listed and the list is unchanged.
    if (std::find(ids.begin(), ids.end(), id) != ids.end())
        return false;
    ids.push_back(id);
    return true;
}

}  // namespace mvx
