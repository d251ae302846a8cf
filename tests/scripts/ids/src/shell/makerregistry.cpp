/*
 * Passes each registered argument straight on to one installing call.
 */
#include "shell/makerregistry.h"

void MakerRegistry::RegisterThing(Thing thing) { InstallThing(thing); }

void MakerRegistry::RegisterOther(Other other) { mvx::SetOther(other); }
