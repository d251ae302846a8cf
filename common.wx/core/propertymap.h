/*
 * Holds values under names, in the order they were added, and tracks for each whether it is new,
 * modified, clean or locked. Callers pass names in any string form; these become a PropertyKey for
 * the length of the call, whose hash and text are matched against the entries. Plain setters wrap
 * their argument in an mv::Value and pass it to Set, where a SetMode decides what an existing or
 * missing name means. Readers find the entry and let its value answer, or return the default.
 * Changes made through an Entry directly skip the checks the list makes on names.
 */
#pragma once

// The named property list: an ordered list of (name, value) entries with a
// change state per entry. Parameter objects keep everything they know in
// one; controls receive their settings as one. The name "*" addresses every
// entry in the operations that say so; "*", "?" and "" are never set.

#include "core/stringtools.h"
#include "core/value.h"

#include <wx/arrstr.h>
#include <wx/colour.h>
#include <wx/gdicmn.h>
#include <wx/string.h>

#include <cstdint>
#include <memory>
#include <string>
#include <string_view>
#include <vector>

// A property name as the lookups take it: a view of the caller's text, so
// that looking a name up never allocates. Short ASCII narrow literals are
// widened into a buffer inside the key.
class PropertyKey {
public:
    // Borrows the string's characters, so the key must not outlive the string. Passing a temporary
    // as an argument works, since it lives until the call is over.
    PropertyKey(const wxString& name) : view_(name.wc_str(), name.length()) { Hash(); }
    PropertyKey(const std::wstring& name) : view_(name) { Hash(); }
    PropertyKey(std::wstring_view name) : view_(name) { Hash(); }
    // A null pointer becomes the empty key, which the setters refuse.
    PropertyKey(const wchar_t* name) : view_(name ? std::wstring_view(name) : std::wstring_view()) { Hash(); }
    PropertyKey(const wxCStrData& name) : PropertyKey(static_cast<const wchar_t*>(name)) {}
    PropertyKey(const char* name);
    // Not copyable, because view_ may refer to buf_ or owned_ of the same object; a copied view
    // would still point into the original.
    PropertyKey(const PropertyKey&) = delete;
    PropertyKey& operator=(const PropertyKey&) = delete;

    // Not necessarily null-terminated, so use it together with its size.
    std::wstring_view View() const noexcept { return view_; }
    uint32_t GetHash() const noexcept { return hash_; }
    bool IsEmpty() const noexcept { return view_.empty(); }
    // Tells the one-character names such as "*" from names that merely begin with that character.
    bool Is(wchar_t c) const noexcept { return view_.size() == 1 && view_[0] == c; }
    wxString ToString() const { return wxString(view_.data(), view_.size()); }

private:
    // Must run after view_ has its final value. Lookups depend on this agreeing with the hash an
    // entry computes from the same name.
    void Hash() noexcept { hash_ = mv::HashString(view_); }

    std::wstring_view view_;
    uint32_t hash_ = 0;
    // Holds the converted text of a char name that does not fit buf_ or is not ASCII; otherwise
    // unused.
    wxString owned_;
    // Left uninitialized; only the first view_.size() characters are set, and only when the view
    // refers to it.
    wchar_t buf_[48];
};

// Add, Set and Rename keep names unique by looking for the name first. Entry::SetName makes no
// such check, and a duplicate made that way would be hidden behind the first match.
class PropertyMap {
public:
    // The numbers begin at 1 because GetState returns 0 for a missing name. A change of value
    // leads to Modified from any state but Locked, which refuses it.
    enum State : int32_t { New = 1, Modified = 2, Clean = 3, Locked = 4 };

