/*
 * Turns a parameter vector into an XML element tree and back. WriteParameterList and
 * ReadParameterList set up the XML writer or reader and leave the walk to the base class, whose
 * Write or Read calls the virtual steps: Begin, one object writer or reader per parameter, then
 * End. The properties pass through WritePropertyMap and ReadPropertyMap as attribute texts, with
 * the type name beside the value so that it can be rebuilt. Writing stops at the first object that
 * fails, while reading steps over a refused value and keeps the first fault for the caller.
 */
#include "core/parameterlistxml.h"

#include "core/clocaleguard.h"
#include "core/value.h"
#include "platform/textencoding.h"

#include <algorithm>
#include <string>
#include <clocale>
#include <cstring>

namespace mvx {

namespace {

const char kList[] = "parameterlist";
const char kParameter[] = "parameter";
const char kMap[] = "property-map";
const char kProperty[] = "property";

// A type name as the writer stores it (the names are ASCII).
std::string TypeNameText(mv::ValueType type) {
    std::string text;
    for (const wchar_t* p = mv::Value::TypeNameOf(type); *p; ++p)
        text += static_cast<char>(*p);
    return text;
}

// The value a stored type name and text stand for; false when the type is
// not one of ours or the text does not read as that type, where taking
// the value would turn it into null or 0 without a word.
bool StoredValue(const wchar_t* typeName, const wchar_t* text, mv::Value& value) {
    bool unknown = false;
    const mv::ValueType type = mv::Value::ParseTypeName(typeName, &unknown);
    // Tested before the conversion, so that a type that is not recognised never reaches
    // SetFromText.
    if (unknown)
        return false;
    return value.SetFromText(type, text) == mv::ValueOk;
}

bool StoredValue(const wxString& typeName, const wxString& text, mv::Value& value) {
    return StoredValue(typeName.wc_str(), text.wc_str(), value);
}

// The wide form of an attribute in a buffer reused for every property, so
// that reading thousands of them allocates only what the list keeps; an
// absent attribute reads as an empty text.
const wchar_t* Wide(const char* utf8, std::wstring& buffer) {
    textenc::FromUtf8(utf8 ? utf8 : "", utf8 ? std::strlen(utf8) : 0, buffer);
    // The pointer belongs to the buffer and holds only until the buffer is filled again.
    return buffer.c_str();
}

}  // namespace

bool ParseParameterId(const wxString& text, uint32_t& id) {
    if (!text.StartsWith(wxS("#")))
        return false;
    size_t pos = 1;
    // "#0x1F" starts at its "1", while "#0" is too short for a prefix and keeps its zero as a
    // digit. "#0x" leaves no digit behind the prefix and is refused below.
    if (text.length() > 2 && text[1] == '0' && (text[2] == 'x' || text[2] == 'X'))
        pos = 3;
    if (pos >= text.length())
        return false;
    // 64 bits wide so that the range test can see an overflow: v is at most 0xFFFFFFFF before a
    // step, and v * 16 + 15 still fits. "#1F" gives 1, then 1 * 16 + 15 = 31; "#100000000" passes
    // the limit at its ninth digit. Leading zeros do not count against it.
    uint64_t v = 0;
    for (; pos < text.length(); ++pos) {
        const wxUniChar c = text[pos];
        int digit;
        if (c >= '0' && c <= '9')
            digit = int(c.GetValue() - '0');
        else if (c >= 'a' && c <= 'f')
            digit = int(c.GetValue() - 'a' + 10);
        else if (c >= 'A' && c <= 'F')
            digit = int(c.GetValue() - 'A' + 10);
        else
            return false;
        v = v * 16 + uint64_t(digit);
        if (v > 0xFFFFFFFFull)
            return false;
    }
    // Set only on success; a refused text leaves the caller's id as it was.
    id = uint32_t(v);
    return true;
}

bool ParameterObjectVectorWriter::Write(const ParameterObjectVector& vector, const IdList* ids) {
    // Must live until the return, because the value texts are made further down, in
    // WritePropertyMap.
    mv::CLocaleGuard guard(LC_NUMERIC);
    if (!Begin())
        return false;
    bool ok = true;
    // Sorted once: a file's list names thousands of the vector's objects.
    IdList listed;
    if (ids) {
        // A copy, as the caller's list is const and binary_search needs ascending order.
        listed = *ids;
        std::sort(listed.begin(), listed.end());
    }
    for (size_t i = 0; i < vector.GetCount(); ++i) {
        const ParameterObject* object = vector.GetAt(i);
        // A null `ids` writes the whole vector, an empty list nothing. A null object is not
        // skipped here: WriteObject refuses it, which ends the walk with false.
        if (ids && object && !std::binary_search(listed.begin(), listed.end(), object->GetId()))
            continue;
        ParameterObjectWriter* writer = CreateObjectWriter();
        ok = WriteObject(object, writer);
        // Released before the result is looked at, so that a failed object does not leak its
        // writer.
        ReleaseObjectWriter(writer);
        if (!ok)
            break;
    }
    // End stands first so that it runs after a failed object too.
    return End() && ok;
}

bool ParameterObjectVectorWriter::WriteObject(const ParameterObject* object, ParameterObjectWriter* writer) {
    if (!writer || !object || !writer->Begin())
        return false;
    // Padded to eight digits: id 0x1F becomes "#0000001f", which ParseParameterId reads back as
    // 31. The cast gives %lx the type it expects.
    const bool idOk = writer->SetId(wxString::Format("#%08lx", static_cast<unsigned long>(object->GetId())));
    const bool propertiesOk = idOk && writer->WriteProperties(object->GetProperties());
    // Called even when the id or the properties failed, so that a Begin that succeeded has its
    // End.
    const bool endOk = writer->End();
    return idOk && propertiesOk && endOk;
}

// The element joins the tree on construction, which leaves Begin and End nothing to do.
ParameterObjectXMLWriter::ParameterObjectXMLWriter(xmlkit::XmlNode& list) : m_element(list.AddChild(kParameter)) {}

bool ParameterObjectXMLWriter::SetId(const wxString& id) {
    m_element.AddAttribute("id", id);
    return true;
}

bool ParameterObjectXMLWriter::WriteProperties(const PropertyMap& properties) {
    return WritePropertyMap(m_element, properties);
}

ParameterObjectVectorXMLWriter::ParameterObjectVectorXMLWriter(xmlkit::XmlNode& parent)
    : m_list(parent.AddChild(kList)) {}

ParameterObjectWriter* ParameterObjectVectorXMLWriter::CreateObjectWriter() {
    // Owned by the caller until it goes back through ReleaseObjectWriter, which deletes it.
    return new ParameterObjectXMLWriter(m_list);
}

bool ParameterObjectVectorXMLWriter::ReleaseObjectWriter(ParameterObjectWriter* writer) {
    delete writer;
    return true;
}

bool ParameterObjectVectorReader::Read(ParameterObjectVector& vector) {
    mv::CLocaleGuard guard(LC_NUMERIC);
    // Cleared first, so that GetFault speaks of this read and not of an earlier one.
    m_fault = ParameterListFault();
    if (!Begin()) {
        m_fault.kind = ParameterListFault::Kind::NoList;
        return false;
    }
    // Goes false for failures that end the loop, unlike `lossy` below.
    bool ok = true;
    // Set when something stored was not taken over; reading goes on, so
    // that one bad entry costs nothing else, but the caller learns of it.
    bool lossy = false;
    size_t entry = 0;
    // Only the first fault is told: the one a user looks for first.
    auto fault = [&](ParameterListFault::Kind kind, const wxString& id, const RefusedProperty& property) {
        if (m_fault.kind != ParameterListFault::Kind::None)
            return;
        m_fault.kind = kind;
        m_fault.entry = entry;
        m_fault.id = id;
        m_fault.property = property;
    };
    for (;;) {
        ParameterObjectReader* reader = NextObjectReader();
        if (!reader)
            break;
        ++entry;
        if (!reader->Begin()) {
            ok = false;
            fault(ParameterListFault::Kind::Other, wxString(), {});
        } else {
            wxString idText;
            reader->GetId(idText);
            // A text without "#" ends the read, whereas one such as "#xyz" fails in
            // ParseParameterId and costs only its own entry.
            if (!idText.StartsWith(wxS("#"))) {
                ok = false;
                fault(ParameterListFault::Kind::BadId, idText, {});
                break;
            }
            uint32_t id = 0;
            if (!ParseParameterId(idText, id)) {
                // Reading it as some other id would overwrite a parameter
                // the file does not name.
                lossy = true;
                fault(ParameterListFault::Kind::BadId, idText, {});
            } else {
                vector.Create(id, nullptr);
                // Looked up by id, so that an object the vector held before is updated in the same
                // way as a new one.
                ParameterObject* object = vector.Find(id);
                wxString type;
                reader->GetType(type);
                if (!type.empty()) {
                    // The older form: only the main value, as attributes.
                    wxString text;
                    reader->GetValue(text);
                    mv::Value value;
                    // The order of the tests matters: the text is converted before SetProperty
                    // runs, so an unreadable value does not replace the one in the vector.
                    if (!object || !StoredValue(type, text, value) ||
                        !vector.SetProperty(id, wxS("value"), value, PropertyMap::SetOrAdd, nullptr)) {
                        lossy = true;
                        fault(ParameterListFault::Kind::Refused, idText, {wxS("value"), type, text});
                    }
                }
                if (!object) {
                    lossy = true;
                    fault(ParameterListFault::Kind::Other, idText, {});
                } else if (!reader->ReadProperties(object->GetProperties())) {
                    lossy = true;
                    RefusedProperty refused;
                    fault(reader->GetRefused(refused) ? ParameterListFault::Kind::Refused
                                                      : ParameterListFault::Kind::Other,
                          idText, refused);
                }
            }
            ok = reader->End() && ok;
            if (!ok)
                fault(ParameterListFault::Kind::Other, idText, {});
        }
        // The call stands left of && so that a reader whose Begin or End failed is still released.
        ok = ReleaseObjectReader(reader) && ok;
        if (!ok) {
            // Has no effect when a more exact fault was noted above, since the first one stays.
            fault(ParameterListFault::Kind::Other, wxString(), {});
            break;
        }
    }
    if (!End() && m_fault.kind == ParameterListFault::Kind::None)
        m_fault.kind = ParameterListFault::Kind::Other;
    return m_fault.kind == ParameterListFault::Kind::None && ok && !lossy;
}

bool ParameterObjectXMLReader::GetId(wxString& id) {
    id = m_element.GetAttribute("id");
    return true;
}

bool ParameterObjectXMLReader::GetValue(wxString& value) {
    value = m_element.GetAttribute("value");
    return true;
}

bool ParameterObjectXMLReader::GetType(wxString& type) {
    type = m_element.GetAttribute("type");
    return true;
}

bool ParameterObjectXMLReader::ReadProperties(PropertyMap& properties) {
    // Starts at 0 because ReadPropertyMap returns without writing it when the element has no
    // property-map; such an object counts as read whole.
    int dropped = 0;
    m_refused = RefusedProperty();
    ReadPropertyMap(m_element, properties, &dropped, &m_refused);
    m_hasRefused = dropped != 0;
    return dropped == 0;
}

bool ParameterObjectXMLReader::GetRefused(RefusedProperty& refused) const {
    if (m_hasRefused)
        refused = m_refused;
    return m_hasRefused;
}

ParameterObjectVectorXMLReader::ParameterObjectVectorXMLReader(const xmlkit::XmlNode& parent)
    : m_list(parent.GetChild(kList)) {}

bool ParameterObjectVectorXMLReader::Begin() {
    if (m_list.IsEmpty())
        return false;
    m_count = m_list.ChildCount(kParameter);
    m_position = 0;
    return true;
}

ParameterObjectReader* ParameterObjectVectorXMLReader::NextObjectReader() {
    if (m_position >= m_count)
        return nullptr;
    // Only the first element is looked up by index; after that each step goes on from the current
    // one, so m_current must not be changed between calls.
    m_current = m_position == 0 ? m_list.GetChild(kParameter, 0) : m_current.GetNextSibling(kParameter);
    ++m_position;
    m_reader.SetElement(m_current);
    // The same member serves every entry: the pointer is not to be deleted, and the next call
    // turns it to another element.
    return &m_reader;
}

bool WriteParameterList(xmlkit::XmlNode& element, const ParameterObjectVector& vector, const IdList* ids) {
    ParameterObjectVectorXMLWriter writer(element);
    return writer.Write(vector, ids);
}

bool ReadParameterList(const xmlkit::XmlNode& element, ParameterObjectVector& vector, ParameterListFault* fault) {
    ParameterObjectVectorXMLReader reader(element);
    const bool read = reader.Read(vector);
    // Copied out because the reader ends with this function. After a successful read it holds
    // Kind::None.
    if (fault)
        *fault = reader.GetFault();
    return read;
}

bool WritePropertyMap(xmlkit::XmlNode& element, const PropertyMap& properties) {
    // No empty property-map is written; ReadPropertyMap takes a missing one as zero properties.
    if (properties.GetCount() == 0)
        return true;
    xmlkit::XmlNode map = element.AddChild(kMap);
    for (size_t i = 0; i < properties.GetCount(); ++i) {
        const PropertyMap::Entry* e = properties.GetEntry(i);
        xmlkit::XmlNode p = map.AddChild(kProperty);
        p.AddAttribute("key", e->GetName());
        p.AddAttribute("type", TypeNameText(e->GetValue().GetType()).c_str());
        p.AddAttribute("value", e->GetValue().ToString(wxString()));
    }
    return true;
}

void WritePropertyElement(xmlkit::XmlNode& element, const wxString& key, const wxString& typeName,
                          const wxString& valueText) {
    xmlkit::XmlNode p = element.AddChild(kProperty);
    p.AddAttribute("key", key);
    p.AddAttribute("type", typeName);
    p.AddAttribute("value", valueText);
}

int ReadPropertyMap(const xmlkit::XmlNode& element, PropertyMap& properties, int* dropped,
                    RefusedProperty* firstDropped) {
    const xmlkit::XmlNode map = element.GetChild(kMap);
    if (map.IsEmpty())
        return 0;
    const int count = map.ChildCount(kProperty);
    // Room for the entries already there plus all that may be added, so that the list need not
    // grow step by step.
    properties.Reserve(properties.GetCount() + size_t(count));
    int refused = 0;
    static const char* const kNames[] = {"key", "type", "value"};
    const char* found[3];
    std::wstring key, type, text;
    xmlkit::XmlNode p = map.GetChild(kProperty, 0);
    for (int i = 0; i < count; ++i, p = p.GetNextSibling(kProperty)) {
        // `found` follows the order of kNames: key, type, value.
        p.FindAttributesUtf8(kNames, found, 3);
        Wide(found[0], key);
        mv::Value value;
        // Each text has its own buffer, so neither Wide call can overwrite the other's result
        // within this one argument list.
        if (!StoredValue(Wide(found[1], type), Wide(found[2], text), value) ||
            !properties.Set(PropertyKey(key), std::move(value), PropertyMap::SetOrAdd)) {
            if (refused == 0 && firstDropped)
                *firstDropped = {wxString(key), wxString(type), wxString(text)};
            ++refused;
        }
    }
    if (dropped)
        *dropped = refused;
    // Refused properties are included: 5 elements with 2 refused return 5 and set `dropped` to 2.
    return count;
}

}  // namespace mvx
