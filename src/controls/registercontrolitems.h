#pragma once

// Registers the factory of every control-item kind of this layer with
// ControlItemFactory (shell/controlitemfactory.h). The program and the
// tests call it once before any item is made; a second call does nothing.
void RegisterControlItems();
