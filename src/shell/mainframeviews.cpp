// The main frame's commands that open a frame of their own for the
// document.

#include "shell/mainframe.h"

#include "documents/inverterdocument.h"
#include "shell/inverterviewparameter.h"

#include <wx/toplevel.h>

namespace {

// The parameter frame kind of the values editor.
constexpr int32_t kParameterValues = 0;

}  // namespace

bool MainFrame::ShowParameterView(const wxString& name, int32_t kind) {
    InverterDocument* document = GetInverterDocument();
    if (!document)
        return false;
    if (wxView* view = document->FindView(name)) {
        if (auto* frame = dynamic_cast<wxTopLevelWindow*>(view->GetFrame()); frame && frame->IsIconized())
            frame->Iconize(false);
        view->Activate(true);
        return true;
    }
    return document->AddView(InverterViewParameter::Create(document, kind));
}

void MainFrame::OnShowParameters(wxCommandEvent&) { ShowParameterView("para", kParameterValues); }
