/*
 * Keeps the parameter objects of one drive: creates them from a family's templates, fills them
 * from a document's XML list and answers questions about them by walking the base vector. Create
 * copies template properties, so SetTemplates has to run before the first object is made. After a
 * successful read, ReadXML converts older forms, takes the device name from the objects and then
 * runs the virtual value-table hook. A list can also be read into a vector from CreateEmpty and
 * moved over with TakeContent, which keeps the old content in place if the read fails.
 */
#include "documents/inverterparameterobjectvector.h"

#include "comm/driveids.h"
#include "comm/spfdatatypes.h"
#include "comm/spfnativeid.h"
#include "core/parameterlistxml.h"
#include "core/valuetable.h"
#include "documents/documenttexts.h"
#include "documents/inverterparametertemplates.h"
#include "documents/parameterfilters.h"
#include "documents/propertynames.h"
#include "texts/apptexts.h"

#include <algorithm>
#include <cmath>
#include <limits>

namespace {

// The device's default name; its "def_name" names the language of the
// drive's own texts.
// The two run-time counters of the operating data, in seconds.
constexpr uint32_t kRunTimeIds[] = {SPF::Id::kOperatingTime, SPF::Id::kMotorRunningTime};

// A fault of ReadXML in the user's words, one line.
wxString DescribeFault(const mvx::ParameterListFault& fault) {
    using Kind = mvx::ParameterListFault::Kind;
    const wxString entry = wxString::Format(L"%zu", fault.entry);
    switch (fault.kind) {
    case Kind::None: return wxString();
    case Kind::NoList: return doctext::FileFaultNoList.GetText();
    case Kind::BadId: return doctext::FileFaultId.GetText(entry, fault.id);
    case Kind::Refused:
        // The refused value is quoted and followed by its type, so a value 12x of type T is shown
        // as '12x' (T) behind the entry number, the id and the property's key.
        return doctext::FileFaultProperty.GetText(entry, fault.id, fault.property.key,
                                                  L"'" + fault.property.value + L"' (" + fault.property.type + L")");
    // Other leaves the switch and gets the general entry text, as would a kind added to the enum
    // without a case of its own.
    case Kind::Other: break;
    }
    return doctext::FileFaultEntry.GetText(entry, fault.id);
}

}  // namespace

// The calculator receives this vector while it is still being built: the base part exists, but the
// members declared after m_formulaVariables do not yet. Its constructor must therefore not use the
// device name, the group names or the templates.
InverterParameterObjectVector::InverterParameterObjectVector()
    : m_formulaVariables(std::make_unique<mvx::ParameterObjectRPNCalcVar>(this)) {}

InverterParameterObjectVector::~InverterParameterObjectVector() = default;

bool InverterParameterObjectVector::Create(uint32_t id, mvx::ParameterObjectObserver* observer) {
    if (!mvx::ParameterObjectVector::Create(id, observer))
        return false;
    // Without templates (every owner sets them first) the object stays empty.
    if (!m_templates)
        return true;
    // Asking for the template vector may load the catalogue, so the first object created can be
    // far slower than the next ones.
    const mvx::ParameterObjectVector& templates = m_templates->GetTemplateVector();
    // The catalogue is itself a parameter vector; if this is that vector, there is nothing to copy
    // and the object stays as the base class made it.
    if (&templates == this)
        return true;
    if (const mvx::ParameterObject* t = templates.Find(id))
        SetProperties(id, t->GetProperties(), PropertyMap::SetOrAdd, nullptr);
    // An id without a template still counts as created, so a true result does not promise that the
    // object has a label, a type or limits.
    return true;
}

// The hooks do nothing here and AddFromTemplate adds nothing; a family vector overrides those it
// needs. ReadXML can call UpdateValueTables on a vector of this class without a test.
void InverterParameterObjectVector::AfterLoad(mvx::ParameterObjectObserver*) {}
void InverterParameterObjectVector::UpdateDerivedProperties(uint32_t) {}
bool InverterParameterObjectVector::AddFromTemplate(uint32_t, uint32_t, bool) { return false; }
void InverterParameterObjectVector::CheckLanguageData(wxArrayString&) {}
void InverterParameterObjectVector::UpdateValueTables() {}

// The result has no templates yet: until SetTemplates is called on it, Create adds bare objects. A
// family has to override this, or content would be read with the empty hooks of this class.
std::unique_ptr<InverterParameterObjectVector> InverterParameterObjectVector::CreateEmpty() const {
    return std::make_unique<InverterParameterObjectVector>();
}

// Moving onto itself has to stop at the first test, since the clear calls below would wipe the
// name and group names just moved. The clears matter for a different source too: a moved-from
// string or array has no guaranteed content, and the source must end up empty.
void InverterParameterObjectVector::TakeContent(InverterParameterObjectVector& other) {
    if (&other == this)
        return;
    // The plain move: the objects come as they were read, derived
    // properties included.
    mvx::ParameterObjectVector::TakeObjects(other, nullptr);
    m_deviceName = std::move(other.m_deviceName);
    other.m_deviceName.clear();
    m_groupNames = std::move(other.m_groupNames);
    other.m_groupNames.clear();
}