    // How a set operation meets an existing entry; any other number acts
    // as SetOrAdd.
    enum SetMode : int32_t {
        // Converts the new value to the type of the existing entry and fails if that is
        // impossible; a missing name is added with the value's own type.
        ConvertOrAdd = 0,
        // Converts likewise, but a missing name is a failure.
        ConvertExisting = 1,
        // Converts likewise, but a missing name is skipped and reported as success.
        ConvertIfPresent = 2,
        // Stores the value with its own type, which an existing entry of another type accepts only
        // if its type may change.
        SetOrAdd = 3,
        // Fails if the name exists.
        AddOnly = 4,
        // Leaves an existing entry as it is and still reports success.
        AddIfMissing = 5,
        // Like SetOrAdd for an existing entry; a missing name is a failure.
        SetExisting = 6,
        // Like SetOrAdd for an existing entry; a missing name is skipped and reported as success.
        SetIfPresent = 7,
        // Works as a toggle: an existing entry is removed, a missing one is added.
        RemoveOrAdd = 8,
    };

    // One named value with its state. The methods here guard the value, but the reference from the
    // non-const GetValue does not pass through them.
    class Entry {
    public:
        // Makes an entry without a value whose type may still change.
        explicit Entry(const wxString& name);
        Entry(const wxString& name, const mv::Value& value);
        Entry(const wxString& name, const wxString& typeName, const wxString& valueText);
        // The name made once from the key, the value taken over.
        Entry(const PropertyKey& key, mv::Value&& value);
        Entry(const Entry&) = default;
        Entry& operator=(const Entry&) = default;
        // Moved, not copied, when the list grows.
        Entry(Entry&&) noexcept = default;
        Entry& operator=(Entry&&) noexcept = default;

        const wxString& GetName() const noexcept { return name_ ? *name_ : EmptyName(); }
        uint32_t GetHash() const noexcept { return hash_; }
        const mv::Value& GetValue() const noexcept { return value_; }
        mv::Value& GetValue() noexcept { return value_; }

        // True means the entry now holds the value, even if it already did; pass changed to learn
        // whether anything was altered.
        bool SetValue(const mv::Value& value, bool* changed = nullptr);
        bool SetValueFromText(const wxString& typeName, const wxString& valueText);
        bool ClearValue();
        bool ConvertTo(mv::ValueType type);
        bool ConvertTo(const wxString& typeName);
        bool MarkModified();
        bool MarkClean();
        bool ChangeState(State expected, State state);
        State SetState(State state);
        void SetName(const wxString& name);

        bool GetBool(bool def = false) const { return value_.GetBool(def); }
        double GetDouble(double def = 0.0) const { return value_.GetDouble(def); }
        float GetFloat(float def = 0.0f) const { return value_.GetFloat(def); }
        int32_t GetLong(int32_t def = 0) const { return value_.GetLong(def); }
        uint32_t GetULong(uint32_t def = 0) const { return value_.GetULong(def); }
        wxString GetValueAsString(const wxString& def = wxString()) const { return value_.ToString(def); }
        // Strict: the value must be a bool, so a number 1 is not true here, whereas GetBool leaves
        // the reading to the value.
        bool IsTrue() const { return value_.GetType() == mv::TypeBool && value_.GetBool(false); }
        double GetTypedDouble(double def = 0.0) const;
        int32_t GetTypedLong(int32_t def = 0) const;
        uint32_t GetTypedULong(uint32_t def = 0) const;
        wxString GetString(const wxString& def = wxString()) const;
        mv::ValueType GetType() const noexcept { return value_.GetType(); }
        wxString GetTypeName() const { return mv::Value::GetTypeName(value_.GetType()); }
        bool HasType(mv::ValueType type) const noexcept { return value_.GetType() == type; }
        bool HasTypeName(const wxString& typeName) const;
        State GetState() const noexcept { return state_; }
        bool IsModified() const noexcept { return state_ == Modified; }
        bool IsTypeChangeAllowed() const noexcept { return typeMayChange_; }
        void SetTypeChangeAllowed(bool allowed) noexcept { typeMayChange_ = allowed; }

        // The hash rules out most other names cheaply; NameIs then settles equal hashes.
        bool Matches(const PropertyKey& key) const noexcept {
            return hash_ == key.GetHash() && NameIs(key);
        }
        bool NameIs(const PropertyKey& key) const noexcept;

    private:
        static const wxString& EmptyName() noexcept;

