/*
 * Implements lookup keys, entries and the list that holds them. A key carries its text and hash,
 * Find scans the entries in order comparing hashes before texts, and the named readers and setters
 * go through that scan. Writes by name end in Set, which picks an action from the mode and whether
 * the name exists, and leaves the lock, type and state rules to Entry::SetValue. Entry names come
 * from a store kept per thread, so entries share one text instead of holding copies. Entries live
 * in a vector, so pointers and references to them do not survive an addition or a removal.
 */
#include "core/propertymap.h"

#include "core/colour.h"
#include "core/tolerance.h"

#include <algorithm>
#include <cmath>
#include <climits>
#include <cstring>
#include <cwchar>
#include <string_view>
#include <unordered_map>

namespace mv {

}  // namespace mv

// A name of up to 47 ASCII characters is widened into buf_; a longer one, or one with a byte from
// 0x80 up, is converted by wxString into owned_. Either way the view refers to memory inside the
// key. A null name gives the empty key.
PropertyKey::PropertyKey(const char* name) {
    size_t n = name ? std::strlen(name) : 0;
    bool ascii = n < sizeof buf_ / sizeof buf_[0];
    for (size_t i = 0; ascii && i < n; ++i)
        ascii = static_cast<unsigned char>(name[i]) < 0x80;
    if (ascii) {
        for (size_t i = 0; i < n; ++i)
            buf_[i] = static_cast<wchar_t>(name[i]);
        view_ = std::wstring_view(buf_, n);
    } else {
        owned_ = wxString(name);
        view_ = std::wstring_view(owned_.wc_str(), owned_.length());
    }
    // Comes last, since it hashes view_, which both branches have just set.
    Hash();
}

namespace {

// Cuts toward zero and clamps, because casting a double outside the int32 range is undefined in
// C++. So 2.9 gives 2, -2.9 gives -2, 3e9 gives INT32_MAX and NaN gives 0.
int32_t TruncToInt(double d) {
    if (std::isnan(d))
        return 0;
    if (d <= static_cast<double>(INT32_MIN))
        return INT32_MIN;
    if (d >= static_cast<double>(INT32_MAX))
        return INT32_MAX;
    return static_cast<int32_t>(d);
}

}  // namespace

// --- entry --------------------------------------------------------------------

namespace {

// Property names repeat across thousands of objects (every parameter has
// its "value", "label", "unit" ...): each thread keeps the names it has
// made, so that a new entry shares the text of its name instead of
// allocating a copy. The texts never change, so entries of other threads
// may share them too. The store is bounded; further names get a text of
// their own.
std::shared_ptr<const wxString> MakeName(std::wstring_view text, uint32_t hash) {
    constexpr size_t kMaxNames = 4096;
    thread_local std::unordered_multimap<uint32_t, std::shared_ptr<const wxString>> names;
    // Different names may have the same hash, hence the multimap: the hash finds the candidates
    // and the text comparison decides.
    const auto [first, last] = names.equal_range(hash);
    for (auto it = first; it != last; ++it) {
        const wxString& known = *it->second;
        if (known.length() == text.size() && std::wmemcmp(known.wc_str(), text.data(), text.size()) == 0)
            return it->second;
    }
    auto name = std::make_shared<const wxString>(text.data(), text.size());
    // A full store still serves the names it knows; a new name is returned without being
    // remembered.
    if (names.size() < kMaxNames)
        names.emplace(hash, name);
    return name;
}

// The view borrows the text, so the string must outlive it.
std::wstring_view ViewOf(const wxString& text) { return std::wstring_view(text.wc_str(), text.length()); }

}  // namespace

// Stands in when an entry has no name text, as after it was moved from.
const wxString& PropertyMap::Entry::EmptyName() noexcept {
    static const wxString empty;
    return empty;
}

// An entry without a value yet, so it starts out open to a value of another type; the other
// constructors leave that permission off.
PropertyMap::Entry::Entry(const wxString& name)
    : hash_(mv::HashString(name.wc_str())), typeMayChange_(true) {
    // Assigned in the body because name_ is declared before hash_ and would be initialized before
    // the hash exists.
    name_ = MakeName(ViewOf(name), hash_);
}

PropertyMap::Entry::Entry(const wxString& name, const mv::Value& value)
    : value_(value), hash_(mv::HashString(name.wc_str())) {
    name_ = MakeName(ViewOf(name), hash_);
}