InverterParameterTemplates* InverterParameterObjectVector::SetTemplates(InverterParameterTemplates* templates) {
    m_templates = templates;
    return m_templates;
}

wxString InverterParameterObjectVector::GetFilterGroupName(int32_t group) const {
    if (group < 0)
        return wxString();
    // An entry inside the drive's own table wins even when its name is empty; the templates are
    // asked only for numbers beyond the table.
    if (static_cast<size_t>(group) < m_groupNames.size())
        return m_groupNames[group];
    return m_templates ? m_templates->GetGroupName(static_cast<uint32_t>(group)) : wxString();
}

// Naming entry 5 of an empty table makes six entries, 0 to 4 of them empty.
void InverterParameterObjectVector::SetFilterGroupName(size_t group, const wxString& name) {
    if (group >= m_groupNames.size())
        m_groupNames.resize(group + 1);
    m_groupNames[group] = name;
}

// The four setters differ only in the type they wrap. ConvertOrAdd keeps the type that an existing
// "value" has, so the type given by a template survives whichever setter is used.
void InverterParameterObjectVector::SetBoolValue(uint32_t id, bool value, mvx::ParameterObjectObserver* observer) {
    CreateWithProperty(id, prop::kValue, mv::Value(value), PropertyMap::ConvertOrAdd, observer);
}

void InverterParameterObjectVector::SetDoubleValue(uint32_t id, double value,
                                                   mvx::ParameterObjectObserver* observer) {
    CreateWithProperty(id, prop::kValue, mv::Value(value), PropertyMap::ConvertOrAdd, observer);
}

void InverterParameterObjectVector::SetStringValue(uint32_t id, const wxString& value,
                                                   mvx::ParameterObjectObserver* observer) {
    CreateWithProperty(id, prop::kValue, mv::Value(value), PropertyMap::ConvertOrAdd, observer);
}

void InverterParameterObjectVector::SetUIntValue(uint32_t id, uint32_t value,
                                                 mvx::ParameterObjectObserver* observer) {
    CreateWithProperty(id, prop::kValue, mv::Value(value), PropertyMap::ConvertOrAdd, observer);
}

wxString InverterParameterObjectVector::GetParameterCaption(uint32_t id) const {
    const wxString label = GetString(id, prop::kLabel, L"???");
    // The low word is read as a signed number, so index 0xFFFF is shown as -1.
    const int index = static_cast<int16_t>(id & 0xFFFF);
    switch (SPF::GroupOf(id)) {
    case SPF::Group::kParameter: {
        const wxString number = wxString::Format(L"%d :", index) + GetString(id, prop::kKestroId);
        return apptext::TextParameter.GetText(number, label);
    }
    case SPF::Group::kMmi: return apptext::TextMMIData.GetText(wxString::Format(L"%d", index));
    default: return wxString::Format(L"#%08X", id);
    }
}

bool InverterParameterObjectVector::HasParameterGroup(uint32_t group) const {
    for (size_t i = 0; i < GetCount(); ++i)
        if (SPF::GroupOf(GetIdAt(i)) == group && GetAt(i))
            return true;
    return false;
}

bool InverterParameterObjectVector::HasModifiedInGroup(uint32_t group) const {
    for (size_t i = 0; i < GetCount(); ++i) {
        const mvx::ParameterObject* o = GetAt(i);
        if (o && SPF::GroupOf(o->GetId()) == group && o->IsModified())
            return true;
    }
    return false;
}

// Looks for what SetSecondProcessorCompare stores in parameters; compare values on objects of
// other groups do not count.
bool InverterParameterObjectVector::HasCompareValues() const {
    for (size_t i = 0; i < GetCount(); ++i) {
        const mvx::ParameterObject* o = GetAt(i);
        if (o && SPF::GroupOf(o->GetId()) == SPF::Group::kParameter && o->HasProperty(prop::kCompareValue))
            return true;
    }
    return false;
}

bool InverterParameterObjectVector::ReadXML(const xmlkit::XmlNode& node, mvx::ParameterListFault* fault) {
    if (!mvx::ReadParameterList(node, *this, fault))
        return false;
    // The order matters: older forms are converted first, and the value tables are updated last,
    // when the objects and the device name are in place. A failed read returns before this point
    // and keeps the old device name.
    NormalizeAfterRead();
    SetDeviceName(GetString(SPF::Id::kDeviceDefaultName, prop::kDefName));
    UpdateValueTables();
    return true;
}

wxString InverterParameterObjectVector::WithFault(const wxString& message, const mvx::ParameterListFault& fault) {
    const wxString why = DescribeFault(fault);
    return why.empty() ? message : message + L"\n" + why;
}

