#include "controls/registercontrolitems.h"

#include "controls/controlitempconoff.h"
#include "controls/controlitempcsetpoint.h"
#include "controls/controlitempushbutton.h"
#include "controls/controlitemsetpointcontroller.h"
#include "shell/controlitemfactory.h"

void RegisterControlItems() {
    static bool registered = false;
    if (registered)
        return;
    registered = true;
    // One line per kind, added as each kind is built.
    ControlItemFactory::Register(new ControlItemFactoryOf<ControlItemPushButton>(L"ControlItemPushButton"));
    ControlItemFactory::Register(new ControlItemFactoryOf<ControlItemPCSetpoint>(L"CtrlItemPCSetpoint"));
    ControlItemFactory::Register(new ControlItemFactoryOf<ControlItemPCOnOff>(L"ItemPCOnOff"));
    ControlItemFactory::Register(new ControlItemFactoryOf<ControlItemSetpointController>(L"ItemSetpointController"));
}