PropertyMap::Entry::Entry(const wxString& name, const wxString& typeName, const wxString& valueText)
    : value_(typeName, valueText), hash_(mv::HashString(name.wc_str())) {
    name_ = MakeName(ViewOf(name), hash_);
}

// The hash is taken from the key here, so the name can be made in the initializer list without
// waiting for hash_.
PropertyMap::Entry::Entry(const PropertyKey& key, mv::Value&& value)
    : name_(MakeName(key.View(), key.GetHash())), value_(std::move(value)), hash_(key.GetHash()) {}

// Compares length and characters exactly, so case matters.
bool PropertyMap::Entry::NameIs(const PropertyKey& key) const noexcept {
    std::wstring_view k = key.View();
    const wxString& name = GetName();
    return name.length() == k.size() && std::wmemcmp(name.wc_str(), k.data(), k.size()) == 0;
}

// Locked refuses even an equal value. An equal value of the same type succeeds without touching
// the state; a value of another type needs typeMayChange_. For a clean entry holding long 5,
// setting long 5 leaves it clean, and setting long 6 makes it Modified.
bool PropertyMap::Entry::SetValue(const mv::Value& value, bool* changed) {
    if (state_ == Locked)
        return false;
    if (value.GetType() == value_.GetType()) {
        if (value == value_)
            return true;
    } else if (!typeMayChange_) {
        return false;
    }
    value_ = value;
    state_ = Modified;
    // Set to true on a real change and otherwise left alone, so the caller has to start it at
    // false.
    if (changed)
        *changed = true;
    return true;
}

bool PropertyMap::Entry::SetValueFromText(const wxString& typeName, const wxString& valueText) {
    return SetValue(mv::Value(typeName, valueText));
}

// Bound by the same permission as a change of type; the state stays as it was.
bool PropertyMap::Entry::ClearValue() {
    if (!typeMayChange_)
        return false;
    value_.SetNull();
    return true;
}

// Asking for the type the entry already has succeeds even if type changes are not allowed. A
// conversion does not mark the entry as modified.
bool PropertyMap::Entry::ConvertTo(mv::ValueType type) {
    if (value_.GetType() == type)
        return true;
    if (!typeMayChange_)
        return false;
    return value_.ChangeType(type) == mv::ValueOk;
}

bool PropertyMap::Entry::ConvertTo(const wxString& typeName) { return ConvertTo(mv::Value::ParseTypeName(typeName)); }

// True just for a real transition, which lets the list count them: an entry that is already
// Modified, or Locked, is left alone and gives false.
bool PropertyMap::Entry::MarkModified() {
    if (state_ == New || state_ == Clean) {
        state_ = Modified;
        return true;
    }
    return false;
}

// The counterpart of MarkModified; Locked entries are left alone here too.
bool PropertyMap::Entry::MarkClean() {
    if (state_ == New || state_ == Modified) {
        state_ = Clean;
        return true;
    }
    return false;
}

// Moves on only from the expected state, so it can also release a Locked entry when Locked is what
// the caller expects.
bool PropertyMap::Entry::ChangeState(State expected, State state) {
    if (state_ != expected)
        return false;
    state_ = state;
    return true;
}

// Unconditional, locked or not; the former state is returned so that a caller can restore it.
PropertyMap::State PropertyMap::Entry::SetState(State state) {
    State old = state_;
    state_ = state;
    return old;
}

// Points the entry at another shared text instead of editing the present one, which other entries
// may be using. Hash and name have to change together, or Matches would miss the entry.
void PropertyMap::Entry::SetName(const wxString& name) {
    hash_ = mv::HashString(name.wc_str());
    name_ = MakeName(ViewOf(name), hash_);
}

// Does not convert: an entry of type long gives def here, whatever its number.
double PropertyMap::Entry::GetTypedDouble(double def) const {
    return value_.GetType() == mv::TypeDouble ? value_.GetDouble(def) : def;
}

int32_t PropertyMap::Entry::GetTypedLong(int32_t def) const {
    return value_.GetType() == mv::TypeLong ? value_.GetLong(def) : def;
}

uint32_t PropertyMap::Entry::GetTypedULong(uint32_t def) const {
    return value_.GetType() == mv::TypeULong ? value_.GetULong(def) : def;
}

wxString PropertyMap::Entry::GetString(const wxString& def) const {
    if (value_.GetType() != mv::TypeString)
        return def;
    const wchar_t* t = value_.GetText();
    // A string entry without text gives an empty string, not def, which is kept for entries of
    // other types.
    return t ? wxString(t) : wxString();
}

