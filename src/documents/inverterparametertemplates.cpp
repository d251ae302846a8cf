/*
 * Translates between the group words of the text files, group numbers and native ids, and reads
 * single columns of the CSV rows. The word table at the top serves both directions, and 0 stands
 * for an unknown word. The column helpers count fields from 1 and treat a field beyond the end of
 * a row like an empty one, so rows may be short.
 */
#include "documents/inverterparametertemplates.h"

#include "comm/pendaronativeid.h"
#include "comm/spfdatatypes.h"
#include "comm/spfnativeid.h"
#include "core/stringtools.h"
#include "files/libtexts.h"
#include "texts/apptexts.h"
#include "texts/defaultcase.h"

#include <array>

namespace {

// The number is the one found in the upper 16 bits of a native id, which is how GetGroupKeyOfId
// gets from an id to a word.
struct GroupKey {
    const wchar_t* word;
    uint32_t group;
};

// Two words share group 2; a lookup by number answers the first.
constexpr std::array<GroupKey, 22> kGroupKeys{{
    {L"actvalue", 6},      {L"actvalint", 7},    {L"actvalint8", 20},  {L"input", 3},
    {L"output", 8},        {L"opdata", 4},       {L"eoldata", 5},      {L"infoanalog", 9},
    {L"voltmeasure", 10},  {L"version", 12},     {L"control", 13},     {L"nodatasets", 2},
    {L"parameter", 2},     {L"mmi", 14},         {L"sto", 21},         {L"custom", 17},
    {L"lutheader", 24},    {L"lutdata", 25},     {L"pulsmapdata", 28}, {L"macaddress", 29},
    {L"iotdata", 30},      {L"inverterpcversion", 31},
}};

}  // namespace

// No entry of the table uses 0, so the result 0 cannot be mistaken for a group. "MMI" and "mmi"
// both give 14.
uint32_t InverterParameterTemplates::GetGroupNumber(const wxString& key) {
    for (const GroupKey& k : kGroupKeys)
        if (key.IsSameAs(k.word, false))
            return k.group;
    return 0;
}

// The way back is not exact for group 2: "parameter" gives 2, and 2 gives "nodatasets".
wxString InverterParameterTemplates::GetGroupKey(uint32_t group) {
    for (const GroupKey& k : kGroupKeys)
        if (k.group == group)
            return k.word;
    return wxString::Format(L"#%u", group);
}

// The same word and index can yield different ids in the two families, so `type` has to match the
// vector that will use the id. An unknown word and an unknown type both end in 0, but only the
// type is reported.
uint32_t InverterParameterTemplates::MakeNativeIdFromKey(const wxString& key, uint32_t index, int32_t type) {
    const uint32_t group = GetGroupNumber(key);
    if (group == 0)
        return 0;
    switch (type) {
    case DeviceKestro: return SPF::MakeNativeId(group, index);
    case DevicePendaro: return Pendaro::MakeNativeId(group, index);
    default: ShowDefaultCaseError(type, L"inverterparametertemplates", __LINE__); return 0;
    }
}

// A known group has its text replaced in place, so a file read later overrides an earlier one and
// a table filled through here has one entry per group.
void InverterParameterTemplates::SetGroupText(uint32_t group, const wxString& text, GroupTextTable& table) {
    for (GroupText& entry : table) {
        if (entry.group == group) {
            entry.text = text;
            return;
        }
    }
    table.push_back({group, text});
}

// Id 0x000E001F is group 14 with index 31: the caption names "mmi" and 31 and ends in " (001FH)".
// Index 9 gets no hexadecimal part, index 10 gets " (000AH)".
wxString InverterParameterTemplates::GetItemCaption(uint32_t id) {
    const uint32_t index = id & 0xFFFF;
    wxString caption = apptext::ErrorE8005.GetText(GetGroupKeyOfId(id), wxString::Format(L"%u", index));
    // Small indexes read the same in both bases.
    if (index > 9)
        caption += wxString::Format(L" (%04XH)", index);
    return caption;
}

bool InverterParameterTemplates::HasFieldText(const wxArrayString& fields, size_t field) {
    // The test for field 0 comes first because field - 1 would wrap around to a huge index.
    return field >= 1 && field <= fields.size() && !fields[field - 1].empty();
}

wxString InverterParameterTemplates::GetFieldOr(const wxArrayString& fields, size_t field, const wxString& def) {
    return HasFieldText(fields, field) ? fields[field - 1] : def;
}

void InverterParameterTemplates::ReadVersionColumns(const wxArrayString& fields, wxArrayString& errors, size_t line,
                                                    size_t majorField, size_t minorField, uint32_t defaultMinor,
                                                    uint32_t id, const wxString& name,
                                                    mvx::ParameterObjectVector& vector) {
    const wxString majorText = GetFieldOr(fields, majorField);
    const wxString minorText = GetFieldOr(fields, minorField);
    const wxString lineText = wxString::Format(L"%zu", line + 1);
    if (majorText.empty()) {
        // Two empty columns mean that no version is given and leave the property unset; a minor
        // number without a major one is an error.
        if (!minorText.empty())
            errors.Add(mvx::libtext::LangErrorFileFormat.GetText(lineText));
        return;
    }
    // An unreadable major number becomes 0xFFFFFFFF and goes on to MakeVersion, whose -1 marks a
    // bad version. With major 2, an empty minor column and a defaultMinor of 5, the version is
    // built from 2 and 5.
    const uint32_t major = mv::ParseULong(majorText, 0xFFFFFFFFu);
    const uint32_t minor = minorText.empty() ? defaultMinor : mv::ParseULong(minorText, defaultMinor);
    const int32_t version = SPF::MakeVersion(major, minor);
    if (version == -1)
        errors.Add(mvx::libtext::LangErrorFileFormat.GetText(lineText));
    else
        vector.SetProperty(id, name, mv::Value(static_cast<uint32_t>(version)), PropertyMap::SetOrAdd);
}
