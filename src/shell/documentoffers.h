#pragma once

// Conditions that the main window's menus, tool bar and task bar share
// when they decide what they offer for a document.

class InverterDocument;

// The drive control page: a drive connection whose document holds the
// control parameters (group 13). The brand "quorin" offers it from the OEM
// level only.
bool OffersControl(const InverterDocument* document);