bool PropertyMap::Entry::HasTypeName(const wxString& typeName) const {
    return typeName == mv::Value::TypeNameOf(value_.GetType());
}

// --- list ------------------------------------------------------------------------

PropertyMap& PropertyMap::operator=(const PropertyMap& other) {
    // Assigning a list to itself would otherwise clear the entries before copying them.
    if (this != &other) {
        Clear();
        entries_ = other.entries_;
    }
    return *this;
}

const PropertyMap& PropertyMap::Empty() {
    static const PropertyMap empty;
    return empty;
}

// A linear scan that returns the first match. The result points into the vector, so it must not be
// used after entries have been added or removed.
const PropertyMap::Entry* PropertyMap::Find(const PropertyKey& name) const noexcept {
    for (const Entry& e : entries_)
        if (e.Matches(name))
            return &e;
    return nullptr;
}

PropertyMap::Entry* PropertyMap::Find(const PropertyKey& name) noexcept {
    // The cast is sound because this overload runs on a list that is not const.
    return const_cast<Entry*>(static_cast<const PropertyMap*>(this)->Find(name));
}

// Adds to the array without emptying it first; the result counts this list's entries, not the
// array's.
size_t PropertyMap::GetNames(wxArrayString& names) const {
    for (const Entry& e : entries_)
        names.Add(e.GetName());
    return entries_.size();
}

// One line per entry. With the separator ";" a line reads 'name';'type';'value', and quotes inside
// a value are not escaped.
wxString PropertyMap::Dump(const wxString& separator) const {
    wxString out;
    for (const Entry& e : entries_) {
        out << "'" << e.GetName() << "'" << separator << "'" << e.GetTypeName() << "'" << separator << "'"
            << e.GetValueAsString(wxString()) << "'\n";
    }
    return out;
}

bool PropertyMap::Add(const PropertyKey& name, const mv::Value& value) {
    if (Find(name))
        return false;
    entries_.emplace_back(name.ToString(), value);
    return true;
}

bool PropertyMap::Add(const PropertyKey& name, const wxString& typeName, const wxString& valueText) {
    if (Find(name))
        return false;
    entries_.emplace_back(name.ToString(), typeName, valueText);
    return true;
}

bool PropertyMap::Remove(const PropertyKey& name) {
    auto it = std::find_if(entries_.begin(), entries_.end(), [&](const Entry& e) { return e.NameIs(name); });
    if (it == entries_.end())
        return false;
    // Later entries move up by one, so the order of the rest is kept while their indexes change.
    entries_.erase(it);
    return true;
}

bool PropertyMap::Rename(const PropertyKey& oldName, const PropertyKey& newName) {
    // Tested first, so renaming an entry to its own name also gives false.
    if (Find(newName))
        return false;
    Entry* e = Find(oldName);
    if (!e)
        return false;
    e->SetName(newName.ToString());
    return true;
}

bool PropertyMap::Set(const PropertyKey& name, mv::Value&& value, SetMode mode, bool* changed) {
    if (name.IsEmpty() || name.Is(L'*') || name.Is(L'?'))
        return false;
    // The value is taken over only where a new entry will be made. An existing name, or a mode
    // that does not add, goes to the copying overload, which holds the rules for those cases.
    if (Find(name) || mode == ConvertExisting || mode == SetExisting || mode == ConvertIfPresent ||
        mode == SetIfPresent)
        return Set(name, static_cast<const mv::Value&>(value), mode, changed);
    entries_.emplace_back(name, std::move(value));
    if (changed)
        *changed = true;
    return true;
}

