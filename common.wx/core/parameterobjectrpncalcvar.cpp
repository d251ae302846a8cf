/*
 * Connects formula variables to object properties. Register parses a name once and hands out an
 * index; Get and Set use that index to reach the property through the object vector on each call.
 * No value or object pointer is kept, so an object may appear or vanish after its variable was
 * registered.
 */
#include "core/parameterobjectrpncalcvar.h"

#include "core/parameterobjectvector.h"
#include "core/value.h"

#include <cerrno>
#include <climits>
#include <cwchar>

namespace mvx {

// Returns the new entry's position, or -1 for a name it cannot use. Entries are only appended, so
// earlier indexes stay valid, and a name registered twice gets two indexes.
int32_t ParameterObjectRPNCalcVar::Register(const char* name) {
    if (!name)
        return -1;
    const wxString text = wxString::FromUTF8(name);
    // The first colon splits the name: "0x10:gain" gives id 16 and "gain", "010" gives id 8 and
    // "value", while "12:" gives an empty property name.
    const int colon = text.Find(':');
    const wxString idText = colon == wxNOT_FOUND ? text : text.Left(colon);
    const std::wstring wide = idText.ToStdWstring();
    wchar_t* end = nullptr;
    // wcstoull sets errno on overflow but does not clear it on success, so an old ERANGE would
    // reject a good id.
    errno = 0;
    const unsigned long long id = std::wcstoull(wide.c_str(), &end, 0);
    // The number must fill the whole id part and fit 32 bits: "12a", ":gain" and "4294967296" all
    // fail.
    if (wide.empty() || end == wide.c_str() || *end != 0 || errno == ERANGE || id > UINT32_MAX ||
        m_variables.size() >= INT32_MAX)
        return -1;
    Variable v;
    v.id = static_cast<uint32_t>(id);
    v.property = colon == wxNOT_FOUND ? wxString("value") : text.Mid(colon + 1);
    m_variables.push_back(v);
    return static_cast<int32_t>(m_variables.size() - 1);
}

// The pointer leads into m_variables and holds only until the next Register, which may reallocate.
const ParameterObjectRPNCalcVar::Variable* ParameterObjectRPNCalcVar::At(int32_t index) const {
    return index >= 0 && static_cast<size_t>(index) < m_variables.size() ? &m_variables[static_cast<size_t>(index)]
                                                                         : nullptr;
}

double ParameterObjectRPNCalcVar::Get(int32_t index) {
    const Variable* v = At(index);
    // A bad index, a null vector and a missing object all read as 0.0, just like a stored zero.
    if (!v || !m_objects)
        return 0.0;
    return m_objects->GetDouble(v->id, v->property, 0.0);
}

bool ParameterObjectRPNCalcVar::Set(int32_t index, double value) {
    const Variable* v = At(index);
    if (!v || !m_objects)
        return false;
    // The null observer means that no one is notified of values written by a formula.
    return m_objects->SetProperty(v->id, v->property, mv::Value(value), PropertyMap::SetOrAdd, nullptr);
}

uint32_t ParameterObjectRPNCalcVar::GetObjectId(int32_t index) const {
    const Variable* v = At(index);
    return v ? v->id : 0;
}

}  // namespace mvx
