// The program's entry. The application object parses the command line
// before the GUI toolkit starts, so that "-?" and "-l" work without a
// display. Each layer above the shell registers its makers first.

#include "dialogs/registerdialogs.h"
#include "paramedit/parametereditor.h"
#include "shell/kestropc.h"

wxIMPLEMENT_APP_NO_MAIN(KESTROpc::App);

int main(int argc, char** argv) {
    KESTROpc::InstallAssertionReport();
    RegisterParameterEditor();
    RegisterDialogs();
    return wxEntry(argc, argv);
}
