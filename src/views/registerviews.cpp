#include "views/registerviews.h"

#include "shell/inverterview.h"
#include "shell/makerregistry.h"
#include "views/actualvaluesframe.h"
#include "views/actualvaluesmainpanel.h"
#include "views/controlframe.h"
#include "views/controlmainpanel.h"

void RegisterViews() {
    // One line per view, added as each view is built.
    MakerRegistry::RegisterToolFrame(InverterView::FrameControl, &MakeControlFrame);
    MakerRegistry::RegisterMainPanel(L"Control", &MakeControlMainPanel);
    MakerRegistry::RegisterToolFrame(InverterView::FrameActualValues, &MakeActualValuesFrame);
    MakerRegistry::RegisterMainPanel(L"ActualValues", &MakeActualValuesMainPanel);
}
