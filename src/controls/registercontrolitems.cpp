/*
 * Gives ControlItemFactory one factory object for each kind of control item. Each entry pairs a
 * C++ class, given as the template argument, with the text key it is registered under, and some
 * entries add a wxWidgets window style. A kind that has no line here has no factory from this
 * function, so a new item class needs its include and its Register call.
 */
#include "controls/registercontrolitems.h"

#include "controls/controlitembargraph.h"
#include "controls/controlitemdummy.h"
#include "controls/controlitemgauge.h"
#include "controls/controlitemerror.h"
#include "controls/controlitemimage.h"
#include "controls/controlitempconoff.h"
#include "controls/controlitempcsetpoint.h"
#include "controls/controlitempushbutton.h"
#include "controls/controlitemrect.h"
#include "controls/controlitemsetpointcontroller.h"
#include "controls/controlitemspacer.h"
#include "controls/controlitemstatus.h"
#include "controls/controlitemtext.h"
#include "controls/controlitemtimegraph.h"
#include "controls/controlitemtimer.h"
#include "controls/controlitemtool.h"
#include "controls/controlitemwithchoice.h"
#include "controls/controlitemwithedit.h"
#include "controls/controlitemwithled.h"
#include "controls/controlitemxygraph.h"
#include "controls/controlitemxytimegraph.h"
#include "shell/controlitemfactory.h"

void RegisterControlItems() {
    // The flag is set before the first Register call, so every later call leaves at once and no
    // key is registered twice from here.
    static bool registered = false;
    if (registered)
        return;
    registered = true;
    // One line per kind, added as each kind is built.
    ControlItemFactory::Register(new ControlItemFactoryOf<ControlItemBarGraph>(L"BarGraph"));
    ControlItemFactory::Register(new ControlItemFactoryOf<ControlItemDummy>(L"Dummy"));
    ControlItemFactory::Register(new ControlItemFactoryOf<ControlItemGauge>(L"Gauge"));
    ControlItemFactory::Register(new ControlItemFactoryOf<ControlItemImage>(L"Image"));
    // Key and class name need not match: ControlItemError goes by ListCtrlError. Renaming a class
    // leaves its key as it is.
    ControlItemFactory::Register(new ControlItemFactoryOf<ControlItemError>(L"ListCtrlError"));
    // wxWANTS_CHARS is the style with which a window asks for keys such as Tab and Enter, which
    // dialog navigation would otherwise take.
    ControlItemFactory::Register(new ControlItemFactoryOf<ControlItemRect, wxWANTS_CHARS>(L"Rect"));
    ControlItemFactory::Register(new ControlItemFactoryOf<ControlItemSpacer>(L"Spacer"));
    ControlItemFactory::Register(new ControlItemFactoryOf<ControlItemStatus>(L"Status"));
    ControlItemFactory::Register(new ControlItemFactoryOf<ControlItemText, wxTRANSPARENT_WINDOW>(L"Text"));
    ControlItemFactory::Register(new ControlItemFactoryOf<ControlItemTimeGraph>(L"TimeGraph"));
    ControlItemFactory::Register(new ControlItemFactoryOf<ControlItemTimer>(L"Timer"));
    ControlItemFactory::Register(new ControlItemFactoryOf<ControlItemTool>(L"Tool"));
    ControlItemFactory::Register(new ControlItemFactoryOf<ControlItemWithChoice>(L"ChoiceWithLabel"));
    // This key has a small w, unlike ChoiceWithLabel above, so an exact comparison matches only
    // this spelling.
    ControlItemFactory::Register(new ControlItemFactoryOf<ControlItemWithEdit>(L"EditwithLabel"));
    ControlItemFactory::Register(new ControlItemFactoryOf<ControlItemWithLed>(L"ItemWithLed"));
    ControlItemFactory::Register(new ControlItemFactoryOf<ControlItemPushButton>(L"ControlItemPushButton"));
    ControlItemFactory::Register(new ControlItemFactoryOf<ControlItemPCSetpoint>(L"CtrlItemPCSetpoint"));
    ControlItemFactory::Register(new ControlItemFactoryOf<ControlItemPCOnOff>(L"ItemPCOnOff"));
    ControlItemFactory::Register(new ControlItemFactoryOf<ControlItemSetpointController>(L"ItemSetpointController"));
    ControlItemFactory::Register(new ControlItemFactoryOf<ControlItemXYGraph>(L"XYGraph"));
    ControlItemFactory::Register(new ControlItemFactoryOf<ControlItemXYTimeGraph>(L"XYTimeGraph"));
}
