#pragma once

// All parameter objects of one document: owned, kept in creation order and
// found by id, with every property operation offered by (id, name) so that
// callers never hold object pointers.

#include "core/parameterobject.h"

#include <cstdint>
#include <memory>
#include <unordered_map>
#include <vector>

namespace mvx {

class ParameterObjectVector {
public:
    ParameterObjectVector() = default;
    ParameterObjectVector(const ParameterObjectVector&) = delete;
    ParameterObjectVector& operator=(const ParameterObjectVector&) = delete;
    virtual ~ParameterObjectVector();

    // False when the id exists (the observer is not called then).
    virtual bool Create(uint32_t id, ParameterObjectObserver* observer = nullptr);
    // Clears this vector, then moves the listed objects (none: all) of the
    // source here, keeping their order; the rest stays in the source.
    virtual void TakeObjects(ParameterObjectVector& source, const IdList* ids);

    bool CreateWithProperty(uint32_t id, const PropertyKey& name, const mv::Value& value,
                            PropertyMap::SetMode mode = PropertyMap::SetOrAdd,
                            ParameterObjectObserver* observer = nullptr);
    bool CreateWithProperties(uint32_t id, const PropertyMap& source, PropertyMap::SetMode mode = PropertyMap::SetOrAdd,
                              ParameterObjectObserver* observer = nullptr);
    // Takes the object when it is accepted; on false the caller keeps it.
    bool Add(std::unique_ptr<ParameterObject>&& object);

    ParameterObject* Find(uint32_t id);
    const ParameterObject* Find(uint32_t id) const;
    bool Contains(uint32_t id) const { return Find(id) != nullptr; }
    size_t GetCount() const noexcept { return objects_.size(); }
    ParameterObject* GetAt(size_t index) const noexcept {
        return index < objects_.size() ? objects_[index].get() : nullptr;
    }
    uint32_t GetIdAt(size_t index) const noexcept;
    // The shared empty list when the id is missing: read it, never change it.
    const PropertyMap& GetProperties(uint32_t id) const;
    void Clear();
    void Remove(uint32_t id);
    void Compact();
    void CollectIds(IdList& ids, const ParameterObjectFilter* filter = nullptr) const;

    // Reading; a missing object or property gives the default.
    mv::Value GetValue(uint32_t id, const PropertyKey& name, const mv::Value& def) const;
    bool GetBool(uint32_t id, const PropertyKey& name, bool def = false) const;
    int32_t GetLong(uint32_t id, const PropertyKey& name, int32_t def = 0) const;
    uint32_t GetULong(uint32_t id, const PropertyKey& name, uint32_t def = 0) const;
    double GetDouble(uint32_t id, const PropertyKey& name, double def = 0.0) const;
    float GetFloat(uint32_t id, const PropertyKey& name, float def = 0.0f) const;
    wxString GetString(uint32_t id, const PropertyKey& name, const wxString& def = wxString()) const;
    uint32_t GetUInt(uint32_t id, const PropertyKey& name) const { return GetULong(id, name, 0); }
    uint8_t GetUChar(uint32_t id, const PropertyKey& name) const { return static_cast<uint8_t>(GetUInt(id, name)); }
    bool HasProperty(uint32_t id, const PropertyKey& name) const;
    bool HasPropertyType(uint32_t id, const PropertyKey& name, mv::ValueType type) const;
    bool HasPropertyTypeName(uint32_t id, const PropertyKey& name, const wxString& typeName) const;
    bool IsModified(uint32_t id) const;
    bool IsPropertyModified(uint32_t id, const PropertyKey& name) const;

    // Changing; false when the object is missing unless said otherwise.
    bool SetProperty(uint32_t id, const PropertyKey& name, const mv::Value& value,
                     PropertyMap::SetMode mode = PropertyMap::SetOrAdd, ParameterObjectObserver* observer = nullptr);
    bool SetPropertyFrom(uint32_t id, const PropertyKey& name, const PropertyMap& source,
                         const PropertyKey& sourceName, PropertyMap::SetMode mode, bool resultIfMissing,
                         ParameterObjectObserver* observer);
    bool SetPropertyFrom(uint32_t id, const PropertyKey& name, const PropertyMap& source);
    bool SetProperties(uint32_t id, const PropertyMap& source, PropertyMap::SetMode mode = PropertyMap::SetOrAdd,
                       ParameterObjectObserver* observer = nullptr);
    bool CopyProperty(uint32_t id, const PropertyKey& destinationName, const PropertyKey& sourceName,
                      PropertyMap::SetMode mode = PropertyMap::SetOrAdd);
    // True when the object is missing or lacks the source property.
    bool CopyPropertyTo(PropertyMap& destination, const PropertyKey& destinationName, uint32_t id,
                        const PropertyKey& sourceName) const;
    bool CopyPropertyTo(PropertyMap& destination, const PropertyKey& name, uint32_t id) const;
    bool RemoveProperty(uint32_t id, const PropertyKey& name);
    bool RenameProperty(uint32_t id, const PropertyKey& oldName, const PropertyKey& newName);
    // The number of objects in which the rename succeeded.
    int32_t RenamePropertyAll(const PropertyKey& oldName, const PropertyKey& newName,
                              const ParameterObjectFilter* filter = nullptr);

    // States; no observer hears about them.
    int32_t MarkModified(uint32_t id);
    int32_t MarkClean(uint32_t id);
    void MarkModified(const IdList* ids);
    void MarkClean(const IdList* ids);
    void MarkPropertyModified(uint32_t id, const PropertyKey& name);
    void MarkPropertyClean(uint32_t id, const PropertyKey& name);

    // A missing list holds every id.
    static bool IdListContains(const IdList* ids, uint32_t id);
    static bool AddIdOnce(IdList& ids, uint32_t id);

protected:
    // For derived vectors that move objects themselves: take an object out
    // of its slot (leaving it null until Compact) or append one.
    std::unique_ptr<ParameterObject> ReleaseAt(size_t index);
    void Append(std::unique_ptr<ParameterObject> object);
    void InvalidateCache() const;

private:
    std::vector<std::unique_ptr<ParameterObject>> objects_;
    // Ids beside the objects, so that the linear search walks one dense
    // array instead of following every object pointer.
    std::vector<uint32_t> ids_;
    mutable bool cacheValid_ = false;
    mutable uint32_t cachedId_ = 0xFFFFFFFFu;
    mutable ParameterObject* cachedObject_ = nullptr;
    // Id to slot of the live objects, built on the first lookup in a large
    // vector: reading a file of thousands of objects looks every one up.
    static constexpr size_t kIndexedCount = 64;
    mutable std::unordered_map<uint32_t, size_t> index_;
    mutable bool indexValid_ = false;
};

}  // namespace mvx
