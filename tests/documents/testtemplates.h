/*
 * Answers template lookups from plain containers that a test fills, and records in the same place
 * that CheckTemplates and Reload were called. Several handles may share one catalogue, and what
 * one records shows through the others. The catalogue must outlive each handle.
 */
#pragma once

// A template catalogue for the tests: the catalogue lives in the test, the
// handle given to a vector or document only points at it, as the family
// catalogues do.

#include "documents/inverterparametertemplates.h"
#include "documents/parameterfilters.h"

#include <wx/arrstr.h>

namespace doctest {

struct TestCatalogue {
    mvx::ParameterObjectVector vector;
    InverterParameterTemplates::GroupTextTable groupTexts;
    wxArrayString errorTexts;
    wxArrayString stateTexts;
    wxArrayString checkedFiles;
    int reloads = 0;
};

class TestTemplates : public InverterParameterTemplates {
public:
    explicit TestTemplates(TestCatalogue& catalogue) : m_catalogue(catalogue) {}

    // The first entry with a matching group wins; a later duplicate is not reached.
    wxString GetGroupName(uint32_t group) const override {
        for (const GroupText& entry : m_catalogue.groupTexts)
            if (entry.group == group)
                return entry.text;
        return wxString();
    }
    // Only the file name is noted; the vector passed in stays untouched.
    void CheckTemplates(wxWindow*, const wxString& fileName, mvx::ParameterObjectVector&) override {
        m_catalogue.checkedFiles.Add(fileName);
    }
    bool Reload(wxWindow*) override {
        ++m_catalogue.reloads;
        return true;
    }
    // Hands out the catalogue's own vector, so changes made through the reference last and reach
    // the other handles.
    mvx::ParameterObjectVector& GetTemplateVector() override { return m_catalogue.vector; }
    wxString GetStateText(int32_t state) override {
        // Out of range gives "?": with three texts, 2 yields the last one, while 3 and -1 yield
        // "?".
        return state >= 0 && static_cast<size_t>(state) < m_catalogue.stateTexts.size() ? m_catalogue.stateTexts[state]
                                                                                       : wxString("?");
    }
    void GetActualValueIds(mvx::IdList& ids, int32_t version) override {
        // The version picks the filter, which is applied to whatever the catalogue's vector holds
        // at the time of the call.
        const KestroActualValuesFilter filter(version);
        m_catalogue.vector.CollectIds(ids, &filter);
    }
    wxString GetErrorText(int32_t error) override {
        return error >= 0 && static_cast<size_t>(error) < m_catalogue.errorTexts.size() ? m_catalogue.errorTexts[error]
                                                                                        : wxString("?");
    }

private:
    TestCatalogue& m_catalogue;
};

}  // namespace doctest
