// What the main family's catalogue takes besides the CSV template files:
// the EtherCAT data type names of the fieldbus mapping parameters and the
// built-in patches of protection levels, display forms and the labels of
// the program's own control items.

#include "documents/kestroparametertemplates.h"

#include "core/valuetable.h"
#include "documents/controlitemproperties.h"
#include "documents/propertynames.h"
#include "documents/shellservices.h"
#include "documents/templatefile.h"
#include "files/libtexts.h"

#include <map>
#include <vector>

namespace {

constexpr wchar_t kEtherCatFile[] = L"EtherCatDataTypes.csv";
constexpr wchar_t kKindIn[] = L"Prozessda In";
constexpr wchar_t kKindOut[] = L"Prozessda Out";
// The parameters that map process data: the drive's inputs take the data
// types the master sends ("Out"), its outputs those it receives ("In").
constexpr uint32_t kFirstInputMapping = 0x20070;
constexpr uint32_t kLastInputMapping = 0x20077;
constexpr uint32_t kFirstOutputMapping = 0x20086;
constexpr uint32_t kLastOutputMapping = 0x20089;

constexpr wchar_t kHexDisplay[] = L"display int as hex";
constexpr wchar_t kGenerateTemplate[] = L"value_table_generate_template";
constexpr wchar_t kStopBitmap[] = L"controlstop.png";

using ctrlprop::kBitmapFile;
using ctrlprop::kMinValueNeg;
using ctrlprop::kMinValuePos;
using ctrlprop::kPermitZero;
using ctrlprop::kSpcIsStarted;

struct Setting {
    const wchar_t* name;
    mv::Value value;
    PropertyMap::SetMode mode;
};
using Settings = std::vector<Setting>;

Setting ReadLevel(int32_t level) { return {prop::kPwlRd, mv::Value(level), PropertyMap::SetOrAdd}; }
Setting WriteLevel(int32_t level) { return {prop::kPwlWr, mv::Value(level), PropertyMap::SetOrAdd}; }
Setting Long(const wchar_t* name, int32_t value) { return {name, mv::Value(value), PropertyMap::SetOrAdd}; }
Setting Flag(const wchar_t* name, bool value) { return {name, mv::Value(value), PropertyMap::SetOrAdd}; }
Setting Number(const wchar_t* name, double value) { return {name, mv::Value(value), PropertyMap::SetOrAdd}; }
// A label from the device texts wins over the built-in one.
Setting Label(const wchar_t* text) { return {prop::kLabel, mv::Value(text), PropertyMap::AddIfMissing}; }

// The rows of the patch table, in the order they are applied.
constexpr uint32_t kRowOrder[] = {
    0x700B9, 0x70098, 0x700C1, 0x1D0001, 0x1400D1, 0x30009, 0x700C2, 0x700A9, 0x700A5, 0x700B0,  0x700B1,  0x700B2,
    0x6004E, 0x60068, 0x60049, 0x60060,  0x6004A,  0x6004B, 0x6009E, 0x60065, 0x60064, 0x6008A,  0x6008B,  0x600B8,
    0x600AA, 0x600AB, 0x600AC, 0x600A6,  0x600A7,  0x600A8, 0x600C6, 0x60090, 0x60091, 0x1E0013, 0x1E0014, 0x1E0015,
    0x40001, 0x40002, 0x40003, 0x40004,  0x40005,  0x40006, 0x40007, 0x50001, 0x50002, 0x50004,  0x50005,  0x5000A,
    0x50006, 0x5000C, 0x50007, 0x50008,  0x50009,  0x50003, 0xC0002, 0xC0001, 0xC0003, 0x5000B,  0x6004C,  0x6004D,
    0x60062, 0x60061, 0x60066, 0x6006A,  0x6006B,  0x20173, 0xD000B, 0xD000C, 0xD000D, 0xD000E,  0xD001F,  0xD0020,
    0xD0029, 0xD002A, 0xD0001, 0xD0002,  0xD0015,  0xD005B, 0xD005D, 0xD005E, 0xD005C, 0x160001,
};

// Rows that only set the level at which a value is shown.
const std::map<uint32_t, int32_t>& ReadLevelRows() {
    static const std::map<uint32_t, int32_t> rows = [] {
        std::map<uint32_t, int32_t> m;
        for (uint32_t id :
             {0x1400D1u, 0x700A9u, 0x700A5u, 0x6004Eu, 0x60068u, 0x60049u, 0x60060u,  0x6004Au,  0x6004Bu,
              0x6009Eu,  0x60065u, 0x60064u, 0x6008Au, 0x6008Bu, 0x600B8u, 0x600AAu,  0x600ABu,  0x600ACu,
              0x600A6u,  0x600A7u, 0x600A8u, 0x600C6u, 0x60090u, 0x60091u, 0x1E0013u, 0x1E0014u, 0x1E0015u,
              0x40001u,  0x40002u, 0x40003u, 0x40004u, 0x40005u, 0x40006u, 0x50001u,  0x50005u,  0x5000Au,
              0x50006u,  0x5000Cu, 0xC0002u, 0xC0001u, 0xC0003u, 0x5000Bu, 0x6004Du,  0x60061u})
            m[id] = KESTROpc::AccessUser;
        for (uint32_t id : {0x6004Cu, 0x60066u, 0x6006Au})
            m[id] = KESTROpc::AccessOEM;
        for (uint32_t id :
             {0x700B0u, 0x700B1u, 0x700B2u, 0x50002u, 0x50004u, 0x50008u, 0x50009u, 0x50003u, 0x60062u, 0x6006Bu})
            m[id] = KESTROpc::AccessApplication;
        m[0x50007] = KESTROpc::AccessDeveloper;
        return m;
    }();
    return rows;
}

// The other rows, each with its settings in the order they are applied.
std::map<uint32_t, Settings> SettingRows() {
    const int32_t user = KESTROpc::AccessUser;
    const Settings hexCounter{Flag(kHexDisplay, true), Long(prop::kPrec, 4), ReadLevel(user)};
    const Settings generated{ReadLevel(user), {kGenerateTemplate, mv::Value(L"$"), PropertyMap::SetOrAdd}};
    auto ioItem = [user](const wchar_t* label) { return Settings{ReadLevel(user), WriteLevel(user), Label(label)}; };
    std::map<uint32_t, Settings> rows{
        {0x700B9, hexCounter},
        {0x70098, hexCounter},
        {0x700C1, generated},
        {0x1D0001, generated},
        {0x30009, {Flag(kHexDisplay, true), Long(prop::kPrec, 1)}},
        {0x700C2, {ReadLevel(user), Long(prop::kGroupIndex, 27)}},
        {0x40007, {ReadLevel(user), {prop::kUnit, mv::Value(L"W"), PropertyMap::SetOrAdd}}},
        {0x20173, {Long(prop::kPrec, 2)}},
        {0xD000B, ioItem(L"Setze Digitaleingang 1")},
        {0xD000C, ioItem(L"Setze Digitaleingang 2")},
        {0xD000D, ioItem(L"Setze Digitaleingang 3")},
        {0xD000E, ioItem(L"Setze Digitaleingang 4")},
        {0xD001F, ioItem(L"Setze Digitalausgang 1")},
        {0xD0020, ioItem(L"Setze Digitalausgang 2")},
        {0xD0029, ioItem(L"Setze Relais 1")},
        {0xD002A, ioItem(L"Setze Relais 2")},
        {0xD0001, ioItem(L"Setze Analogeingang 1")},
        {0xD0002, ioItem(L"Setze Analogeingang 2")},
        {0xD0015,
         {ReadLevel(user), WriteLevel(user), Number(prop::kLimitLo, 0.0), Number(prop::kLimitHi, 10.0),
          Label(L"Setze Analogausgang 1")}},
        {0xD005B,
         {ReadLevel(user), WriteLevel(user), Flag(kSpcIsStarted, false), Flag(kPermitZero, true),
          Number(kMinValueNeg, 0.0), Number(kMinValuePos, 0.0), Label(L"Fernsteuerung")}},
        {0xD005D,
         {ReadLevel(user), WriteLevel(user), Flag(kPermitZero, true), Number(kMinValueNeg, 0.0),
          Number(kMinValuePos, 0.0), Label(L"Sollwert")}},
        {0xD005E, ioItem(L"Freigabe")},
        {0xD005C,
         {{kBitmapFile, mv::Value(GetResourceFilePath(kStopBitmap)), PropertyMap::SetOrAdd},
          Label(L"Manuelle Steuerung Aus")}},
        {0x160001,
         {{prop::kLabel, mv::Value(L"Profinet Name"), PropertyMap::SetOrAdd},
          {prop::kKestroId, mv::Value(wxString()), PropertyMap::SetOrAdd}}},
    };
    return rows;
}

bool IsKind(const wxString& field, const wchar_t* kind) { return field.IsSameAs(kind, false); }

}  // namespace

