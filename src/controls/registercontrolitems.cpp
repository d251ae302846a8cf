#include "controls/registercontrolitems.h"

#include "controls/controlitemerror.h"
#include "shell/controlitemfactory.h"

void RegisterControlItems() {
    static bool registered = false;
    if (registered)
        return;
    registered = true;
    // One line per kind, added as each kind is built.
    ControlItemFactory::Register(new ControlItemFactoryOf<ControlItemError>(L"ListCtrlError"));
}
