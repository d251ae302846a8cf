#pragma once

// Formula variables bound to parameter object properties: a variable name
// "<id>:<property>" (the id in C notation: decimal, 0x hexadecimal or a
// leading 0 for octal; the property "value" when the name has no ':').

#include "core/formula.h"

#include <wx/string.h>

#include <cstdint>
#include <vector>

namespace mvx {

class ParameterObjectVector;

class ParameterObjectRPNCalcVar : public mv::RPNCalcVar {
public:
    struct Variable {
        uint32_t id = 0;
        wxString property;
    };

    explicit ParameterObjectRPNCalcVar(ParameterObjectVector* objects) : m_objects(objects) {}

    int32_t Register(const char* name) override;
    double Get(int32_t index) override;
    bool Set(int32_t index, double value) override;
    uint32_t GetObjectId(int32_t index) const;
    const std::vector<Variable>& GetVariables() const { return m_variables; }

private:
    const Variable* At(int32_t index) const;

    ParameterObjectVector* m_objects;  // not owned
    std::vector<Variable> m_variables;
};

}  // namespace mvx
