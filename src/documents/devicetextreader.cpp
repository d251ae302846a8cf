// The reader of the translated device texts: labels, value tables, group
// names, error and state texts, one language column of a CSV file.

#include "documents/inverterparametertemplates.h"

#include "comm/driveids.h"
#include "comm/spfnativeid.h"
#include "core/valuetable.h"
#include "documents/propertynames.h"
#include "documents/templatefile.h"
#include "files/languagetexts.h"
#include "files/libtexts.h"
#include "texts/reporterror.h"

namespace {

using mvx::libtext::LangErrorFileIndex;
using mvx::libtext::LangErrorFileUnknownKey;
using mvx::libtext::LangErrorTextTooLong;

constexpr PropertyMap::SetMode kSet = PropertyMap::SetOrAdd;
// Parameter and MMI names are 16-byte texts in the drive's records.
constexpr size_t kDeviceLabelLength = 16;
// Power-stage errors follow the 31 application errors in one list.
constexpr uint32_t kLastAppErrorKestro = 31;
constexpr uint32_t kLastAppErrorPendaro = 79;
constexpr uint32_t kLastPowerError = 31;
// Power error 1 goes to entry 32 and power error 31 to entry 62, which still fits the 64 entries
// of a Kestro list.
constexpr uint32_t kPowerErrorOffset = 31;

// Numbers of entries, not highest indexes: 80 error entries hold application errors up to 79. Both
// error keys start at 1, so no row fills entry 0 and it keeps its preset text.
struct ListSizes {
    size_t errors;
    size_t states;
};

ListSizes SizesOf(int32_t type) {
    switch (type) {
    case InverterParameterTemplates::DeviceKestro: return {64, 8};
    case InverterParameterTemplates::DevicePendaro: return {80, 9};
    // An unknown type gets empty lists, so its error and state rows are all reported as wrong
    // indexes.
    default: return {0, 0};
    }
}

wxString IndexText(uint32_t index) { return wxString::Format(L"%u", index); }

// Sets entry `index` of a text list; false when the list has no such entry.
bool SetListText(wxArrayString& list, uint32_t index, const wxString& text) {
    if (index >= list.size())
        return false;
    list[index] = text;
    return true;
}

// Collects the value-table rows of one id until another id begins.
class PendingValueTable {
public:
    // Rows gather in m_text and reach the vector only in Store. There is no destructor that
    // stores, so the user of this class must call Store after the last row.
    explicit PendingValueTable(mvx::ParameterObjectVector& vector) : m_vector(vector) {}