bool PropertyMap::Set(const PropertyKey& name, const mv::Value& value, SetMode mode, bool* changed) {
    if (name.IsEmpty() || name.Is(L'*') || name.Is(L'?'))
        return false;
    Entry* e = Find(name);
    // For a missing name the modes fall into three groups: the Existing ones fail, the IfPresent
    // ones succeed without doing anything, and the others add an entry in state New.
    if (!e) {
        if (mode == ConvertExisting || mode == SetExisting)
            return false;
        if (mode == ConvertIfPresent || mode == SetIfPresent)
            return true;
        // The entry constructor takes a value over, so it is given a copy and the caller's value
        // stays intact.
        entries_.emplace_back(name, mv::Value(value));
        if (changed)
            *changed = true;
        return true;
    }
    switch (mode) {
    case AddOnly: return false;
    case AddIfMissing: return true;
    // Removes the entry without storing the new value. The pointer e is dead from here on.
    case RemoveOrAdd: Remove(name); return true;
    case ConvertOrAdd:
    case ConvertExisting:
    case ConvertIfPresent: {
        // The entry's type goes through its name, as the files store it.
        mv::ValueType type = mv::Value::ParseTypeName(mv::Value::TypeNameOf(e->GetType()));
        // Converts a copy, so a failed conversion leaves both the entry and the caller's value as
        // they were.
        mv::Value converted(value);
        if (converted.ChangeType(type) != mv::ValueOk)
            return false;
        return e->SetValue(converted, changed);
    }
    // Reached by SetOrAdd, SetExisting, SetIfPresent and unlisted numbers: the value keeps its own
    // type, so SetValue refuses it if the entry has another type and may not change.
    default: return e->SetValue(value, changed);
    }
}

bool PropertyMap::SetAll(const PropertyMap& source, SetMode mode) {
    bool all = true;
    // A copy, so that setting a list from itself walks a stable source.
    const PropertyMap* src = &source;
    PropertyMap copy;
    if (&source == this) {
        copy = source;
        src = &copy;
    }
    // Goes on after a refusal, so false means that at least one entry was not set, not that
    // nothing was. Values are carried over through Set; states and type permissions of the source
    // are not.
    for (const Entry& e : src->entries_)
        if (!Set(PropertyKey(e.GetName()), e.GetValue(), mode))
            all = false;
    return all;
}

bool PropertyMap::SetFrom(const PropertyKey& name, const PropertyMap& source, const PropertyKey& sourceName,
                          SetMode mode) {
    const Entry* e = source.Find(sourceName.IsEmpty() ? name : sourceName);
    // A property the source lacks counts as success and leaves the destination alone, unlike
    // CopyProperty, which reports it as false.
    if (!e)
        return true;
    // The source may be this very list, where Set can move or remove the entry; the copy keeps the
    // value usable.
    mv::Value copy(e->GetValue());
    return Set(name, copy, mode);
}

bool PropertyMap::SetFrom(const PropertyKey& name, const PropertyMap& source, SetMode mode) {
    return SetFrom(name, source, name, mode);
}

bool PropertyMap::CopyProperty(const PropertyKey& destinationName, const PropertyKey& sourceName, SetMode mode) {
    const Entry* e = Find(sourceName);
    if (!e)
        return false;
    // Copying onto itself succeeds at once. Passing it on would let RemoveOrAdd delete the
    // property.
    if (destinationName.View() == sourceName.View())
        return true;
    // The found entry lives in the vector that Set may grow, so its value is copied first.
    mv::Value copy(e->GetValue());
    return Set(destinationName, copy, mode);
}

// --- reading -------------------------------------------------------------------

const mv::Value& PropertyMap::GetValue(const PropertyKey& name) const noexcept {
    const Entry* e = Find(name);
    return e ? e->GetValue() : mv::Value::Invalid();
}

// Writing through this reference goes round SetValue: no lock or type check, and the state does
// not change. A missing name yields mv::Value::Invalid(), not a new entry.
mv::Value& PropertyMap::GetValue(const PropertyKey& name) noexcept {
    Entry* e = Find(name);
    return e ? e->GetValue() : mv::Value::Invalid();
}

mv::Value PropertyMap::GetValue(const PropertyKey& name, const mv::Value& def) const {
    const Entry* e = Find(name);
    return e ? e->GetValue() : def;
}

bool PropertyMap::GetBool(const PropertyKey& name, bool def) const {
    const Entry* e = Find(name);
    return e ? e->GetBool(def) : def;
}

double PropertyMap::GetDouble(const PropertyKey& name, double def) const {
    const Entry* e = Find(name);
    return e ? e->GetDouble(def) : def;
}

float PropertyMap::GetFloat(const PropertyKey& name, float def) const {
    const Entry* e = Find(name);
    return e ? e->GetFloat(def) : def;
}

int32_t PropertyMap::GetLong(const PropertyKey& name, int32_t def) const {
    const Entry* e = Find(name);
    return e ? e->GetLong(def) : def;
}

uint32_t PropertyMap::GetULong(const PropertyKey& name, uint32_t def) const {
    const Entry* e = Find(name);
    return e ? e->GetULong(def) : def;
}

