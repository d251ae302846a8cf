#pragma once

// A drive family's template catalogue: for every native id the family knows,
// a template object whose properties (label, unit, precision, group
// position, protection level, version range, value table) every new
// parameter object copies; plus the drive's error, state and group texts.
// This is the interface the documents and vectors see, and the readers with
// which a family builds its catalogue from the CSV files in the resources
// folder. A family keeps its catalogue process-wide; objects of this class
// are handles on it, so deleting one frees nothing of the catalogue.

#include "core/parameterobjectvector.h"

#include <wx/arrstr.h>
#include <wx/string.h>

#include <cstdint>
#include <vector>

class wxWindow;

class InverterParameterTemplates {
public:
    // The family whose rules a reader applies.
    enum DeviceType : int32_t {
        DeviceKestro = 0,   // native ids of the SPF family; 64 error, 8 state texts
        DevicePendaro = 1,  // native ids of the second family; 80 error, 9 state texts
    };

    struct GroupText {
        uint32_t group;
        wxString text;
    };
    using GroupTextTable = std::vector<GroupText>;

    InverterParameterTemplates() = default;
    // Handles are deleted through this class.
    virtual ~InverterParameterTemplates() = default;

    // Name of a parameter group from the "group" rows; empty when unknown.
    virtual wxString GetGroupName(uint32_t group) const = 0;
    // Reports what a device-text file left missing in the vector.
    virtual void CheckTemplates(wxWindow* parent, const wxString& fileName, mvx::ParameterObjectVector& vector) = 0;
    virtual bool Reload(wxWindow* parent) = 0;
    // Loads the catalogue when needed.
    virtual mvx::ParameterObjectVector& GetTemplateVector() = 0;
    virtual wxString GetStateText(int32_t state) = 0;
    // Appends the actual values that a firmware version offers (-1: any).
    virtual void GetActualValueIds(mvx::IdList& ids, int32_t version) = 0;
    virtual wxString GetErrorText(int32_t error) = 0;

    // "devicetexts.csv" and its custom sister for one language. Outside
    // reload mode the error and state lists are refilled with "?" first and
    // the custom file is read after the main one; reload mode re-reads only
    // the label rows (and the second family's units) of the main file.
    bool ReadDeviceTextFiles(wxWindow* parent, mvx::ParameterObjectVector& vector, DeviceType type,
                             wxArrayString& errorTexts, wxArrayString& stateTexts, const wxString& mainName,
                             const wxString& customName, GroupTextTable& groupTexts, bool reload,
                             const wxString& languageCode);
    // One device-text file; `column` is the index of the language's field.
    static bool ReadDeviceTextCSV(wxWindow* parent, const wxString& path, size_t column,
                                  mvx::ParameterObjectVector& vector, bool reload, DeviceType type,
                                  wxArrayString& errorTexts, wxArrayString& stateTexts, GroupTextTable& groupTexts);
    // "valueinfo.csv" in the resources folder: the known values.
    static bool ReadValueInfoCSV(wxWindow* parent, DeviceType type, const wxString& fileName,
                                 mvx::ParameterObjectVector& vector);
    // "actualvalues.csv" in the developer folder, from access level 4.
    static void ReadActualValuesCSV(wxWindow* parent, mvx::ParameterObjectVector& vector);

    // The group-key words of the text files; letter case does not matter.
    static uint32_t GetGroupNumber(const wxString& key);  // 0 when unknown
    static wxString GetGroupKey(uint32_t group);          // "#<n>" when unknown
    static wxString GetGroupKeyOfId(uint32_t id) { return GetGroupKey(id >> 16); }
    static uint32_t MakeNativeIdFromKey(const wxString& key, uint32_t index, int32_t type);  // 0 when none
    static void SetGroupText(uint32_t group, const wxString& text, GroupTextTable& table);
    // "E8005 Key ='<key>' ID = <index>" for the catalogue checks.
    static wxString GetItemCaption(uint32_t id);

    // Reads a version from the fields `majorField` and `minorField` into the
    // property; a bad version adds E10106 for line `line` + 1.
    static void ReadVersionColumns(const wxArrayString& fields, wxArrayString& errors, size_t line,
                                   size_t majorField, size_t minorField, uint32_t defaultMinor, uint32_t id,
                                   const wxString& name, mvx::ParameterObjectVector& vector);
    // Fields are numbered from 1, as the file formats count them.
    static bool HasFieldText(const wxArrayString& fields, size_t field);
    static wxString GetFieldOr(const wxArrayString& fields, size_t field, const wxString& def = wxString());
};
