/*
 * Loads the template catalogue into one function-local static and answers lookups of templates,
 * group names, state texts and error texts from it, so all handles share the same data. Load fills
 * it in a fixed order: CSV values, device texts, EtherCAT data types, then the built-in patches.
 * The loaded flag decides whether a call to Load reads the files or returns at once; lowering it
 * leaves the old contents in place until the next Load. CheckTemplates works on the vector it is
 * given.
 */
#include "documents/kestroparametertemplates.h"

#include "comm/driveids.h"
#include "comm/spfnativeid.h"
#include "documents/parameterfilters.h"
#include "documents/propertynames.h"
#include "documents/shellservices.h"
#include "files/guiservices.h"
#include "files/languagetexts.h"
#include "texts/apptexts.h"

#include <algorithm>
#include <array>

namespace {

constexpr wchar_t kValueInfoFile[] = L"valueinfo.csv";
constexpr wchar_t kDeviceTextFile[] = L"devicetexts.csv";
constexpr wchar_t kCustomDeviceTextFile[] = L"customdevicetexts.csv";

// The groups whose every id a catalogue must hold (those of them with a
// fixed id list), in the order their missing ids are listed.
const std::vector<uint32_t> kExpectedGroups{21, 3, 4, 5, 8, 9, 10, 12, 13, 24, 25, 28};
// The groups whose templates must carry a label from the device texts.
constexpr std::array<uint32_t, 15> kLabelledGroups{21, 3, 4, 5, 8, 9, 10, 12, 13, 24, 25, 28, 6, 7, 20};

// The drive knows 31 application and 31 power-stage errors (1 to 62) and
// 8 states; the lists are sized by the device-text reader.
constexpr int32_t kLastErrorNumber = 63;
constexpr int32_t kLastStateNumber = 7;
// What a user below the error's access level is shown instead.
constexpr int32_t kMaskedError = 5;
// Error 5 stands in this list too, but its replacement is its own text, so masking it changes
// nothing.
constexpr std::array<int32_t, 4> kOemErrors{5, 8, 12, 37};
constexpr std::array<int32_t, 4> kApplicationErrors{7, 20, 29, 31};

struct Catalogue {
    bool loaded = false;
    mvx::ParameterObjectVector vector;
    wxArrayString errorTexts;
    wxArrayString stateTexts;
    InverterParameterTemplates::GroupTextTable groupTexts;
};

Catalogue& TheCatalogue() {
    static Catalogue catalogue;
    return catalogue;
}

wxString UnknownError(int32_t number) { return apptext::ErrorE8001.GetText(wxString::Format(L"%d", number)); }

template <size_t N>
bool IsOneOf(int32_t n, const std::array<int32_t, N>& list) {
    return std::find(list.begin(), list.end(), n) != list.end();
}

}  // namespace

KestroParameterTemplates::KestroParameterTemplates(wxWindow* parent) { Load(parent); }

bool KestroParameterTemplates::Load(wxWindow* parent) {
    Catalogue& c = TheCatalogue();
    if (c.loaded)
        return true;
    // Raised before the steps below because the last two call GetTemplateVector, which calls Load
    // again; with the flag still down that would recurse without end.
    c.loaded = true;
    // A reload must start from an empty vector: the built-in labels are added only where none
    // exists, so labels left from the previous language would block them.
    c.vector.Clear();
    c.groupTexts.clear();
    ReadValueInfoCSV(parent, DeviceKestro, kValueInfoFile, c.vector);
    ReadActualValuesCSV(parent, c.vector);
    // Has to run before the built-in patches, so that a label from the device texts is already
    // there when a patch offers its own.
    ReadDeviceTextFiles(parent, c.vector, DeviceKestro, c.errorTexts, c.stateTexts, kDeviceTextFile,
                        kCustomDeviceTextFile, c.groupTexts, false, mvx::GetLanguageCode());
    ApplyEtherCATDataTypes(parent);
    ApplyBuiltInPatches();
    return true;
}

bool KestroParameterTemplates::Reload(wxWindow* parent) {
    TheCatalogue().loaded = false;
    return Load(parent);
}