void KestroParameterTemplates::ApplyBuiltInPatches() {
    mvx::ParameterObjectVector& vector = GetTemplateVector();
    const std::map<uint32_t, Settings> rows = SettingRows();
    for (uint32_t id : kRowOrder) {
        vector.Create(id);
        const auto level = ReadLevelRows().find(id);
        if (level != ReadLevelRows().end()) {
            vector.SetProperty(id, prop::kPwlRd, mv::Value(level->second), PropertyMap::SetOrAdd);
            continue;
        }
        const auto row = rows.find(id);
        if (row == rows.end())
            continue;
        for (const Setting& s : row->second)
            vector.SetProperty(id, s.name, s.value, s.mode);
    }
}

bool KestroParameterTemplates::ReadEtherCATDataTypes(wxWindow* parent, mv::ValueTable& in, mv::ValueTable& out) {
    const wxString path = GetResourceFilePath(kEtherCatFile);
    mvx::CsvTextFile csv;
    if (!templatefile::Open(parent, path, csv))
        return false;
    templatefile::RecordReader records(csv);
    wxArrayString fields;
    while (records.Next(fields, 3)) {
        const bool isIn = IsKind(fields[0], kKindIn);
        if (!isIn && !IsKind(fields[0], kKindOut)) {
            records.Report(mvx::libtext::LangErrorFileUnknownKey.GetText(records.LineText(), fields[0]));
            continue;
        }
        int32_t number = 0;
        if (!templatefile::ParseNonNegative(fields[1], number)) {
            records.BadFormat();
            continue;
        }
        (isIn ? in : out).SetEntry(number, fields[2]);
    }
    records.ShowErrors(parent, path);
    return true;
}

void KestroParameterTemplates::ApplyEtherCATDataTypes(wxWindow* parent) {
    mv::ValueTable in;
    mv::ValueTable out;
    if (!ReadEtherCATDataTypes(parent, in, out))
        return;
    mvx::ParameterObjectVector& vector = GetTemplateVector();
    for (uint32_t id = kFirstOutputMapping; id <= kLastOutputMapping; ++id)
        vector.SetProperty(id, prop::kEthercatDataTypes, mv::Value(in.ToText()), PropertyMap::SetOrAdd);
    for (uint32_t id = kFirstInputMapping; id <= kLastInputMapping; ++id)
        vector.SetProperty(id, prop::kEthercatDataTypes, mv::Value(out.ToText()), PropertyMap::SetOrAdd);
}
