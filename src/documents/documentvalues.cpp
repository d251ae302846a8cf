// Values beside a parameter's own: the data-set selection, compare values,
// change marks, the file stamp and the device name text.

#include "documents/inverterdocument.h"

#include "comm/driveids.h"
#include "documents/devicename.h"
#include "documents/inverterparameterobjectvector.h"
#include "documents/propertynames.h"

#include <vector>

namespace {

constexpr const wchar_t* kPwlUser = L"pwl_user";

bool IsShortInteger(mv::ValueType type) {
    return type == mv::TypeInt8 || type == mv::TypeUInt8 || type == mv::TypeInt16 || type == mv::TypeUInt16;
}

}  // namespace

// Off when the selection parameter reads 0, and also when it is missing, through the default 0.
bool InverterDocument::IsDataSetSelectEnabled() const {
    return GetParameterInt(SPF::Id::kDataSetSelection, prop::kValue, 0) != 0;
}

// Removes the properties instead of zeroing them, because the editor's compare filter takes the
// presence of kCompareValue as the sign that there is something to compare.
void InverterDocument::ClearCompareValues() {
    if (m_parameters)
        for (size_t i = 0; i < m_parameters->GetCount(); ++i) {
            mvx::ParameterObject* object = m_parameters->GetAt(i);
            if (object && SPF::GroupOf(object->GetId()) == SPF::Group::kParameter) {
                object->GetProperties().Remove(prop::kCompareValue);
                object->GetProperties().Remove(prop::kCompareValue2);
            }
        }
    NotifyParameterChanged(SPF::Id::kCompareValuesChanged);
}

bool InverterDocument::HasCompareValues() const { return m_parameters && m_parameters->HasCompareValues(); }

// Changes in groups other than these two leave the answer false.
bool InverterDocument::HasModifiedValues() const {
    return m_parameters && (m_parameters->HasModifiedInGroup(SPF::Group::kParameter) ||
                            m_parameters->HasModifiedInGroup(SPF::Group::kMmi));
}

void InverterDocument::StampUserAccessLevel() {
    if (!m_parameters)
        return;
    // Created before the properties are set, so that there is an object for them to go to.
    m_parameters->Create(SPF::Id::kFileStamp);
    m_parameters->SetProperty(SPF::Id::kFileStamp, kPwlUser, mv::Value(GetWorkingAccessLevel()), PropertyMap::SetOrAdd);
    m_parameters->SetProperty(SPF::Id::kFileStamp, prop::kValue, mv::Value(int32_t(0)), PropertyMap::SetOrAdd);
}

// Turns 8 and 16 bit integers into int32_t. No number changes: even the largest, 65535 from a
// UInt16, fits.
void InverterDocument::NormalizeIntegerPropertyTypes() {
    if (!m_parameters)
        return;
    for (size_t i = 0; i < m_parameters->GetCount(); ++i) {
        mvx::ParameterObject* object = m_parameters->GetAt(i);
        if (!object)
            continue;
        PropertyMap& properties = object->GetProperties();
        // Names and numbers are collected first, because removing and adding entries while walking
        // the map by index could skip or repeat some.
        std::vector<std::pair<wxString, int32_t>> shortOnes;
        for (size_t k = 0; k < properties.GetCount(); ++k) {
            const PropertyMap::Entry* e = properties.GetEntry(k);
            if (IsShortInteger(e->GetType()))
                shortOnes.emplace_back(e->GetName(), e->GetLong(0));
        }
        for (const auto& [name, number] : shortOnes) {
            properties.Remove(name);
            properties.Set(name, mv::Value(number), PropertyMap::SetOrAdd);
        }
    }
}

void InverterDocument::JoinDeviceNameText() {
    if (!HasParameter(SPF::Id::kDeviceNameText))
        return;
    wxString text;
    bool modified = false;
    for (size_t position = 0; position < kDeviceNameLength; ++position) {
        const uint32_t id = DeviceNameCharacterId(position);
        // Asked before the end test, so the terminating zero counts too: a name shortened by the
        // user is modified even if the characters left are not.
        modified = modified || IsPropertyModified(id, prop::kValue);
        const int32_t code = GetParameterInt(id, prop::kValue, 0);
        if (code == 0)
            break;
        // The mask undoes sign extension: a code of -28 becomes 228 and not a huge character
        // number.
        text += wxUniChar(static_cast<uint32_t>(code) & 0xFF);
    }
    if (!m_parameters->SetProperty(SPF::Id::kDeviceNameText, prop::kValue, mv::Value(text), PropertyMap::SetOrAdd))
        return;
    // The joined text is derived, so it may count as modified only if one of the characters it was
    // read from does.
    if (!modified)
        m_parameters->MarkPropertyClean(SPF::Id::kDeviceNameText, prop::kValue);
    NotifyParameterChanged(SPF::Id::kDeviceNameText);
}