        // Shared with the other entries of the same name (see the name
        // store in propertymap.cpp); never changed in place.
        std::shared_ptr<const wxString> name_;
        mv::Value value_;
        // Hash of name_, kept beside it so that a search need not touch the text of each entry.
        uint32_t hash_ = 0;
        State state_ = New;
        // Off by default, so an entry made with a value keeps that value's type until
        // SetTypeChangeAllowed says otherwise.
        bool typeMayChange_ = false;
    };

    PropertyMap() = default;
    // Declaring the copy operations leaves the class without move operations, so moving a list
    // copies its entries; their name texts stay shared.
    PropertyMap(const PropertyMap& other) = default;
    PropertyMap& operator=(const PropertyMap& other);

    // The process-wide empty list that stands for the list of a missing
    // object. Read it, never change it.
    static const PropertyMap& Empty();

    void Clear() { entries_.clear(); }
    void Reserve(size_t count) { entries_.reserve(count); }
    size_t GetCount() const noexcept { return entries_.size(); }
    const Entry* Find(const PropertyKey& name) const noexcept;
    Entry* Find(const PropertyKey& name) noexcept;
    // Null for an index past the end, so a loop may run until it gets null.
    const Entry* GetEntry(size_t index) const noexcept { return index < entries_.size() ? &entries_[index] : nullptr; }
    Entry* GetEntry(size_t index) noexcept { return index < entries_.size() ? &entries_[index] : nullptr; }
    bool Has(const PropertyKey& name) const noexcept { return Find(name) != nullptr; }
    size_t GetNames(wxArrayString& names) const;
    wxString Dump(const wxString& separator) const;

    // Adding, removing, renaming.
    bool Add(const PropertyKey& name, const mv::Value& value);
    bool Add(const PropertyKey& name, const wxString& typeName, const wxString& valueText);
    // The typed forms fix the type of the new entry: Add("n", 1) stores a Value made from an
    // int32_t, Add("n", 1.0) one made from a double.
    bool Add(const PropertyKey& name, bool b) { return Add(name, mv::Value(b)); }
    bool Add(const PropertyKey& name, int32_t n) { return Add(name, mv::Value(n)); }
    bool Add(const PropertyKey& name, double d) { return Add(name, mv::Value(d)); }
    bool Add(const PropertyKey& name, const wxString& s) { return Add(name, mv::Value(s)); }
    bool Add(const PropertyKey& name, const wchar_t* s) { return Add(name, mv::Value(s)); }
    // Needed beside the wxString form: C++ prefers converting a pointer to bool over building a
    // wxString, so without the pointer overloads a literal would be stored as a bool.
    bool Add(const PropertyKey& name, const char* s) { return Add(name, mv::Value(s)); }
    bool Remove(const PropertyKey& name);
    bool Rename(const PropertyKey& oldName, const PropertyKey& newName);

    // Setting.
    bool Set(const PropertyKey& name, const mv::Value& value, SetMode mode = SetOrAdd, bool* changed = nullptr);
    // The same; a new entry takes the value over instead of copying it.
    bool Set(const PropertyKey& name, mv::Value&& value, SetMode mode = SetOrAdd, bool* changed = nullptr);
    // These short forms act as SetOrAdd, so the type of the argument matters: a plain integer for
    // an entry that holds a double is refused, with false, unless the entry's type may change.
    bool Set(const PropertyKey& name, bool b) { return Set(name, mv::Value(b), SetOrAdd); }
    bool Set(const PropertyKey& name, double d) { return Set(name, mv::Value(d), SetOrAdd); }
    bool Set(const PropertyKey& name, int32_t n) { return Set(name, mv::Value(n), SetOrAdd); }
    bool Set(const PropertyKey& name, uint32_t n) { return Set(name, mv::Value(n), SetOrAdd); }
    bool Set(const PropertyKey& name, const wxString& s) { return Set(name, mv::Value(s), SetOrAdd); }
    bool Set(const PropertyKey& name, const wchar_t* s) { return Set(name, mv::Value(s), SetOrAdd); }
    // As with Add, the pointer overloads keep a text literal from being taken for a bool.
    bool Set(const PropertyKey& name, const char* s) { return Set(name, mv::Value(s), SetOrAdd); }
    // True only if every entry of the source was accepted under the mode.
    bool SetAll(const PropertyMap& source, SetMode mode);
    bool SetFrom(const PropertyKey& name, const PropertyMap& source, const PropertyKey& sourceName, SetMode mode);
    bool SetFrom(const PropertyKey& name, const PropertyMap& source, SetMode mode);
    bool CopyProperty(const PropertyKey& destinationName, const PropertyKey& sourceName, SetMode mode);

