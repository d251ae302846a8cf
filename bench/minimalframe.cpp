// The yardstick of the start-up benchmark: the least wxWidgets program
// that shows a frame.

#include <wx/app.h>
#include <wx/frame.h>

class MinimalFrameApp : public wxApp {
public:
    bool OnInit() override {
        auto* frame = new wxFrame(nullptr, wxID_ANY, "kestro minimal frame", wxDefaultPosition, wxSize(1000, 700));
        frame->Show();
        return true;
    }
};

wxIMPLEMENT_APP(MinimalFrameApp);
