/*
 * Builds two process-wide catalogues of parameter descriptions from text tables and answers
 * queries for texts, templates and actual values from them. A handle holds only a reference to a
 * Kind, which names the catalogue, the tables, the rules and the actual-value filter, so the
 * operations are written once for both. Most queries go through Load to Build, which reads the
 * tables and applies the rules if the built flag is clear and otherwise returns at once.
 * Invalidating only clears that flag, so the old content stays in place until the next Load. As
 * the state is shared, a rebuild through one handle is seen by every other handle of the same
 * kind.
 */
#include "pendaro/pendarotemplates.h"

#include "comm/driveids.h"
#include "comm/pendaronativeid.h"
#include "documents/parameterfilters.h"
#include "documents/propertynames.h"
#include "documents/shellservices.h"
#include "files/languagetexts.h"
#include "texts/apptexts.h"

namespace {

constexpr PropertyMap::SetMode kSet = PropertyMap::SetOrAdd;

struct Catalogue {
    bool built = false;
    mvx::ParameterObjectVector vector;
    wxArrayString errorTexts;
    wxArrayString stateTexts;
    InverterParameterTemplates::GroupTextTable groupTexts;
};

// Two separate catalogues: building one never touches the other.
Catalogue& PlainCatalogue() {
    // Created on the first call, so it does not depend on the order in which static objects of
    // different source files are initialized. The object is never replaced, so references to it
    // stay valid.
    static Catalogue catalogue;
    return catalogue;
}
Catalogue& ECatalogue() {
    static Catalogue catalogue;
    return catalogue;
}

constexpr int32_t kLastState = 8;

wxString UnknownError(int32_t number) { return apptext::ErrorE8001.GetText(wxString::Format(L"%d", number)); }

// Takes the low 16 bits of the id as a signed number, so an index from 0x8000 on would come out
// negative. The rules split it by decimal digits: 2614 has number 14, hundreds digit 6 and
// instance 2.
int32_t IndexOf(uint32_t id) { return static_cast<int16_t>(id & 0xFFFF); }

void SetLong(mvx::ParameterObjectVector& vector, uint32_t id, const wchar_t* name, int32_t value) {
    vector.SetProperty(id, name, mv::Value(value), kSet);
}

// Items that the table did not supply are left out instead of being created with a single
// property.
void SetIfPresent(mvx::ParameterObjectVector& vector, uint32_t id, const wchar_t* name, int32_t value) {
    if (vector.Contains(id))
        SetLong(vector, id, name, value);
}

// A label from the table, which may be translated, takes precedence; the text given here is only
// the fallback.
void LabelWhenMissing(mvx::ParameterObjectVector& vector, uint32_t id, const wchar_t* label) {
    if (!vector.HasProperty(id, prop::kLabel))
        vector.SetProperty(id, prop::kLabel, mv::Value(wxString(label)), kSet);
}

// Instance 0 is the plain parameter and gets no suffix: "P-15" stays as it is, while instance 2
// becomes "P-15[2]".
wxString WithInstance(const wxString& number, int32_t k) {
    return k > 0 ? number + wxString::Format(L"[%d]", k) : number;
}

template <size_t N>
void MarkHexStatus(mvx::ParameterObjectVector& vector, const uint32_t (&ids)[N]) {
    for (uint32_t id : ids) {
        if (!vector.Contains(id))
            continue;
        vector.SetProperty(id, L"display int as hex", mv::Value(true), kSet);
        SetLong(vector, id, prop::kPrec, 4);
    }
}

// The control items are applied first, so the loop also walks over those created there. For a
// parameter with index 2015, g is 15 and k is 2, which gives group 1, group index 152 and the
// number "P-15[2]".
void ApplyRulesA(mvx::ParameterObjectVector& vector) {
    Pendaro::ApplyControlTemplates(vector);
    for (size_t n = 0; n < vector.GetCount(); ++n) {
        const uint32_t id = vector.GetAt(n)->GetId();
        const int32_t i = IndexOf(id);
        const int32_t g = i % 100;
        const int32_t k = i / 1000;
        switch (SPF::GroupOf(id)) {
        case SPF::Group::kParameter:
            // Numbers 15 to 50 form group 1 and those from 51 on group 2, both for the OEM level
            // only. Numbers below 15 go to group 0 and keep the access levels that the table gave
            // them.
            if (g >= 15) {
                SetLong(vector, id, prop::kGroup, g <= 50 ? 1 : 2);
                SetLong(vector, id, prop::kPwlRd, KESTROpc::AccessOEM);
                SetLong(vector, id, prop::kPwlWr, KESTROpc::AccessOEM);
            } else {
                SetLong(vector, id, prop::kGroup, 0);
            }
            // The factor 10 leaves room for the instances directly behind their parameter; this
            // holds only while k stays below 10.
            SetLong(vector, id, prop::kGroupIndex, 10 * g + k);
            vector.SetProperty(id, prop::kKestroId, mv::Value(WithInstance(Pendaro::ParameterNumberA(i), k)), kSet);
            break;
        case SPF::Group::kFloatValue:
            // The offset of 500 is added to the same pattern, so number 3 in instance 1 gets 531.
            SetLong(vector, id, prop::kGroupIndex, 10 * g + 500 + k);
            vector.SetProperty(id, prop::kKestroId, mv::Value(WithInstance(wxString::Format(L"P00-%02d", g), k)),
                               kSet);
            break;
        case SPF::Group::kWordValue:
            SetLong(vector, id, prop::kGroupIndex, i);
            SetLong(vector, id, prop::kPwlRd, KESTROpc::AccessUser);
            break;
        default: break;
        }
    }
    SetIfPresent(vector, Pendaro::Id::kMotorSpeedA, L"value_tolerable", 0);
    MarkHexStatus(vector, Pendaro::Id::kHexStatusWordsA);
}

// Unlike in ApplyRulesA, the hundreds digit counts as the group. Index 2614 gives group 6, group
// index 10 * 614 + 2 = 6142 and the number "P6-14[2]".
void ApplyRulesB(mvx::ParameterObjectVector& vector) {
    Pendaro::ApplyControlTemplates(vector);
    for (size_t n = 0; n < vector.GetCount(); ++n) {
        const uint32_t id = vector.GetAt(n)->GetId();
        const int32_t i = IndexOf(id);
        const int32_t g = i % 100;
        const int32_t m = (i / 100) % 10;
        const int32_t k = i / 1000;
        switch (SPF::GroupOf(id)) {
        case SPF::Group::kParameter: {
            SetLong(vector, id, prop::kGroup, m);
            SetLong(vector, id, prop::kGroupIndex, 10 * (100 * m + g) + k);
            vector.SetProperty(id, prop::kKestroId, mv::Value(WithInstance(Pendaro::ParameterNumberB(i), k)), kSet);
            // Groups 6, 7 and 9 need the application level for reading and writing alike; the
            // other groups are open to the user level. This replaces any level from the table.
            const int32_t level = m == 6 || m == 7 || m == 9 ? KESTROpc::AccessApplication : KESTROpc::AccessUser;
            SetLong(vector, id, prop::kPwlRd, level);
            SetLong(vector, id, prop::kPwlWr, level);
            break;
        }
        case SPF::Group::kFloatValue:
            SetLong(vector, id, prop::kGroupIndex, 10 * g + 500 + k);
            vector.SetProperty(id, prop::kKestroId, mv::Value(WithInstance(wxString::Format(L"P0-%02d", g), k)),
                               kSet);
            SetLong(vector, id, prop::kPwlRd, g >= 50 ? KESTROpc::AccessApplication : KESTROpc::AccessUser);
            break;
        case SPF::Group::kWordValue:
            SetLong(vector, id, prop::kGroupIndex, i);
            SetLong(vector, id, prop::kPwlRd, KESTROpc::AccessUser);
            break;
        default: break;
        }
    }
    SetIfPresent(vector, Pendaro::Id::kMotorSpeedB, L"value_tolerable", 0);
    SetIfPresent(vector, Pendaro::Id::kZeroAcceptedB, L"value_tolerable", 0);
    MarkHexStatus(vector, Pendaro::Id::kHexStatusWordsB);
}

void Build(Catalogue& c, wxWindow* parent, InverterParameterTemplates& reader, const wchar_t* main,
           const wchar_t* custom, void (*rules)(mvx::ParameterObjectVector&)) {
    if (c.built)
        return;
    // Set first: a table that cannot be read is not read again until the
    // catalogue is invalidated.
    c.built = true;
    // After an invalidation the catalogue still holds the objects and group texts of the previous
    // reading, which must not mix with the new ones.
    c.vector.Clear();
    c.groupTexts.clear();
    reader.ReadDeviceTextFiles(parent, c.vector, InverterParameterTemplates::DevicePendaro, c.errorTexts,
                               c.stateTexts, main, custom, c.groupTexts, false, mvx::GetLanguageCode());
    // The rules must follow the reading: they test which objects and labels the tables supplied,
    // and they overwrite some of the properties.
    rules(c.vector);
}

// The first entry with the number wins; an unknown group gives an empty text.
wxString GroupName(const Catalogue& c, uint32_t group) {
    for (const InverterParameterTemplates::GroupText& entry : c.groupTexts)
        if (entry.group == group)
            return entry.text;
    return wxString();
}

wxString StateText(const Catalogue& c, int32_t state) {
    // Two upper limits apply: states above 8 count as unknown even if the table has more lines,
    // and a shorter table must not be read past its end.
    if (state < 0 || state > kLastState || static_cast<size_t>(state) >= c.stateTexts.size())
        return UnknownError(state);
    return c.stateTexts[static_cast<size_t>(state)];
}

wxString ErrorText(const Catalogue& c, int32_t error) {
    // Here only the length of the table sets the upper limit. The negative case is tested before
    // the conversion to an unsigned index.
    if (error < 0 || static_cast<size_t>(error) >= c.errorTexts.size())
        return UnknownError(error);
    return c.errorTexts[static_cast<size_t>(error)];
}

}  // namespace

