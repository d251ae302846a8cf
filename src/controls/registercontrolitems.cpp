#include "controls/registercontrolitems.h"

#include "controls/controlitemdummy.h"
#include "controls/controlitemerror.h"
#include "controls/controlitemimage.h"
#include "controls/controlitemrect.h"
#include "controls/controlitemspacer.h"
#include "controls/controlitemstatus.h"
#include "controls/controlitemtext.h"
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
    ControlItemFactory::Register(new ControlItemFactoryOf<ControlItemDummy>(L"Dummy"));
    ControlItemFactory::Register(new ControlItemFactoryOf<ControlItemImage>(L"Image"));
    ControlItemFactory::Register(new ControlItemFactoryOf<ControlItemError>(L"ListCtrlError"));
    ControlItemFactory::Register(new ControlItemFactoryOf<ControlItemRect, wxWANTS_CHARS>(L"Rect"));
    ControlItemFactory::Register(new ControlItemFactoryOf<ControlItemSpacer>(L"Spacer"));
    ControlItemFactory::Register(new ControlItemFactoryOf<ControlItemStatus>(L"Status"));
    ControlItemFactory::Register(new ControlItemFactoryOf<ControlItemText, wxTRANSPARENT_WINDOW>(L"Text"));
    ControlItemFactory::Register(new ControlItemFactoryOf<ControlItemWithChoice>(L"ChoiceWithLabel"));
    ControlItemFactory::Register(new ControlItemFactoryOf<ControlItemWithEdit>(L"EditwithLabel"));
    ControlItemFactory::Register(new ControlItemFactoryOf<ControlItemWithLed>(L"ItemWithLed"));
}
