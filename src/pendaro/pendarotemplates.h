#pragma once
// The parameter catalogues of the second family: the plain one of the
// variant-A drives ("devicetexts2.csv") and the E catalogue of the
// variant-B drives ("devicetexts3.csv"). Each keeps one catalogue per
// process, read for the current language on first use, and adds the
// family's numbering, groups and access levels to what the tables give.
// Objects of these classes are handles on it. GUI thread only.
#include "documents/inverterparametertemplates.h"

#include <wx/string.h>

#include <cstdint>

// What the two catalogues share: the operations of either, on the shared
// catalogue that its kind names (its own tables, rules and actual values).
class PendaroCatalogueTemplates : public InverterParameterTemplates {
public:
    struct Kind;

    wxString GetGroupName(uint32_t group) const override;
    void CheckTemplates(wxWindow* parent, const wxString& fileName, mvx::ParameterObjectVector& vector) override;
    bool Reload(wxWindow* parent) override;
    mvx::ParameterObjectVector& GetTemplateVector() override;
    // "E8001 Unknown error <n>" above 8.
    wxString GetStateText(int32_t state) override;
    void GetActualValueIds(mvx::IdList& ids, int32_t version) override;
    wxString GetErrorText(int32_t error) override;

    bool Load(wxWindow* parent);

protected:
    PendaroCatalogueTemplates(const Kind& kind, wxWindow* parent);

private:
    const Kind& m_kind;
};

// The plain catalogue; its actual values are those of groups 6 and 7 (of
// group 7 those with a "group_index").
class PendaroParameterTemplates : public PendaroCatalogueTemplates {
public:
    explicit PendaroParameterTemplates(wxWindow* parent = nullptr);

    // The next use reads the tables again.
    static void Invalidate();
    static bool IsBuilt();
};

// The E catalogue; its actual values are those of group 6 only, whatever
// the version.
class PendaroEParameterTemplates : public PendaroCatalogueTemplates {
public:
    explicit PendaroEParameterTemplates(wxWindow* parent = nullptr);

    static void Invalidate();
    static bool IsBuilt();
};

namespace Pendaro {
// The three control items of the PC (setpoint, enable, manual control
// off) and the read levels of the drive's information, in either catalogue.
void ApplyControlTemplates(mvx::ParameterObjectVector& vector);
// The parameter numbers the user sees.
wxString ParameterNumberA(int32_t index);
wxString ParameterNumberB(int32_t index);
}  // namespace Pendaro