void InverterParameterObjectVector::CollectIds(mvx::IdList& ids, int32_t level, uint32_t group,
                                               int32_t mode) const {
    // The count is read again each time: nothing here may change it, but
    // the loop must not run past a shortened vector either.
    for (size_t i = 0; i < GetCount(); ++i) {
        const mvx::ParameterObject* o = GetAt(i);
        if (!o)
            continue;
        if (group != kAllGroups && SPF::GroupOf(o->GetId()) != group)
            continue;
        // Level 2 leaves out an object whose write level is 3 and keeps one with 2. An object
        // without the property is judged by kPwlWrNoLevel.
        if (o->GetLong(prop::kPwlWr, prop::kPwlWrNoLevel) > level)
            continue;
        if (mode == CollectModified && !o->IsModified())
            continue;
        // A change of some other property, such as the label, is not enough in this mode. Modes
        // that match neither test collect like CollectAll.
        if (mode == CollectModifiedValues && !o->IsPropertyModified(prop::kValue) &&
            !o->IsPropertyModified(prop::kValue2))
            continue;
        // The list is added to, not cleared, so several calls can gather ids into one list without
        // duplicates.
        SPF::AddUniqueId(ids, o->GetId());
    }
}

void InverterParameterObjectVector::CollectGroupIds(uint32_t group, mvx::IdList& ids) const {
    for (size_t i = 0; i < GetCount(); ++i) {
        const mvx::ParameterObject* o = GetAt(i);
        if (o && SPF::GroupOf(o->GetId()) == group)
            SPF::AddUniqueId(ids, o->GetId());
    }
}

// Group 3 with index 12 gives 3012. Indexes have to stay below 1000, or one group runs into the
// next. Objects that are missing or lack either property get 0 and sort to the front.
uint32_t InverterParameterObjectVector::GetGroupPositionKey(uint32_t id) const {
    const mvx::ParameterObject* o = Find(id);
    if (!o || !o->HasProperty(prop::kFilterGroup) || !o->HasProperty(prop::kGroupIndex))
        return 0;
    return o->GetULong(prop::kFilterGroup, 0) * 1000u + o->GetULong(prop::kGroupIndex, 0);
}

void InverterParameterObjectVector::SortByGroupPosition(mvx::IdList& out, const mvx::IdList& in) const {
    out.clear();
    // The keys are kept sorted in step with `out`, so a position found in one is valid in the
    // other. With keys 1002 and 3012, another 1002 is inserted at position 1.
    std::vector<uint32_t> keys;
    for (uint32_t id : in) {
        const uint32_t key = GetGroupPositionKey(id);
        // Behind every equal key, so that equal keys keep their input order.
        const size_t pos = std::upper_bound(keys.begin(), keys.end(), key) - keys.begin();
        keys.insert(keys.begin() + pos, key);
        out.insert(out.begin() + pos, id);
    }
}

wxString InverterParameterObjectVector::GetValueTableText(uint32_t id, const wxString& name,
                                                          const wxString& def) const {
    return GetValueTableText(id, name, def, prop::kValueTable);
}

wxString InverterParameterObjectVector::GetValueTableText(uint32_t id, const wxString& name, const wxString& def,
                                                          const wxString& tableName) const {
    const mvx::ParameterObject* o = Find(id);
    if (!o || !o->HasProperty(tableName))
        return def;
    // The fraction is cut towards zero: 2.9 looks up 2 and -0.5 looks up 0. The range test below
    // is written as a negation so that NaN, which fails both comparisons, also returns `def`;
    // converting such a number to int32_t would be undefined.
    const double number = std::trunc(o->GetDouble(name, 0.0));
    // A number no table entry can hold.
    if (!(number >= std::numeric_limits<int32_t>::min() && number <= std::numeric_limits<int32_t>::max()))
        return def;
    const mv::ValueTable table(o->GetString(tableName));
    return table.FindText(static_cast<int32_t>(number), def);
}

// The returned count covers the renamed properties only, not the converted run times. The filter
// decides which objects are renamed; the others keep their kValueDef.
int32_t InverterParameterObjectVector::NormalizeAfterRead() {
    for (uint32_t id : kRunTimeIds)
        ConvertRunTimeToText(id, prop::kValue);
    const KestroSPFParameterFilter parameters;
    return RenamePropertyAll(prop::kValueDef, prop::kValue2, &parameters);
}

void InverterParameterObjectVector::ConvertRunTimeToText(uint32_t id, const wxString& name) {
    mvx::ParameterObject* o = Find(id);
    // A value that is already text is left alone, so a second run changes nothing.
    if (!o || o->HasPropertyType(name, mv::TypeString))
        return;
    const wxString text = SPF::FormatRunTime(o->GetULong(name, 0));
    PropertyMap& properties = o->GetProperties();
    // The conversion is no change of the user's: the state stays as it was.
    const int32_t state = properties.GetState(name);
    // The property holds a number and is about to hold text, so the type change is allowed for
    // this one write and the former permission is put back after it. 3661 seconds become
    // "1:01:01".
    const bool typeChangeAllowed = o->SetTypeChangeAllowed(name, true);
    o->SetProperty(name, mv::Value(text), PropertyMap::SetOrAdd, nullptr);
    o->SetTypeChangeAllowed(name, typeChangeAllowed);
    if (state != 0)
        properties.SetState(name, static_cast<PropertyMap::State>(state));
}
