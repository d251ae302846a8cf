#pragma once

// The parameter vector of one device document or file: every parameter, MMI
// record, actual value and device datum of one drive. New objects start with
// the properties of their family template; the family vectors add the
// conversion of device records and the derived display properties through
// the virtual operations.

#include "core/parameterobjectrpncalcvar.h"
#include "core/parameterlistxml.h"
#include "core/parameterobjectvector.h"
#include "platform/xmlnode.h"

#include <wx/arrstr.h>
#include <wx/string.h>

#include <cstdint>
#include <memory>

class InverterParameterTemplates;

class InverterParameterObjectVector : public mvx::ParameterObjectVector {
public:
    // CollectIds: every group.
    static constexpr uint32_t kAllGroups = 9999;
    enum CollectMode : int32_t {
        CollectAll = 0,
        CollectModified = 1,        // some property modified
        CollectModifiedValues = 3,  // "value" or "value_2" modified
    };

    InverterParameterObjectVector();
    ~InverterParameterObjectVector() override;

    // Copies the template's properties into a new object, reported to
    // nobody; false when the id exists.
    bool Create(uint32_t id, mvx::ParameterObjectObserver* observer = nullptr) override;
    // Run after a file was read and when a key parameter changed.
    virtual void AfterLoad(mvx::ParameterObjectObserver* observer);
    // Run after a property of the object was set or it came from its template.
    virtual void UpdateDerivedProperties(uint32_t id);
    virtual bool AddFromTemplate(uint32_t group, uint32_t index, bool markModified);
    virtual void CheckLanguageData(wxArrayString& errors);
    // Run after a file was read and after the templates were reloaded.
    virtual void UpdateValueTables();
    virtual bool IsPendaroFamily() const { return false; }
    virtual bool IsKestroFamily() const { return false; }
    virtual bool IsPendaroVariantA() const { return false; }
    virtual bool IsPendaroVariantB() const { return false; }

    // A new empty vector of the same family, for content that is read
    // before it may replace this vector's.
    virtual std::unique_ptr<InverterParameterObjectVector> CreateEmpty() const;
    // Replaces this vector's objects, device name and group names by the
    // other's, which is left empty; templates and formula variables stay.
    void TakeContent(InverterParameterObjectVector& other);

    // Set once by the owner before the first object is created; not owned.
    InverterParameterTemplates* SetTemplates(InverterParameterTemplates* templates);
    InverterParameterTemplates* GetTemplates() const { return m_templates; }
    mvx::ParameterObjectRPNCalcVar& GetFormulaVariables() { return *m_formulaVariables; }

    // The language of the drive's own parameter texts ("def_name" of 0x20101).
    void SetDeviceName(const wxString& name) { m_deviceName = name; }
    const wxString& GetDeviceName() const { return m_deviceName; }

    // The drive's own group names first, the templates' group texts for
    // the rest; empty for a negative number.
    wxString GetFilterGroupName(int32_t group) const;
    // The table grows with empty names up to the entry; it never shrinks.
    void SetFilterGroupName(size_t group, const wxString& name);
    size_t GetFilterGroupNameCount() const { return m_groupNames.size(); }

    // Set "value" (converted to the type it has), creating the object.
    void SetBoolValue(uint32_t id, bool value, mvx::ParameterObjectObserver* observer);
    void SetDoubleValue(uint32_t id, double value, mvx::ParameterObjectObserver* observer);
    void SetStringValue(uint32_t id, const wxString& value, mvx::ParameterObjectObserver* observer);
    void SetUIntValue(uint32_t id, uint32_t value, mvx::ParameterObjectObserver* observer);

    // "Parameter <index> :<id text> <label>:", "MMI data <index>:" or "#XXXXXXXX".
    wxString GetParameterCaption(uint32_t id) const;
    bool HasParameterGroup(uint32_t group) const;
    bool HasModifiedInGroup(uint32_t group) const;
    bool HasCompareValues() const;

    // The parameter list of a document file; false when the list is missing
    // or unreadable (what was read before stays), and `fault` (may be null)
    // tells why.
    bool ReadXML(const xmlkit::XmlNode& node, mvx::ParameterListFault* fault = nullptr);
    // The message of a box about a list not read, with the fault in the
    // user's words on a line below it.
    static wxString WithFault(const wxString& message, const mvx::ParameterListFault& fault);

    using mvx::ParameterObjectVector::CollectIds;
    // The ids of `group` (kAllGroups: all) writable at `level`, by mode.
    void CollectIds(mvx::IdList& ids, int32_t level, uint32_t group, int32_t mode) const;
    void CollectGroupIds(uint32_t group, mvx::IdList& ids) const;
    // The parameter editor's order: ascending "filter_group" * 1000 +
    // "group_index", equal keys in input order. `out` and `in` differ.
    void SortByGroupPosition(mvx::IdList& out, const mvx::IdList& in) const;
    uint32_t GetGroupPositionKey(uint32_t id) const;
    // The value-table text of the property's whole number, else `def`.
    wxString GetValueTableText(uint32_t id, const wxString& name, const wxString& def) const;
    // The same in the table that the property `tableName` holds.
    wxString GetValueTableText(uint32_t id, const wxString& name, const wxString& def,
                               const wxString& tableName) const;

    // What a file may hold in older forms; the number of renamed properties.
    int32_t NormalizeAfterRead();
    // A run-time counter in seconds becomes its "h:mm:ss" text.
    void ConvertRunTimeToText(uint32_t id, const wxString& name);

private:
    std::unique_ptr<mvx::ParameterObjectRPNCalcVar> m_formulaVariables;
    wxString m_deviceName;
    wxArrayString m_groupNames;
    InverterParameterTemplates* m_templates = nullptr;
};
