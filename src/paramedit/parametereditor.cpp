#include "paramedit/parametereditor.h"

#include "paramedit/parameterframe.h"
#include "shell/inverterviewparameter.h"

namespace {

wxWindow* MakeParameterFrame(int32_t frameKind, int32_t value, wxDocument* document, InverterViewParameter* view,
                             wxWindow* parent, const wxString& title, const wxString& name) {
    return new ParameterFrame(frameKind, value, document, view, parent, title, wxDefaultPosition, wxDefaultSize,
                              name);
}

}  // namespace

void InstallParameterEditor() { InverterViewParameter::SetFrameMaker(&MakeParameterFrame); }