namespace Pendaro {

// Treats two kinds of items differently: the drive's information is only amended where the table
// has it, while the three control items are created here, so they exist without any line in the
// table.
void ApplyControlTemplates(mvx::ParameterObjectVector& vector) {
    SetIfPresent(vector, Pendaro::Id::kVariablesSpeed, prop::kPrec, 1);
    for (uint32_t id : Pendaro::Id::kUserDriveInfo)
        SetIfPresent(vector, id, prop::kPwlRd, KESTROpc::AccessUser);
    for (uint32_t id : Pendaro::Id::kApplicationDriveInfo)
        SetIfPresent(vector, id, prop::kPwlRd, KESTROpc::AccessApplication);
    // The drive variables have consecutive ids, so a first id and a count are enough.
    for (uint32_t n = 0; n < Pendaro::Id::kDriveVariableCount; ++n)
        SetIfPresent(vector, Pendaro::Id::kFirstDriveVariable + n, prop::kPwlRd, KESTROpc::AccessApplication);
    vector.Create(SPF::Id::kSecondSetpoint);
    SetLong(vector, SPF::Id::kSecondSetpoint, prop::kPwlRd, KESTROpc::AccessUser);
    SetLong(vector, SPF::Id::kSecondSetpoint, prop::kPwlWr, KESTROpc::AccessUser);
    vector.SetProperty(SPF::Id::kSecondSetpoint, L"permit zero", mv::Value(true), kSet);
    LabelWhenMissing(vector, SPF::Id::kSecondSetpoint, L"Sollwert");
    vector.Create(SPF::Id::kRemoteOnOff);
    SetLong(vector, SPF::Id::kRemoteOnOff, prop::kPwlRd, KESTROpc::AccessUser);
    SetLong(vector, SPF::Id::kRemoteOnOff, prop::kPwlWr, KESTROpc::AccessUser);
    LabelWhenMissing(vector, SPF::Id::kRemoteOnOff, L"Freigabe");
    vector.Create(SPF::Id::kResetManualControl);
    vector.SetProperty(SPF::Id::kResetManualControl, L"bitmap_file", mv::Value(GetResourceFilePath(L"controlstop.png")),
                       kSet);
    LabelWhenMissing(vector, SPF::Id::kResetManualControl, L"Manuelle Steuerung Aus");
}

// Hundreds and thousands are dropped, so all instances share one number: 15 and 2015 both give
// "P-15". The callers here add the instance with WithInstance.
wxString ParameterNumberA(int32_t index) { return wxString::Format(L"P-%02d", index % 100); }

wxString ParameterNumberB(int32_t index) {
    return wxString::Format(L"P%d-%02d", (index / 100) % 10, index % 100);
}

}  // namespace Pendaro

