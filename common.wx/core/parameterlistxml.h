#pragma once

// The element tree in which document files keep a parameter vector:
// parameterlist > parameter (id "#" and eight hex digits) > property-map >
// property (key, type, value). Writer and reader come as class families so
// that other formats can reuse the vector walk; both directions run with
// the "C" numeric locale.

#include "core/parameterobjectvector.h"
#include "core/propertymap.h"
#include "platform/xmlnode.h"

#include <cstdint>

namespace mvx {

class ParameterObjectWriter {
public:
    virtual ~ParameterObjectWriter() = default;
    virtual bool Begin() = 0;
    virtual bool SetId(const wxString& id) = 0;
    virtual bool WriteProperties(const PropertyMap& properties) = 0;
    virtual bool End() = 0;
};

class ParameterObjectVectorWriter {
public:
    virtual ~ParameterObjectVectorWriter() = default;
    // Writes the objects of the vector in order; only those listed when
    // `ids` is given. Stops at the first object that fails.
    virtual bool Write(const ParameterObjectVector& vector, const IdList* ids);
    virtual bool Begin() { return true; }
    virtual ParameterObjectWriter* CreateObjectWriter() { return nullptr; }
    virtual bool WriteObject(const ParameterObject* object, ParameterObjectWriter* writer);
    virtual bool ReleaseObjectWriter(ParameterObjectWriter*) { return true; }
    virtual bool End() { return true; }
};

class ParameterObjectXMLWriter : public ParameterObjectWriter {
public:
    explicit ParameterObjectXMLWriter(xmlkit::XmlNode& list);
    bool Begin() override { return true; }
    bool SetId(const wxString& id) override;
    bool WriteProperties(const PropertyMap& properties) override;
    bool End() override { return true; }

private:
    xmlkit::XmlNode m_element;
};

class ParameterObjectVectorXMLWriter : public ParameterObjectVectorWriter {
public:
    // Adds "parameterlist" to `parent`.
    explicit ParameterObjectVectorXMLWriter(xmlkit::XmlNode& parent);
    bool Begin() override { return true; }
    ParameterObjectWriter* CreateObjectWriter() override;
    bool ReleaseObjectWriter(ParameterObjectWriter* writer) override;
    bool End() override { return true; }

private:
    xmlkit::XmlNode m_list;
};

// The first property of an object that could not be taken over, as stored.
struct RefusedProperty {
    wxString key;
    wxString type;
    wxString value;
};

// Why a list was not read whole: the first entry that failed (counted from
// 1 in file order), its id text and, where a property was refused, which.
struct ParameterListFault {
    enum class Kind { None, NoList, BadId, Refused, Other };
    Kind kind = Kind::None;
    size_t entry = 0;
    wxString id;
    RefusedProperty property;
};

class ParameterObjectReader {
public:
    virtual ~ParameterObjectReader() = default;
    virtual bool Begin() = 0;
    virtual bool GetId(wxString& id) = 0;
    virtual bool GetValue(wxString& value) = 0;
    virtual bool GetType(wxString& type) = 0;
    // False when a property of the object could not be taken over as
    // stored (unknown type, unreadable value text, refused by the list).
    virtual bool ReadProperties(PropertyMap& properties) = 0;
    virtual bool End() = 0;
    // The first property the last ReadProperties refused; false when the
    // reader does not tell.
    virtual bool GetRefused(RefusedProperty&) const { return false; }
};

class ParameterObjectVectorReader {
public:
    virtual ~ParameterObjectVectorReader() = default;
    // Creates or updates the objects read; false when the list is missing,
    // an id lacks its "#", or anything stored could not be taken over. The
    // objects read stay in the vector in every case.
    virtual bool Read(ParameterObjectVector& vector);
    virtual bool Begin() { return true; }
    // Why the last Read answered false.
    const ParameterListFault& GetFault() const { return m_fault; }
    virtual ParameterObjectReader* NextObjectReader() { return nullptr; }
    virtual bool ReleaseObjectReader(ParameterObjectReader*) { return true; }
    virtual bool End() { return true; }

private:
    ParameterListFault m_fault;
};

class ParameterObjectXMLReader : public ParameterObjectReader {
public:
    void SetElement(const xmlkit::XmlNode& element) { m_element = element; }
    bool Begin() override { return true; }
    bool GetId(wxString& id) override;
    bool GetValue(wxString& value) override;
    bool GetType(wxString& type) override;
    bool ReadProperties(PropertyMap& properties) override;
    bool End() override { return true; }
    bool GetRefused(RefusedProperty& refused) const override;

private:
    xmlkit::XmlNode m_element;
    RefusedProperty m_refused;
    bool m_hasRefused = false;
};

class ParameterObjectVectorXMLReader : public ParameterObjectVectorReader {
public:
    // Reads the first "parameterlist" child of `parent`.
    explicit ParameterObjectVectorXMLReader(const xmlkit::XmlNode& parent);
    bool Begin() override;
    ParameterObjectReader* NextObjectReader() override;
    bool End() override { return true; }

private:
    xmlkit::XmlNode m_list;
    xmlkit::XmlNode m_current;
    ParameterObjectXMLReader m_reader;
    int m_count = 0;
    int m_position = 0;
};

bool WriteParameterList(xmlkit::XmlNode& element, const ParameterObjectVector& vector, const IdList* ids = nullptr);
// `fault` (may be null) tells why a false answer came.
bool ReadParameterList(const xmlkit::XmlNode& element, ParameterObjectVector& vector,
                       ParameterListFault* fault = nullptr);
bool WritePropertyMap(xmlkit::XmlNode& element, const PropertyMap& properties);
void WritePropertyElement(xmlkit::XmlNode& element, const wxString& key, const wxString& typeName,
                          const wxString& valueText);
// The number of "property" elements processed; `dropped` (may be null)
// counts those whose value could not be taken over as stored, and
// `firstDropped` (may be null) gets the first of them.
int ReadPropertyMap(const xmlkit::XmlNode& element, PropertyMap& properties, int* dropped = nullptr,
                    RefusedProperty* firstDropped = nullptr);

// The id text of a "parameter": "#", an optional "0x", then hexadecimal
// digits of a 32-bit number. False for anything else.
bool ParseParameterId(const wxString& text, uint32_t& id);

}  // namespace mvx
