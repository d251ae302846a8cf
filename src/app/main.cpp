// The program's entry. The application object parses the command line
// before the GUI toolkit starts, so that "-?" and "-l" work without a
// display.

#include "dialogs/installdialogs.h"
#include "paramedit/parametereditor.h"
#include "shell/kestropc.h"

wxIMPLEMENT_APP_NO_MAIN(KESTROpc::App);

int main(int argc, char** argv) {
    KESTROpc::InstallAssertionReport();
    InstallParameterEditor();
    InstallDialogs();
    return wxEntry(argc, argv);
}