// --- either catalogue

struct PendaroCatalogueTemplates::Kind {
    // A function instead of a reference, so a Kind can be a compile-time constant and the
    // catalogue is created only when it is first asked for.
    Catalogue& (*catalogue)();
    const wchar_t* table;
    const wchar_t* customTable;
    void (*rules)(mvx::ParameterObjectVector&);
    void (*actualValueIds)(mvx::ParameterObjectVector& vector, mvx::IdList& ids, int32_t version);
};

namespace {

// The version decides here which objects pass the filter; the E counterpart takes the same
// argument only to fit the common signature.
void PlainActualValueIds(mvx::ParameterObjectVector& vector, mvx::IdList& ids, int32_t version) {
    KestroActualValuesFilter filter(version);
    vector.CollectIds(ids, &filter);
}

void EActualValueIds(mvx::ParameterObjectVector& vector, mvx::IdList& ids, int32_t) {
    PendaroActualValuesFilter filter;
    vector.CollectIds(ids, &filter);
}

// The kinds live as long as the process, which the handles rely on, since they keep only a
// reference to them.
constexpr PendaroCatalogueTemplates::Kind kPlainKind{&PlainCatalogue, L"devicetexts2.csv", L"customdevicetexts2.csv",
                                                     &ApplyRulesA, &PlainActualValueIds};
constexpr PendaroCatalogueTemplates::Kind kEKind{&ECatalogue, L"devicetexts3.csv", L"customdevicetexts3.csv",
                                                 &ApplyRulesB, &EActualValueIds};

}  // namespace

