#include "paramedit/parametereditor.h"

#include "paramedit/parameterframe.h"
#include "paramedit/parametervalueitem.h"
#include "shell/inverterviewparameter.h"
#include "shell/makerregistry.h"

namespace {

wxWindow* MakeParameterFrame(int32_t frameKind, int32_t value, wxDocument* document, InverterViewParameter* view,
                             wxWindow* parent, const wxString& title, const wxString& name) {
    return new ParameterFrame(frameKind, value, document, view, parent, title, wxDefaultPosition, wxDefaultSize,
                              name);
}

}  // namespace

void RegisterParameterEditor() {
    MakerRegistry::RegisterParameterFrame(&MakeParameterFrame);
    MakerRegistry::RegisterParameterItems(&MakeParameterValueItem);
}
