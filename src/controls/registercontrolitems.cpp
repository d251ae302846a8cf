#include "controls/registercontrolitems.h"

#include "controls/controlitembargraph.h"
#include "controls/controlitemgauge.h"
#include "controls/controlitemtimegraph.h"
#include "controls/controlitemtimer.h"
#include "controls/controlitemtool.h"
#include "controls/controlitemxygraph.h"
#include "controls/controlitemxytimegraph.h"
#include "shell/controlitemfactory.h"

void RegisterControlItems() {
    static bool registered = false;
    if (registered)
        return;
    registered = true;
    // One line per kind, added as each kind is built.
    ControlItemFactory::Register(new ControlItemFactoryOf<ControlItemBarGraph>(L"BarGraph"));
    ControlItemFactory::Register(new ControlItemFactoryOf<ControlItemGauge>(L"Gauge"));
    ControlItemFactory::Register(new ControlItemFactoryOf<ControlItemTimeGraph>(L"TimeGraph"));
    ControlItemFactory::Register(new ControlItemFactoryOf<ControlItemTimer>(L"Timer"));
    ControlItemFactory::Register(new ControlItemFactoryOf<ControlItemTool>(L"Tool"));
    ControlItemFactory::Register(new ControlItemFactoryOf<ControlItemXYGraph>(L"XYGraph"));
    ControlItemFactory::Register(new ControlItemFactoryOf<ControlItemXYTimeGraph>(L"XYTimeGraph"));
}