    void Begin(uint32_t id) {
        if (id != m_id)
            Store();
        m_id = id;
    }
    uint32_t GetId() const { return m_id; }
    // The rows 0/Off and 1/On become "0:Off" and "1:On" with kSeparator between them. Begin must
    // have set the id first.
    void Append(const wxString& value, const wxString& text) {
        if (!m_text.empty())
            m_text += mv::ValueTable::kSeparator;
        m_text << value << L':' << text;
    }
    // A later block of rows for the same id replaces the earlier table.
    void Store() {
        // An id without rows leaves the vector untouched, so Begin may call this before the first
        // table exists.
        if (m_text.empty())
            return;
        m_vector.Create(m_id);
        m_vector.SetProperty(m_id, prop::kValueTable, mv::Value(m_text), kSet);
        m_text.clear();
    }

private:
    mvx::ParameterObjectVector& m_vector;
    uint32_t m_id = 0;
    wxString m_text;
};

// The rows that are neither value tables nor labels; an error text or empty.
wxString ApplyTextRow(const wxString& key, uint32_t index, const wxString& text, int32_t type, const wxString& line,
                      wxArrayString& errorTexts, wxArrayString& stateTexts,
                      InverterParameterTemplates::GroupTextTable& groupTexts) {
    // Prepared once because three of the keys below can need it. Group rows are accepted here
    // whatever their index.
    const wxString wrongIndex = LangErrorFileIndex.GetText(line, IndexText(index));
    if (key == L"group") {
        InverterParameterTemplates::SetGroupText(index, text, groupTexts);
        return wxString();
    }
    if (key == L"apperror") {
        // The range is checked before the list size: on a Kestro, application error 32 would fit
        // the list but overwrite the text of power error 1.
        const uint32_t last =
            type == InverterParameterTemplates::DevicePendaro ? kLastAppErrorPendaro : kLastAppErrorKestro;
        return index >= 1 && index <= last && SetListText(errorTexts, index, text) ? wxString() : wrongIndex;
    }
    if (key == L"pwrerror")
        return index >= 1 && index <= kLastPowerError && SetListText(errorTexts, index + kPowerErrorOffset, text)
                   ? wxString()
                   : wrongIndex;
    // States count from 0 and only the list size limits them: 0 to 7 on a Kestro, 0 to 8 on a
    // Pendaro.
    if (key == L"actstate")
        return SetListText(stateTexts, index, text) ? wxString() : wrongIndex;
    return LangErrorFileUnknownKey.GetText(line, key);
}

// The number at the start of a text, 0 when it has none.
size_t LeadingColumn(const wxString& text) {
    size_t column = 0;
    for (wxUniChar c : text) {
        // Testing the size before multiplying keeps a long row of digits from overflowing; the
        // result cannot exceed 10009.
        if (c < '0' || c > '9' || column > 1000)
            break;
        column = column * 10 + (c - '0');
    }
    return column;
}

// Fields are separated by '|' and counted from 0: index 2 of "a|b|3" gives "3". A field past the
// end comes back empty, which LeadingColumn turns into 0.
wxString EntryField(const wxString& entry, size_t index) {
    wxString rest = entry;
    for (size_t i = 0; i < index; ++i)
        rest = rest.AfterFirst('|');
    return rest.BeforeFirst('|');
}

}  // namespace

bool InverterParameterTemplates::ReadDeviceTextFiles(wxWindow* parent, mvx::ParameterObjectVector& vector,
                                                     DeviceType type, wxArrayString& errorTexts,
                                                     wxArrayString& stateTexts, const wxString& mainName,
                                                     const wxString& customName, GroupTextTable& groupTexts,
                                                     bool reload, const wxString& languageCode) {
    // The presets mark texts that the files do not supply. A reload must not reset the lists,
    // because it skips the rows that would fill them again.
    if (!reload) {
        const ListSizes sizes = SizesOf(type);
        errorTexts.assign(sizes.errors, L"?");
        stateTexts.assign(sizes.states, L"?");
    }
    const wxString entry = mvx::FindLanguage(languageCode, mainName, true);
    if (entry.empty()) {
        ReportError(parent, mvx::libtext::LangErrorResource.GetText(mainName, languageCode));
        return false;
    }
    const wxString path = mvx::GetLanguageEntryFile(entry);
    // The third field of the language entry names the CSV column of that language. Column 0 holds
    // the row keys, so 0 can stand for a missing number.
    const size_t column = LeadingColumn(EntryField(entry, 2));
    if (path.empty() || column == 0) {
        ReportError(parent, mvx::libtext::LangErrorResource.GetText(mainName, EntryField(entry, 0)));
        return false;
    }
    ReadDeviceTextCSV(parent, path, column, vector, reload, type, errorTexts, stateTexts, groupTexts);
    CheckTemplates(parent, path, vector);
    // The custom file is optional and is passed over without a message when it has no usable
    // entry. It is read after the main file so that its rows replace the main ones.
    if (!reload) {
        const wxString custom = mvx::FindLanguage(languageCode, customName, true);
        const wxString customPath = mvx::GetLanguageEntryFile(custom);
        const size_t customColumn = LeadingColumn(EntryField(custom, 2));
        if (!custom.empty() && !customPath.empty() && customColumn != 0)
            ReadDeviceTextCSV(parent, customPath, customColumn, vector, false, type, errorTexts, stateTexts,
                              groupTexts);
    }
    return true;
}