wxString PropertyMap::GetValueAsString(const PropertyKey& name, const wxString& def) const {
    const Entry* e = Find(name);
    return e ? e->GetValueAsString(def) : def;
}

wxString PropertyMap::GetString(const PropertyKey& name, const wxString& def) const {
    const Entry* e = Find(name);
    return e ? e->GetString(def) : def;
}

double PropertyMap::GetTypedDouble(const PropertyKey& name, double def) const {
    const Entry* e = Find(name);
    return e ? e->GetTypedDouble(def) : def;
}

int32_t PropertyMap::GetTypedLong(const PropertyKey& name, int32_t def) const {
    const Entry* e = Find(name);
    return e ? e->GetTypedLong(def) : def;
}

uint32_t PropertyMap::GetTypedULong(const PropertyKey& name, uint32_t def) const {
    const Entry* e = Find(name);
    return e ? e->GetTypedULong(def) : def;
}

bool PropertyMap::IsTrue(const PropertyKey& name) const {
    const Entry* e = Find(name);
    return e && e->IsTrue();
}

// A missing name looks the same as an entry of type TypeNull; Has tells them apart.
mv::ValueType PropertyMap::GetType(const PropertyKey& name) const noexcept {
    const Entry* e = Find(name);
    return e ? e->GetType() : mv::TypeNull;
}

wxString PropertyMap::GetTypeName(const PropertyKey& name) const { return mv::Value::GetTypeName(GetType(name)); }

bool PropertyMap::HasType(const PropertyKey& name, mv::ValueType type) const noexcept {
    const Entry* e = Find(name);
    return e && e->GetType() == type;
}

bool PropertyMap::HasTypeName(const PropertyKey& name, const wxString& typeName) const {
    const Entry* e = Find(name);
    return e && e->HasTypeName(typeName);
}

// The same name twice is equal even if absent. Different types are unequal whatever their numbers,
// so a long 1 never equals a double 1.0. Doubles are compared within the tolerances, other types
// by the equality of the values, and a missing property takes part as a default Value.
bool PropertyMap::PropertiesEqual(const PropertyKey& nameA, const PropertyKey& nameB, double epsRel,
                                  double epsAbs) const {
    if (nameA.View() == nameB.View())
        return true;
    if (GetType(nameA) != GetType(nameB))
        return false;
    if (GetType(nameA) == mv::TypeDouble)
        return mv::IsNearlyEqual(GetDouble(nameA, 0.0), GetDouble(nameB, 0.0), epsRel, epsAbs);
    const Entry* a = Find(nameA);
    const Entry* b = Find(nameB);
    mv::Value va = a ? a->GetValue() : mv::Value();
    mv::Value vb = b ? b->GetValue() : mv::Value();
    return va == vb;
}

// --- states and types ----------------------------------------------------------

int32_t PropertyMap::GetState(const PropertyKey& name) const noexcept {
    const Entry* e = Find(name);
    return e ? e->GetState() : 0;
}

// Entries still in state New do not count as modified.
bool PropertyMap::IsModified() const noexcept {
    return std::any_of(entries_.begin(), entries_.end(), [](const Entry& e) { return e.IsModified(); });
}

void PropertyMap::MarkModified(const PropertyKey& name) {
    if (name.Is(L'*')) {
        MarkAllModified();
    } else if (Entry* e = Find(name)) {
        e->MarkModified();
    }
}

void PropertyMap::MarkClean(const PropertyKey& name) {
    if (name.Is(L'*')) {
        MarkAllClean();
    } else if (Entry* e = Find(name)) {
        e->MarkClean();
    }
}

int32_t PropertyMap::MarkAllModified() {
    int32_t n = 0;
    for (Entry& e : entries_)
        n += e.MarkModified() ? 1 : 0;
    return n;
}

int32_t PropertyMap::MarkAllClean() {
    int32_t n = 0;
    for (Entry& e : entries_)
        n += e.MarkClean() ? 1 : 0;
    return n;
}

// The result has two meanings: for "*" the number of entries, for a single name its former state,
// or 0 if absent. A result of 3 is thus three entries in one case and Clean in the other.
int32_t PropertyMap::SetState(const PropertyKey& name, State state) {
    if (name.Is(L'*'))
        return SetAllStates(state);
    Entry* e = Find(name);
    return e ? e->SetState(state) : 0;
}

// Overrides Locked as well, unlike MarkAllModified and MarkAllClean, which pass locked entries by.
int32_t PropertyMap::SetAllStates(State state) {
    for (Entry& e : entries_)
        e.SetState(state);
    return static_cast<int32_t>(entries_.size());
}

