#include "controls/registercontrolitems.h"

#include "controls/controlitemwithchoice.h"
#include "controls/controlitemwithedit.h"
#include "controls/controlitemwithled.h"
#include "shell/controlitemfactory.h"

void RegisterControlItems() {
    static bool registered = false;
    if (registered)
        return;
    registered = true;
    // One line per kind, added as each kind is built.
    ControlItemFactory::Register(new ControlItemFactoryOf<ControlItemWithChoice>(L"ChoiceWithLabel"));
    ControlItemFactory::Register(new ControlItemFactoryOf<ControlItemWithEdit>(L"EditwithLabel"));
    ControlItemFactory::Register(new ControlItemFactoryOf<ControlItemWithLed>(L"ItemWithLed"));
}
