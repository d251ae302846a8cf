#pragma once

// Loading a range validator's limits from a property list, for the value
// controls ("minvalue", "maxvalue") and the grid editors ("limit_lo",
// "limit_hi") alike.

#include "core/propertymap.h"

namespace mvx {

// The range from the two keys, and the tolerable value while its key
// exists: it must not stay accepted once the key is gone.
template <typename T, typename Validator>
void LoadValidatorLimits(Validator& validator, const PropertyMap& p, T (PropertyMap::*get)(const PropertyKey&, T) const,
                         const char* lowKey, const char* highKey, T lowest, T highest) {
    validator.SetRange((p.*get)(lowKey, lowest), (p.*get)(highKey, highest));
    if (p.Has("value_tolerable"))
        validator.SetTolerableValue((p.*get)("value_tolerable", lowest));
    else
        validator.ClearTolerableValue();
}

}  // namespace mvx
