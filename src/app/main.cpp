// The program's entry. The application object parses the command line
// before the GUI toolkit starts, so that "-?" and "-l" work without a
// display. Each layer above the shell registers its makers first.

#include "app/registerprogram.h"
#include "gui/fontconfigstart.h"
#include "gui/toolkitenvironment.h"
#include "shell/commandline.h"
#include "shell/kestropc.h"

#include <string>
#include <vector>

wxIMPLEMENT_APP_NO_MAIN(KESTROpc::App);

namespace {

struct ToolkitEnvironment {
    ToolkitEnvironment() { mvx::SetToolkitEnvironment(); }
};

// The first statics of the program, by their priority: the font
// configuration loads while the others are built (almost a thousand
// texts). The environment is set before, since the loading thread reads it.
const ToolkitEnvironment g_toolkitEnvironment __attribute__((init_priority(102)));
mvx::FontConfigStart g_fontConfig __attribute__((init_priority(103)));

}  // namespace

int main(int argc, char** argv) {
    KESTROpc::InstallAssertionReport();
    RegisterProgram();
    // The toolkit's own conversion drops an argument that is not valid in
    // the locale's encoding (a file name in another code page, say).
    std::vector<std::wstring> args = cmdline::ArgumentsFromBytes(argc, argv);
    std::vector<wchar_t*> wide;
    for (std::wstring& arg : args)
        wide.push_back(arg.data());
    wide.push_back(nullptr);
    int count = static_cast<int>(args.size());
    return wxEntry(count, wide.data());
}
