/*
 * Fills an EtherCAT device description from a template: ordinary lines are copied, and each marker
 * line gives way to entries made from the drive's mapping parameters. ExportEtherCATDescription
 * walks the template lines and hands a marked one to EntryWriter, which appends to the same output
 * list as the copied lines, so the entries land exactly where the marker stood. The whole text is
 * built in memory and the output path is touched only at the end; a failure on the way therefore
 * leaves an existing file alone.
 */
#include "documents/ethercatexport.h"

#include "comm/driveids.h"
#include "documents/kestroparameterobjectvector.h"
#include "documents/propertynames.h"
#include "documents/shellservices.h"
#include "files/filehelpers.h"
#include "files/guiservices.h"
#include "files/libtexts.h"
#include "platform/textencoding.h"
#include "platform/xmlnode.h"
#include "texts/apptexts.h"

#include <wx/filename.h>

#include <cstdint>
#include <string>
#include <vector>

namespace {

constexpr const wchar_t* kTemplateFile = L"EtherCatTemplate.xml";
constexpr const wchar_t* kDataTypesFile = L"EtherCatDataTypes.csv";

// Both ends of the id range belong to it. The sub-index is counted from the first id, so the ids
// must be consecutive and in slot order.
struct MappingRange {
    const wchar_t* marker;
    uint32_t first;
    uint32_t last;
    const wchar_t* entryIndex;
};

// The input marker is looked for first.
constexpr MappingRange kRanges[] = {
    {L"<MvxInputEntry", SPF::Id::kFieldbusInput1, SPF::Id::kFieldbusInput8, L"#x3000"},
    {L"<MvxOutputEntry", SPF::Id::kFieldbusOutput1, SPF::Id::kFieldbusOutput4, L"#x2000"},
};

// The slots' sub-indices follow the two the profile reserves.
constexpr uint32_t kFirstSubIndex = 3;

// The template's lines, ISO 8859-1 (each byte is its own code point).
bool ReadTemplateLines(const wxString& path, std::vector<wxString>& lines) {
    std::string bytes;
    if (!mvx::ReadFileBytes(path, bytes))
        return false;
    wxString text;
    text.reserve(bytes.size());
    // From the code point: a char would go through the locale.
    for (const char c : bytes)
        text += wxUniChar(static_cast<uint32_t>(static_cast<unsigned char>(c)));
    lines = mvx::SplitLines(text);
    return true;
}

class EntryWriter {
public:
    EntryWriter(wxWindow* parent, const KestroParameterObjectVector& vector, std::vector<wxString>& out)
        : m_parent(parent), m_vector(vector), m_out(out) {}

    // False (reported) at a mapped parameter without a data type.
    bool Write(const MappingRange& range, const wxString& indent) {
        // Slots are visited in ascending id order, which also puts the entries in ascending
        // sub-index order.
        for (uint32_t id = range.first; id <= range.last; ++id) {
            const wxString name = m_vector.GetValueTableText(id, prop::kValue, wxString());
            // An empty slot still takes its sub-index.
            if (name.empty())
                continue;
            // Looked up for filled slots only: an unmapped slot can never cause the missing-type
            // error.
            const wxString type = m_vector.GetEtherCATDataTypeText(id, wxString());
            if (type.empty()) {
                ReportUnknownType(id);
                return false;
            }
            // Input slot 0x20072 gives 3 + 2 = 5, even when the two slots before it are empty; the
            // last input slot, 0x20077, gives 10.
            const uint32_t subIndex = kFirstSubIndex + (id - range.first);
            // Names come from the drive's texts: "<" or "&" in one must not
            // break the description.
            m_out.push_back(indent + L"<Entry>");
            m_out.push_back(indent + L"\t<Index>" + range.entryIndex + L"</Index>");
            // The cast makes the argument match %lu, since uint32_t need not be unsigned long on
            // each platform.
            m_out.push_back(indent + wxString::Format(L"\t<SubIndex>%lu</SubIndex>", static_cast<unsigned long>(subIndex)));
            m_out.push_back(indent + L"\t<BitLen>32</BitLen>");
            m_out.push_back(indent + L"\t<Name>" + xmlkit::XmlEscape(name, false) + L"</Name>");
            m_out.push_back(indent + L"\t<DataType>" + xmlkit::XmlEscape(type, false) + L"</DataType>");
            m_out.push_back(indent + L"</Entry>");
        }
        return true;
    }

private:
    void ReportUnknownType(uint32_t id) {
        // The user sees the number without its group: 0x20070 becomes 0x0070, shown as 112.
        const int16_t index = static_cast<int16_t>(id & 0xFFFF);
        mvx::ShowError(m_parent, apptext::ErrorE1403.GetText(wxString::Format(L"%d", index),
                                                             m_vector.GetString(id, prop::kValue, wxString()),
                                                             GetResourceFilePath(kDataTypesFile)));
    }

    wxWindow* m_parent;
    const KestroParameterObjectVector& m_vector;
    // The caller's list, to which it adds the copied lines between calls of Write; list and vector
    // must outlive the writer.
    std::vector<wxString>& m_out;
};

}  // namespace

bool ExportEtherCATDescription(wxWindow* parent, const KestroParameterObjectVector& vector,
                               const wxString& outputPath) {
    const wxString templatePath = GetResourceFilePath(kTemplateFile);
    // Tested before reading so that a missing template gets its own message with the path in it.
    if (!wxFileName::FileExists(templatePath)) {
        mvx::ShowError(parent, apptext::ErrorE1402.GetText(templatePath));
        return false;
    }
    std::vector<wxString> lines;
    if (!ReadTemplateLines(templatePath, lines))
        return false;

    std::vector<wxString> out;
    EntryWriter entries(parent, vector, out);
    for (const wxString& line : lines) {
        // May point into kRanges after the inner loop, because that loop takes its elements by
        // reference and the table is static.
        const MappingRange* marked = nullptr;
        int position = wxNOT_FOUND;
        for (const MappingRange& range : kRanges) {
            position = line.Find(range.marker);
            if (position != wxNOT_FOUND) {
                marked = &range;
                break;
            }
        }
        if (!marked) {
            out.push_back(line);
            continue;
        }
        // What stands before the marker becomes the indentation of each entry line: a marker at
        // position 2 behind two tabs indents by two tabs. The rest of the line is dropped, and
        // with no slot mapped nothing replaces it.
        if (!entries.Write(*marked, line.Left(static_cast<size_t>(position))))
            return false;
    }

    wxString text;
    for (const wxString& line : out)
        text << line << L"\r\n";
    // The template came in as one byte per character but goes out as UTF-8, so a byte such as 0xE4
    // leaves as the two bytes C3 A4.
    const std::string bytes = textenc::ToUtf8(text);
    if (mvx::WriteFileAtomically(outputPath, {bytes}) != mvx::ReplaceFileError::None) {
        mvx::ShowError(parent, mvx::libtext::ErrorFileCreate.GetText(outputPath));
        return false;
    }
    return true;
}
