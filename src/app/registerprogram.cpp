/*
 * Runs the layers' registration calls in one sequence, then gives the registry a function that
 * reads the result out of the second family's start reply.
 */
#include "app/registerprogram.h"

#include "controls/registercontrolitems.h"
#include "dialogs/registerdialogs.h"
#include "paramedit/parametereditor.h"
#include "pendaro/pendaroregistration.h"
#include "pendaro/pendaroreplyevents.h"
#include "scope/registerscope.h"
#include "shell/makerregistry.h"
#include "views/registerviews.h"

void RegisterProgram() {
    RegisterParameterEditor();
    RegisterControlItems();
    RegisterViews();
    RegisterScope();
    RegisterDialogs();
    RegisterSecondFamily();
    // The second family answers the wizard's start as a parameter write.
    MakerRegistry::RegisterSecondFamilyStartReply(EVT_PENDARO_PARAMETER_SET, [](const wxEvent& event) {
        // The cast is unchecked, so only events of this type may come here.
        return static_cast<const PendaroParameterSetWxEvent&>(event).GetResult();
    });
}
