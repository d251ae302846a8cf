/*
 * Connects the parameter editor to the shell by handing MakerRegistry four plain functions, for
 * the frame, the page, the dialog and the menu. Callers ask the registry for a window and receive
 * a base class pointer, so they need not know the concrete classes. Each maker only reorders
 * arguments and fills in defaults.
 */
#include "paramedit/parametereditor.h"

#include "paramedit/parameterdialog.h"
#include "paramedit/parameterframe.h"
#include "paramedit/parametermainpanel.h"
#include "paramedit/parametermenu.h"
#include "shell/inverterviewparameter.h"
#include "shell/makerregistry.h"

namespace {

// The value becomes the frame's filter group, which a ParSelect frame shows in place of a stored
// one.
wxWindow* MakeParameterFrame(int32_t frameKind, int32_t value, wxDocument* document, InverterViewParameter* view,
                             wxWindow* parent, const wxString& title, const wxString& name) {
    return new ParameterFrame(frameKind, value, document, view, parent, title, wxDefaultPosition, wxDefaultSize,
                              name);
}

// The filter group and the document change places between this signature and the panel's
// constructor.
MainPanel* MakeParameterPage(InverterDocument* document, int32_t filterGroup, wxWindow* parent) {
    return new ParameterMainPanel(filterGroup, document, parent, "panel");
}

wxDialog* MakeParameterDialog(InverterDocument* document, int32_t filterGroup, wxWindow* parent,
                              const wxString& title, const wxString& name) {
    return new ParameterDialog(document, filterGroup, parent, title, wxDefaultPosition, wxDefaultSize, name);
}

// The main window's parameter menu; its commands reach the parameter page's
// menu handler and grid, which bind them on the main window.
wxMenu* MakeParameterMenu(InverterDocument* document) { return ParameterMenu::CreateMenu(document, nullptr); }

}  // namespace

void RegisterParameterEditor() {
    MakerRegistry::RegisterParameterFrame(&MakeParameterFrame);
    MakerRegistry::RegisterParameterPage(&MakeParameterPage);
    MakerRegistry::RegisterParameterDialog(&MakeParameterDialog);
    MakerRegistry::RegisterMenu(MakerRegistry::DocumentMenu::Parameter, &MakeParameterMenu);
}
