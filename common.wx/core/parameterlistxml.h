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
};

class ParameterObjectVectorReader {
public:
    virtual ~ParameterObjectVectorReader() = default;
    // Creates or updates the objects read; false when the list is missing,
    // an id lacks its "#", or anything stored could not be taken over. The
    // objects read stay in the vector in every case.
    virtual bool Read(ParameterObjectVector& vector);
    virtual bool Begin() { return true; }
    virtual ParameterObjectReader* NextObjectReader() { return nullptr; }
    virtual bool ReleaseObjectReader(ParameterObjectReader*) { return true; }
    virtual bool End() { return true; }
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

private:
    xmlkit::XmlNode m_element;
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
bool ReadParameterList(const xmlkit::XmlNode& element, ParameterObjectVector& vector);
bool WritePropertyMap(xmlkit::XmlNode& element, const PropertyMap& properties);
void WritePropertyElement(xmlkit::XmlNode& element, const wxString& key, const wxString& typeName,
                          const wxString& valueText);
// The number of "property" elements processed; `dropped` (may be null)
// counts those whose value could not be taken over as stored.
int ReadPropertyMap(const xmlkit::XmlNode& element, PropertyMap& properties, int* dropped = nullptr);

// The id text of a "parameter": "#", an optional "0x", then hexadecimal
// digits of a 32-bit number. False for anything else.
bool ParseParameterId(const wxString& text, uint32_t& id);

}  // namespace mvx
