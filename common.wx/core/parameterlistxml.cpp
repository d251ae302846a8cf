#include "core/parameterlistxml.h"

#include "core/clocaleguard.h"
#include "core/value.h"

#include <algorithm>
#include <clocale>

namespace mvx {

namespace {

const wxString kList = wxS("parameterlist");
const wxString kParameter = wxS("parameter");
const wxString kMap = wxS("property-map");
const wxString kProperty = wxS("property");

// The value a stored type name and text stand for; false when the type is
// not one of ours or the text does not read as that type, where taking
// the value would turn it into null or 0 without a word.
bool StoredValue(const wxString& typeName, const wxString& text, mv::Value& value) {
    bool unknown = false;
    const mv::ValueType type = mv::Value::ParseTypeName(typeName, &unknown);
    if (unknown)
        return false;
    return value.SetFromText(type, text) == mv::ValueOk;
}

}  // namespace

bool ParseParameterId(const wxString& text, uint32_t& id) {
    if (!text.StartsWith(wxS("#")))
        return false;
    size_t pos = 1;
    if (text.length() > 2 && text[1] == '0' && (text[2] == 'x' || text[2] == 'X'))
        pos = 3;
    if (pos >= text.length())
        return false;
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
    id = uint32_t(v);
    return true;
}

bool ParameterObjectVectorWriter::Write(const ParameterObjectVector& vector, const IdList* ids) {
    mv::CLocaleGuard guard(LC_NUMERIC);
    if (!Begin())
        return false;
    bool ok = true;
    for (size_t i = 0; i < vector.GetCount(); ++i) {
        const ParameterObject* object = vector.GetAt(i);
        if (ids && object && std::find(ids->begin(), ids->end(), object->GetId()) == ids->end())
            continue;
        ParameterObjectWriter* writer = CreateObjectWriter();
        ok = WriteObject(object, writer);
        ReleaseObjectWriter(writer);
        if (!ok)
            break;
    }
    return End() && ok;
}

bool ParameterObjectVectorWriter::WriteObject(const ParameterObject* object, ParameterObjectWriter* writer) {
    if (!writer || !object || !writer->Begin())
        return false;
    const bool idOk = writer->SetId(wxString::Format("#%08lx", static_cast<unsigned long>(object->GetId())));
    const bool propertiesOk = idOk && writer->WriteProperties(object->GetProperties());
    const bool endOk = writer->End();
    return idOk && propertiesOk && endOk;
}

ParameterObjectXMLWriter::ParameterObjectXMLWriter(xmlkit::XmlNode& list) : m_element(list.AddChild(kParameter)) {}

bool ParameterObjectXMLWriter::SetId(const wxString& id) {
    m_element.AddAttribute(wxS("id"), id);
    return true;
}

bool ParameterObjectXMLWriter::WriteProperties(const PropertyMap& properties) {
    return WritePropertyMap(m_element, properties);
}

ParameterObjectVectorXMLWriter::ParameterObjectVectorXMLWriter(xmlkit::XmlNode& parent)
    : m_list(parent.AddChild(kList)) {}

ParameterObjectWriter* ParameterObjectVectorXMLWriter::CreateObjectWriter() {
    return new ParameterObjectXMLWriter(m_list);
}

bool ParameterObjectVectorXMLWriter::ReleaseObjectWriter(ParameterObjectWriter* writer) {
    delete writer;
    return true;
}

bool ParameterObjectVectorReader::Read(ParameterObjectVector& vector) {
    mv::CLocaleGuard guard(LC_NUMERIC);
    if (!Begin())
        return false;
    bool ok = true;
    // Set when something stored was not taken over; reading goes on, so
    // that one bad entry costs nothing else, but the caller learns of it.
    bool lossy = false;
    for (;;) {
        ParameterObjectReader* reader = NextObjectReader();
        if (!reader)
            break;
        if (!reader->Begin()) {
            ok = false;
        } else {
            wxString idText;
            reader->GetId(idText);
            if (!idText.StartsWith(wxS("#"))) {
                ok = false;
                break;
            }
            uint32_t id = 0;
            if (!ParseParameterId(idText, id)) {
                // Reading it as some other id would overwrite a parameter
                // the file does not name.
                lossy = true;
            } else {
                vector.Create(id, nullptr);
                ParameterObject* object = vector.Find(id);
                wxString type;
                reader->GetType(type);
                if (!type.empty()) {
                    // The older form: only the main value, as attributes.
                    wxString text;
                    reader->GetValue(text);
                    mv::Value value;
                    if (!object || !StoredValue(type, text, value) ||
                        !vector.SetProperty(id, wxS("value"), value, PropertyMap::SetOrAdd, nullptr))
                        lossy = true;
                }
                if (!object)
                    lossy = true;
                else if (!reader->ReadProperties(object->GetProperties()))
                    lossy = true;
            }
            ok = reader->End() && ok;
        }
        ok = ReleaseObjectReader(reader) && ok;
        if (!ok)
            break;
    }
    return End() && ok && !lossy;
}

bool ParameterObjectXMLReader::GetId(wxString& id) {
    id = m_element.GetAttribute(wxS("id"));
    return true;
}

bool ParameterObjectXMLReader::GetValue(wxString& value) {
    value = m_element.GetAttribute(wxS("value"));
    return true;
}

bool ParameterObjectXMLReader::GetType(wxString& type) {
    type = m_element.GetAttribute(wxS("type"));
    return true;
}

bool ParameterObjectXMLReader::ReadProperties(PropertyMap& properties) {
    int dropped = 0;
    ReadPropertyMap(m_element, properties, &dropped);
    return dropped == 0;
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
    m_reader.SetElement(m_list.GetChild(kParameter, m_position++));
    return &m_reader;
}

bool WriteParameterList(xmlkit::XmlNode& element, const ParameterObjectVector& vector, const IdList* ids) {
    ParameterObjectVectorXMLWriter writer(element);
    return writer.Write(vector, ids);
}

bool ReadParameterList(const xmlkit::XmlNode& element, ParameterObjectVector& vector) {
    ParameterObjectVectorXMLReader reader(element);
    return reader.Read(vector);
}

bool WritePropertyMap(xmlkit::XmlNode& element, const PropertyMap& properties) {
    if (properties.GetCount() == 0)
        return true;
    xmlkit::XmlNode map = element.AddChild(kMap);
    for (size_t i = 0; i < properties.GetCount(); ++i) {
        const PropertyMap::Entry* e = properties.GetEntry(i);
        WritePropertyElement(map, e->GetName(), mv::Value::GetTypeName(e->GetValue().GetType()),
                             e->GetValue().ToString(wxString()));
    }
    return true;
}

void WritePropertyElement(xmlkit::XmlNode& element, const wxString& key, const wxString& typeName,
                          const wxString& valueText) {
    xmlkit::XmlNode p = element.AddChild(kProperty);
    p.AddAttribute(wxS("key"), key);
    p.AddAttribute(wxS("type"), typeName);
    p.AddAttribute(wxS("value"), valueText);
}

int ReadPropertyMap(const xmlkit::XmlNode& element, PropertyMap& properties, int* dropped) {
    const xmlkit::XmlNode map = element.GetChild(kMap);
    if (map.IsEmpty())
        return 0;
    const int count = map.ChildCount(kProperty);
    int refused = 0;
    for (int i = 0; i < count; ++i) {
        const xmlkit::XmlNode p = map.GetChild(kProperty, i);
        const wxString key = p.GetAttribute(wxS("key"));
        mv::Value value;
        if (!StoredValue(p.GetAttribute(wxS("type")), p.GetAttribute(wxS("value")), value) ||
            !properties.Set(key, value, PropertyMap::SetOrAdd))
            ++refused;
    }
    if (dropped)
        *dropped = refused;
    return count;
}

}  // namespace mvx
