#pragma once

// The container format of the second drive family's device parameter
// files ("*TP*", root type "Pendaro", a key of its own) is one of the
// document file kinds, made where the others are.

#include "documents/kestrofileformats.h"