    // Reading; a missing name gives the default.
    const mv::Value& GetValue(const PropertyKey& name) const noexcept;
    mv::Value& GetValue(const PropertyKey& name) noexcept;
    mv::Value GetValue(const PropertyKey& name, const mv::Value& def) const;
    bool GetBool(const PropertyKey& name, bool def = false) const;
    double GetDouble(const PropertyKey& name, double def = 0.0) const;
    float GetFloat(const PropertyKey& name, float def = 0.0f) const;
    int32_t GetLong(const PropertyKey& name, int32_t def = 0) const;
    uint32_t GetULong(const PropertyKey& name, uint32_t def = 0) const;
    wxString GetValueAsString(const PropertyKey& name, const wxString& def = wxString()) const;
    wxString GetString(const PropertyKey& name, const wxString& def = wxString()) const;
    // The Typed readers demand the exact stored type and give the default for any other.
    double GetTypedDouble(const PropertyKey& name, double def = 0.0) const;
    int32_t GetTypedLong(const PropertyKey& name, int32_t def = 0) const;
    uint32_t GetTypedULong(const PropertyKey& name, uint32_t def = 0) const;
    bool IsTrue(const PropertyKey& name) const;
    mv::ValueType GetType(const PropertyKey& name) const noexcept;
    wxString GetTypeName(const PropertyKey& name) const;
    bool HasType(const PropertyKey& name, mv::ValueType type) const noexcept;
    bool HasTypeName(const PropertyKey& name, const wxString& typeName) const;
    bool PropertiesEqual(const PropertyKey& nameA, const PropertyKey& nameB, double epsRel, double epsAbs) const;

    // States and types.
    int32_t GetState(const PropertyKey& name) const noexcept;  // 0 when absent
    bool IsModified() const noexcept;
    // A missing name has state 0, which equals none of the states, so these three tests are false
    // for it.
    bool IsModified(const PropertyKey& name) const noexcept { return GetState(name) == Modified; }
    bool IsNew(const PropertyKey& name) const noexcept { return GetState(name) == New; }
    bool IsLocked(const PropertyKey& name) const noexcept { return GetState(name) == Locked; }
    void MarkModified(const PropertyKey& name);
    void MarkClean(const PropertyKey& name);
    int32_t MarkAllModified();
    int32_t MarkAllClean();
    // Returns the former state for a single name, but the number of entries for "*".
    int32_t SetState(const PropertyKey& name, State state);
    int32_t SetAllStates(State state);
    bool ChangeState(const PropertyKey& name, State expected, State state);
    int32_t ChangeAllStates(State expected, State state);
    bool ConvertTo(const PropertyKey& name, mv::ValueType type);
    bool ConvertTo(const PropertyKey& name, const wxString& typeName);
    int32_t SetTypeChangeAllowed(const PropertyKey& name, bool allowed);
    bool IsTypeChangeAllowed(const PropertyKey& name) const noexcept;

    // Geometry and colours, kept as integer properties by the controls.
    wxPoint GetPoint(const wxPoint& def, const PropertyKey& xName = "x", const PropertyKey& yName = "y") const;
    wxSize GetSize(const wxSize& def, const PropertyKey& widthName = "width",
                   const PropertyKey& heightName = "height") const;
    wxPoint GetScaledPoint(const wxPoint& def) const;
    wxSize GetScaledSize(const wxSize& def) const;
    // Red in the low byte (red | green << 8 | blue << 16), alpha 255.
    wxColour GetColour(const PropertyKey& name, const wxColour& def) const;
    // 0xAARRGGBB, default transparent black.
    wxColour GetColour(const PropertyKey& name) const;

private:
    // In order of addition. Growing or erasing moves entries, so pointers from Find and GetEntry
    // are short-lived.
    std::vector<Entry> entries_;
};