// Each row is handled by its key: table copies, value-table rows, labels, then the remaining
// texts. A bad row is reported and skipped while reading goes on; the result is false only when
// the file cannot be opened. With reload set, only labels and units are applied.
bool InverterParameterTemplates::ReadDeviceTextCSV(wxWindow* parent, const wxString& path, size_t column,
                                                   mvx::ParameterObjectVector& vector, bool reload, DeviceType type,
                                                   wxArrayString& errorTexts, wxArrayString& stateTexts,
                                                   GroupTextTable& groupTexts) {
    mvx::CsvTextFile csv;
    if (!templatefile::Open(parent, path, csv))
        return false;
    templatefile::RecordReader records(csv);
    wxArrayString fields;
    PendingValueTable pending(vector);
    while (records.Next(fields, 2)) {
        uint16_t index = 0;
        if (!records.Index(fields, 2, index))
            continue;
        const wxString& key = fields[0];
        if (key == L"copypvalues") {
            if (reload)
                continue;
            if (fields.size() < 3) {
                records.TooFewFields();
                continue;
            }
            // The source may be the table still being collected. Until it is stored, the vector
            // does not hold it and the copy would miss it.
            pending.Store();
            uint16_t source = 0;
            if (!records.Index(fields, 3, source))
                continue;
            // Rows are read in file order: the source's table must stand above.
            const uint32_t id = SPF::ParameterIdFromIndex(index);
            if (id == 0) {
                records.Report(LangErrorFileIndex.GetText(records.LineText(), IndexText(index)));
                continue;
            }
            vector.Create(id);
            vector.SetPropertyFrom(id, prop::kValueTable, vector.GetProperties(SPF::ParameterIdFromIndex(source)));
            continue;
        }
        // Checked only after the copy rows, which carry a source index instead of a text and may
        // be shorter than the language column requires.
        if (fields.size() < column + 1) {
            records.TooFewFields();
            continue;
        }
        const wxString& text = fields[column];
        if (key == L"pvalue" || key == L"actvalint_tab") {
            if (reload)
                continue;
            // Both keys build value tables but address different objects: parameters, or entries
            // of the word value group.
            pending.Begin(key == L"pvalue" ? SPF::ParameterIdFromIndex(index)
                                           : SPF::GroupId(SPF::Group::kWordValue) | index);
            // A row whose index gives no id is dropped. Begin has already stored the previous
            // table by then, so that one is not lost.
            if (pending.GetId() != 0)
                pending.Append(GetFieldOr(fields, 3), text);
            continue;
        }
        // An id of 0 means that the key names no object with a label; the row then falls through
        // to ApplyTextRow.
        if (const uint32_t id = MakeNativeIdFromKey(key, index, type)) {
            wxString label = text;
            // An overlong Kestro label is reported but still used, cut to its first 16 characters.
            if (type == DeviceKestro && (key == L"parameter" || key == L"mmi") && label.length() > kDeviceLabelLength) {
                records.Report(
                    LangErrorTextTooLong.GetText(records.LineText(), key, wxString::Format(L"%d", int(index))));
                label.Truncate(kDeviceLabelLength);
            }
            vector.CreateWithProperty(id, prop::kLabel, mv::Value(label), kSet);
            // The helper counts fields from 1, so field 3 is fields[2]. The check is needed
            // because a language in column 1 only guarantees two fields.
            if (type == DevicePendaro && HasFieldText(fields, 3))
                vector.SetProperty(id, prop::kUnit, mv::Value(fields[2]), kSet);
            continue;
        }
        if (reload)
            continue;
        const wxString error =
            ApplyTextRow(key, index, text, type, records.LineText(), errorTexts, stateTexts, groupTexts);
        if (!error.empty())
            records.Report(error);
    }
    // No further id follows to flush the last table, so it is stored here.
    pending.Store();
    records.ShowErrors(parent, path);
    return true;
}
