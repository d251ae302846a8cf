#pragma once

// Shared set-up of the document tests: the GUI library's services, error
// boxes caught instead of shown, the resources and developer folders on the
// fixture data, and the default working access level.

#include "core/parameterobjectvector.h"
#include "documents/shellservices.h"
#include "files/guiservices.h"
#include "files/languagetexts.h"
#include "gui/guifixture.h"

#include <wx/arrstr.h>

#include <initializer_list>
#include <utility>
#include <vector>

namespace doctest {

struct ShownError {
    wxString message;
    wxArrayString details;
};

using PropertyList = std::initializer_list<std::pair<const char*, mv::Value>>;

// An object with these properties (created when missing), all of it clean.
inline void AddCleanObject(mvx::ParameterObjectVector& vector, uint32_t id, PropertyList properties) {
    vector.Create(id);
    for (const auto& [name, value] : properties)
        vector.SetProperty(id, name, value);
    vector.MarkClean(id);
}

class DocumentTest : public GuiTest {
protected:
    void SetUp() override {
        GuiTest::SetUp();
        Shown().clear();
        mvx::GuiServices services{};
        services.showError = [](wxWindow*, const wxString& message, const wxArrayString* details, long) {
            Shown().push_back({message, details ? *details : wxArrayString()});
            return 5101;
        };
        mvx::InstallGuiServices(services);
        mvx::SetResourcesDirOverride(KESTRO_TEST_DATA_DIR);
        SetDeveloperDirOverride(KESTRO_TEST_DATA_DIR "/developer");
        KESTROpc::SetAccessLevel(KESTROpc::AccessUser);
    }
    void TearDown() override {
        mvx::SetResourcesDirOverride(wxString());
        SetDeveloperDirOverride(wxString());
        KESTROpc::SetAccessLevel(KESTROpc::AccessUser);
        GuiTest::TearDown();
    }

    static std::vector<ShownError>& Shown() {
        static std::vector<ShownError> shown;
        return shown;
    }
    // The details of the one box that listed a file's bad rows.
    static wxArrayString FileErrors() {
        for (const ShownError& e : Shown())
            if (e.message.StartsWith("Errors in file"))
                return e.details;
        return wxArrayString();
    }
};

}  // namespace doctest