PendaroCatalogueTemplates::PendaroCatalogueTemplates(const Kind& kind, wxWindow* parent) : m_kind(kind) {
    Load(parent);
}

// Costs little once the catalogue is built, so the queries can call it each time. The result is
// true in any case and says nothing about whether the tables could be read.
bool PendaroCatalogueTemplates::Load(wxWindow* parent) {
    Build(m_kind.catalogue(), parent, *this, m_kind.table, m_kind.customTable, m_kind.rules);
    return true;
}

// Does not call Load, so it answers from the catalogue as it stands. After an invalidation it
// gives the previous texts until another call has rebuilt the catalogue.
wxString PendaroCatalogueTemplates::GetGroupName(uint32_t group) const { return GroupName(m_kind.catalogue(), group); }

void PendaroCatalogueTemplates::CheckTemplates(wxWindow*, const wxString&, mvx::ParameterObjectVector&) {}

// Clearing the flag is what makes Load read again; without it Build would return at once.
bool PendaroCatalogueTemplates::Reload(wxWindow* parent) {
    m_kind.catalogue().built = false;
    return Load(parent);
}

// Hands out the shared vector itself, not a copy: changes made through it reach all handles of
// this kind, and the next rebuild clears them.
mvx::ParameterObjectVector& PendaroCatalogueTemplates::GetTemplateVector() {
    Load(nullptr);
    return m_kind.catalogue().vector;
}

wxString PendaroCatalogueTemplates::GetStateText(int32_t state) {
    Load(nullptr);
    return StateText(m_kind.catalogue(), state);
}

void PendaroCatalogueTemplates::GetActualValueIds(mvx::IdList& ids, int32_t version) {
    Load(nullptr);
    m_kind.actualValueIds(m_kind.catalogue().vector, ids, version);
}

wxString PendaroCatalogueTemplates::GetErrorText(int32_t error) {
    Load(nullptr);
    return ErrorText(m_kind.catalogue(), error);
}

// --- plain catalogue

PendaroParameterTemplates::PendaroParameterTemplates(wxWindow* parent)
    : PendaroCatalogueTemplates(kPlainKind, parent) {}

// Static, so the catalogue can be marked as outdated without a handle, for which the constructor
// would load the tables first.
void PendaroParameterTemplates::Invalidate() { PlainCatalogue().built = false; }
bool PendaroParameterTemplates::IsBuilt() { return PlainCatalogue().built; }

// --- E catalogue

PendaroEParameterTemplates::PendaroEParameterTemplates(wxWindow* parent) : PendaroCatalogueTemplates(kEKind, parent) {}

void PendaroEParameterTemplates::Invalidate() { ECatalogue().built = false; }
// Only reports the flag and, unlike constructing a handle, does not trigger a reading.
bool PendaroEParameterTemplates::IsBuilt() { return ECatalogue().built; }
