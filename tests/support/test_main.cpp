// Test main of the non-GUI libraries: an isolated home folder and the
// wxWidgets base library initialised, since the core uses wxString and
// wxConfig.
#include "support/testenv.h"

#include <gtest/gtest.h>
#include <wx/init.h>

int main(int argc, char** argv) {
    testenv::IsolateHome();
    ::testing::InitGoogleTest(&argc, argv);
    if (testenv::ListingOnly())
        return RUN_ALL_TESTS();
    wxInitializer init;
    if (!init.IsOk())
        return 2;
    return testenv::ExitCode(RUN_ALL_TESTS());
}
