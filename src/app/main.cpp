// The program's entry. The application object parses the command line
// before the GUI toolkit starts, so that "-?" and "-l" work without a
// display. Each layer above the shell registers its makers first.

#include "controls/registercontrolitems.h"
#include "dialogs/registerdialogs.h"
#include "paramedit/parametereditor.h"
#include "shell/kestropc.h"
#include "views/registerviews.h"

wxIMPLEMENT_APP_NO_MAIN(KESTROpc::App);

int main(int argc, char** argv) {
    KESTROpc::InstallAssertionReport();
    RegisterParameterEditor();
    RegisterControlItems();
    RegisterViews();
    RegisterDialogs();
    return wxEntry(argc, argv);
}
