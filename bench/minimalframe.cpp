// The yardstick of the start-up benchmark: the least wxWidgets program
// that shows a frame, started as the program starts its toolkit (the same
// libraries, the same renderer choice), so that the difference is the
// program's own work.

#include <wx/app.h>
#include <wx/frame.h>

#include <cstdlib>

class MinimalFrameApp : public wxApp {
public:
    bool OnInit() override {
        auto* frame = new wxFrame(nullptr, wxID_ANY, "kestro minimal frame", wxDefaultPosition, wxSize(1000, 700));
        frame->Show();
        return true;
    }
};

wxIMPLEMENT_APP_NO_MAIN(MinimalFrameApp);

int main(int argc, char** argv) {
    // As the program's own entry does.
    setenv("GDK_GL", "disable", 0);
    return wxEntry(argc, argv);
}
