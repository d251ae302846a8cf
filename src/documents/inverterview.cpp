/*
 * Gives the view class its wxWidgets run-time class information, for creation by name.
 */
#include "documents/inverterview.h"

wxIMPLEMENT_DYNAMIC_CLASS(InverterView, wxView);
