// Test main of the non-GUI libraries: an isolated home folder and the
// wxWidgets base library initialised, since the core uses wxString and
// wxConfig.
#include "support/testenv.h"

#include <gtest/gtest.h>
#include <wx/init.h>

int main(int argc, char** argv) {
    testenv::IsolateHome();
    ::testing::InitGoogleTest(&argc, argv);
    wxInitializer init;
    if (!init.IsOk())
        return 2;
    return RUN_ALL_TESTS();
}
