#pragma once

// The runners behind the main frame's service commands: each builds its
// dialog's title from the dialog's name, " : " and the program's display
// name, shows it modally over the parent and destroys it.

#include <cstdint>

class InverterDocument;
class wxWindow;

namespace servicedialogs {

int32_t RunAbout(InverterDocument* document, wxWindow* parent);
int32_t RunAccessLevel(InverterDocument* document, wxWindow* parent);
int32_t RunProfinetName(InverterDocument* document, wxWindow* parent);
int32_t RunBluetoothName(InverterDocument* document, wxWindow* parent);
int32_t RunDeleteErrorHistory(InverterDocument* document, wxWindow* parent);
int32_t RunResetEthernetip(InverterDocument* document, wxWindow* parent);

}  // namespace servicedialogs
