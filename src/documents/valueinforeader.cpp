// The readers of the known values ("valueinfo.csv") and of the developer's
// extra actual values ("actualvalues.csv").

#include "documents/inverterparametertemplates.h"

#include "comm/driveids.h"
#include "documents/propertynames.h"
#include "documents/shellservices.h"
#include "documents/templatefile.h"
#include "files/libtexts.h"

#include <wx/filename.h>

#include <cstdint>

namespace {

constexpr PropertyMap::SetMode kSet = PropertyMap::SetOrAdd;
// Values the user level may see; the developer's own values need level 4.
constexpr int32_t kValueInfoReadLevel = KESTROpc::AccessUser;
constexpr int32_t kDeveloperReadLevel = KESTROpc::AccessApplication;
// Developer values sort behind the regular ones: record L gets L + 99.
constexpr uint32_t kDeveloperPositionBase = 99;

// The decimal number at the start of a text, -1 when it has none.
int32_t LeadingNumber(const wxString& text) {
    // Stays -1 until a digit is seen: "12a" gives 12, "a12" and an empty text give -1.
    int64_t number = -1;
    for (wxUniChar c : text) {
        if (c < '0' || c > '9')
            break;
        number = (number < 0 ? 0 : number) * 10 + (c - '0');
        // Tested after each digit, so the 64-bit number cannot overflow however long the text is:
        // 2147483648 already ends with -1.
        if (number > INT32_MAX)
            return -1;
    }
    return static_cast<int32_t>(number);
}

// Field 5 ("prec") or 6 ("group_index") of a value row.
void ReadCount(const wxArrayString& fields, size_t field, uint32_t id, const wchar_t* name,
               mvx::ParameterObjectVector& vector, templatefile::RecordReader& records) {
    // The column is optional: without text the property is left unset and no error is recorded,
    // while text that is not a non-negative number reports the row but keeps its other properties.
    if (!InverterParameterTemplates::HasFieldText(fields, field))
        return;
    int32_t number = 0;
    if (templatefile::ParseNonNegative(fields[field - 1], number))
        vector.SetProperty(id, name, mv::Value(number), kSet);
    else
        records.BadFormat();
}

}  // namespace

// Turns each row into an object in the vector: key and index give the id, then come label, unit,
// precision, group index and two version limits. A bad row is recorded and the loop goes on, so
// the result is true even when rows were rejected; false means that the file could not be opened.
bool InverterParameterTemplates::ReadValueInfoCSV(wxWindow* parent, DeviceType type, const wxString& fileName,
                                                  mvx::ParameterObjectVector& vector) {
    const wxString path = GetResourceFilePath(fileName);
    mvx::CsvTextFile csv;
    if (!templatefile::Open(parent, path, csv))
        return false;
    templatefile::RecordReader records(csv);
    wxArrayString fields;
    // Two fields are enough for Next because the label is tested separately below. A short row
    // with a bad index is therefore reported for its index, not for its length.
    while (records.Next(fields, 2)) {
        uint16_t index = 0;
        if (!records.Index(fields, 2, index))
            continue;
        if (!HasFieldText(fields, 3)) {
            records.TooFewFields();
            continue;
        }
        const wxString& key = fields[0];
        const uint32_t id = MakeNativeIdFromKey(key, index, type);
        if (id == 0) {
            // Id 0 means that key and index gave no id. The group number tells the two causes
            // apart: 0 for a key that is not known, otherwise the index is at fault.
            if (GetGroupNumber(key) == 0)
                records.Report(mvx::libtext::LangErrorFileUnknownKey.GetText(records.LineText(), key));
            else
                records.Report(mvx::libtext::LangErrorFileIndex.GetText(records.LineText(),
                                                                        wxString::Format(L"%u", unsigned(index))));
            continue;
        }
        vector.Create(id);
        vector.SetProperty(id, prop::kDefaultLabel, mv::Value(fields[2]), kSet);
        // Such a row carries nothing but its label and the flag, so it leaves before the read
        // level, unit, counts and version limits are set.
        if (key == L"nodatasets") {
            vector.SetProperty(id, prop::kNoDataSet, mv::Value(true), kSet);
            continue;
        }
        vector.SetProperty(id, prop::kPwlRd, mv::Value(kValueInfoReadLevel), kSet);
        if (HasFieldText(fields, 4))
            vector.SetProperty(id, prop::kUnit, mv::Value(fields[3]), kSet);
        ReadCount(fields, 5, id, prop::kPrec, vector, records);
        ReadCount(fields, 6, id, prop::kGroupIndex, vector, records);
        const size_t line = records.Line() - 1;
        ReadVersionColumns(fields, records.Errors(), line, 7, 8, 0, id, prop::kMinVersion, vector);
        ReadVersionColumns(fields, records.Errors(), line, 9, 10, 0xFFFFFFFFu, id, prop::kMaxVersion, vector);
    }
    records.ShowErrors(parent, path);
    return true;
}

// Adds the developer's float values to a vector that may already hold some of them. Each row needs
// index, label, unit and precision. Reading after the regular values matters, because a value
// found in the vector loses its version limits and takes the label, unit, position and read level
// given here.
void InverterParameterTemplates::ReadActualValuesCSV(wxWindow* parent, mvx::ParameterObjectVector& vector) {
    // Below level 4 the file is not even looked for, so users at lower levels see no errors from
    // it.
    if (KESTROpc::GetAccessLevel() < kDeveloperReadLevel)
        return;
    const wxString path = GetDeveloperFilePath(L"actualvalues.csv");
    // Most installations have no developer folder: nothing to report.
    if (!wxFileName::FileExists(path))
        return;
    mvx::CsvTextFile csv;
    if (!templatefile::Open(parent, path, csv))
        return;
    templatefile::RecordReader records(csv);
    wxArrayString fields;
    while (records.Next(fields, 4)) {
        uint16_t index = 0;
        if (!records.Index(fields, 1, index))
            continue;
        // The 16-bit index is merged into the low half of the group's id, so the rows of this file
        // address float values only.
        const uint32_t id = SPF::GroupId(SPF::Group::kFloatValue) | index;
        // Without a range the value counts for every firmware version.
        if (vector.Contains(id)) {
            vector.RemoveProperty(id, prop::kMaxVersion);
            vector.RemoveProperty(id, prop::kMinVersion);
        }
        vector.Create(id);
        vector.SetProperty(id, prop::kLabel, mv::Value(fields[1]), kSet);
        vector.SetProperty(id, prop::kUnit, mv::Value(fields[2]), kSet);
        // A precision without a leading digit is stored as -1 and not reported as a bad row.
        vector.SetProperty(id, prop::kPrec, mv::Value(LeadingNumber(fields[3])), kSet);
        const uint32_t position = static_cast<uint32_t>(records.Line() + kDeveloperPositionBase);
        vector.SetProperty(id, prop::kGroupIndex, mv::Value(position), kSet);
        vector.SetProperty(id, prop::kPwlRd, mv::Value(kDeveloperReadLevel), kSet);
    }
    records.ShowErrors(parent, path);
}