void InvalidateKestroTemplates() { TheCatalogue().loaded = false; }

mvx::ParameterObjectVector& KestroParameterTemplates::GetTemplateVector() {
    Load(nullptr);
    return TheCatalogue().vector;
}

// Labels go into the caller's vector in the language asked for, whereas Load fills the catalogue's
// vector in the language mvx::GetLanguageCode returns.
bool KestroParameterTemplates::ReloadDeviceTexts(wxWindow* parent, mvx::ParameterObjectVector& vector,
                                                 const wxString& languageCode) {
    Catalogue& c = TheCatalogue();
    return ReadDeviceTextFiles(parent, vector, DeviceKestro, c.errorTexts, c.stateTexts, kDeviceTextFile,
                               kCustomDeviceTextFile, c.groupTexts, true, languageCode);
}

void KestroParameterTemplates::GetDeviceTextLanguages(wxArrayString& list) {
    list = mvx::GetLanguageList(kDeviceTextFile);
}

wxString KestroParameterTemplates::GetGroupName(uint32_t group) const {
    for (const GroupText& entry : TheCatalogue().groupTexts)
        if (entry.group == group)
            return entry.text;
    return wxString();
}

wxString KestroParameterTemplates::GetStateText(int32_t state) {
    Load(nullptr);
    const wxArrayString& texts = TheCatalogue().stateTexts;
    // The list may hold fewer texts than the fixed range allows, so both limits are checked; the
    // sign is tested before the cast to size_t.
    if (state < 0 || state > kLastStateNumber || static_cast<size_t>(state) >= texts.size())
        return UnknownError(state);
    return texts[state];
}

wxString KestroParameterTemplates::GetErrorText(int32_t error) {
    Load(nullptr);
    const wxArrayString& texts = TheCatalogue().errorTexts;
    if (error <= 0 || error > kLastErrorNumber || static_cast<size_t>(error) >= texts.size())
        return UnknownError(error);
    const int32_t level = KESTROpc::GetAccessLevel();
    // Example: error 12 read below AccessOEM returns the text of error 5, and error 7 does so
    // below AccessApplication. All numbers in both lists are 5 or higher, so the size check above
    // also covers the index of the replacement text.
    if ((IsOneOf(error, kOemErrors) && level < KESTROpc::AccessOEM) ||
        (IsOneOf(error, kApplicationErrors) && level < KESTROpc::AccessApplication))
        return texts[kMaskedError];
    return texts[error];
}

void KestroParameterTemplates::GetActualValueIds(mvx::IdList& ids, int32_t version) {
    Load(nullptr);
    const KestroActualValuesFilter filter(version);
    TheCatalogue().vector.CollectIds(ids, &filter);
}

void KestroParameterTemplates::CheckTemplates(wxWindow* parent, const wxString& fileName,
                                              mvx::ParameterObjectVector& vector) {
    wxArrayString errors;
    SPF::IdList expected;
    SPF::AddIdsOfGroups(expected, kExpectedGroups);
    for (uint32_t id : expected)
        if (!vector.Contains(id))
            errors.Add(apptext::ErrorE8003.GetText(GetItemCaption(id)));
    for (size_t i = 0; i < vector.GetCount(); ++i) {
        const uint32_t id = vector.GetIdAt(i);
        // Wider than the check for missing ids: groups 6, 7 and 20 need labels but are not
        // searched for absent ids.
        if (std::find(kLabelledGroups.begin(), kLabelledGroups.end(), SPF::GroupOf(id)) == kLabelledGroups.end())
            continue;
        if (vector.HasProperty(id, prop::kLabel)) {
            vector.RemoveProperty(id, prop::kDefaultLabel);
        } else {
            // The error is noted before the default label takes the place of the missing one; once
            // renamed, the object passes a later check of the same vector.
            errors.Add(apptext::ErrorE8004.GetText(GetItemCaption(id)));
            vector.RenameProperty(id, prop::kDefaultLabel, prop::kLabel);
        }
    }
    if (!errors.empty())
        mvx::ShowError(parent, apptext::ErrorE8002.GetText(fileName), &errors);
}