// Has no "*" form; ChangeAllStates does that for the whole list.
bool PropertyMap::ChangeState(const PropertyKey& name, State expected, State state) {
    Entry* e = Find(name);
    return e && e->ChangeState(expected, state);
}

int32_t PropertyMap::ChangeAllStates(State expected, State state) {
    int32_t n = 0;
    for (Entry& e : entries_)
        n += e.ChangeState(expected, state) ? 1 : 0;
    return n;
}

bool PropertyMap::ConvertTo(const PropertyKey& name, mv::ValueType type) {
    if (!name.Is(L'*')) {
        Entry* e = Find(name);
        // A missing name has nothing to convert and counts as success.
        return !e || e->ConvertTo(type);
    }
    // Entries converted before or after a failing one stay converted; nothing is rolled back.
    bool all = true;
    for (Entry& e : entries_)
        if (!e.ConvertTo(type))
            all = false;
    return all;
}

bool PropertyMap::ConvertTo(const PropertyKey& name, const wxString& typeName) {
    return ConvertTo(name, mv::Value::ParseTypeName(typeName));
}

// Returns how many entries were addressed, so 0 means that the name is missing, or for "*" that
// the list is empty.
int32_t PropertyMap::SetTypeChangeAllowed(const PropertyKey& name, bool allowed) {
    if (name.Is(L'*')) {
        for (Entry& e : entries_)
            e.SetTypeChangeAllowed(allowed);
        return static_cast<int32_t>(entries_.size());
    }
    Entry* e = Find(name);
    if (!e)
        return 0;
    e->SetTypeChangeAllowed(allowed);
    return 1;
}

bool PropertyMap::IsTypeChangeAllowed(const PropertyKey& name) const noexcept {
    const Entry* e = Find(name);
    return e && e->IsTypeChangeAllowed();
}

// --- geometry and colours --------------------------------------------------------

wxPoint PropertyMap::GetPoint(const wxPoint& def, const PropertyKey& xName, const PropertyKey& yName) const {
    return wxPoint(GetLong(xName, def.x), GetLong(yName, def.y));
}

wxSize PropertyMap::GetSize(const wxSize& def, const PropertyKey& widthName, const PropertyKey& heightName) const {
    return wxSize(GetLong(widthName, def.GetWidth()), GetLong(heightName, def.GetHeight()));
}

// The factor applies to the defaults too: def.x of 7 with factor 1.5 and no "x" gives 10.5, cut to
// 10. Without "scaling factor" the numbers stay as they are.
wxPoint PropertyMap::GetScaledPoint(const wxPoint& def) const {
    int32_t x = TruncToInt(GetLong("x", def.x) * GetDouble("scaling factor", 1.0));
    int32_t y = TruncToInt(GetLong("y", def.y) * GetDouble("scaling factor", 1.0));
    return wxPoint(x, y);
}

wxSize PropertyMap::GetScaledSize(const wxSize& def) const {
    int32_t h = TruncToInt(GetLong("height", def.GetHeight()) * GetDouble("scaling factor", 1.0));
    int32_t w = TruncToInt(GetLong("width", def.GetWidth()) * GetDouble("scaling factor", 1.0));
    return wxSize(w, h);
}

wxColour PropertyMap::GetColour(const PropertyKey& name, const wxColour& def) const {
    const Entry* e = Find(name);
    // Here def is returned whole, with its alpha; a colour read from the number below gets alpha
    // 255.
    if (!e || e->GetValue().IsNull())
        return def;
    // Packs def in the layout the property uses, so the fallback of GetULong can be unpacked by
    // the same line. Red 1, green 2, blue 3 give 1 + 512 + 196608 = 197121.
    uint32_t packed = uint32_t(def.Red()) + uint32_t(def.Green()) * 256u + uint32_t(def.Blue()) * 65536u;
    uint32_t c = e->GetULong(packed);
    return wxColour(c & 0xFF, (c >> 8) & 0xFF, (c >> 16) & 0xFF, 255);
}

wxColour PropertyMap::GetColour(const PropertyKey& name) const {
    // Reads the number in another byte order than the overload with a default: 0x00FF8040 has red
    // 0xFF here and red 0x40 there. A property must be read with the overload that fits how it was
    // written.
    return mvx::ColourFromARGB(GetULong(name, mvx::GetDefaultColourARGB()));
}
