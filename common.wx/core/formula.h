#pragma once

// A small stack machine in reverse Polish notation: a formula text is
// parsed once into instructions separated by "|" and evaluated as often as
// needed. Variables go through a resolver; 32 registers persist between
// evaluations (register 0 is the input); "spline n" looks values up in a
// curve set. Math errors yield NaN (read from errno).

#include <cstddef>
#include <cstdint>
#include <memory>
#include <vector>

namespace mv {

class SplineCurveSet;

// Binds variable names to values. The base class is a usable default that
// knows no variables.
class RPNCalcVar {
public:
    virtual ~RPNCalcVar() = default;
    virtual int32_t Register(const char* name);
    virtual double Get(int32_t index);
    virtual bool Set(int32_t index, double value);
    virtual bool GetName(int32_t index, char* buffer, size_t size);
};

class Formula {
public:
    struct Instruction {
        uint32_t opcode = 0;
        uint32_t index = 0;
        double value = 0.0;
    };
    class Implementation;

    static constexpr uint32_t kRegisterCount = 32;

    Formula();
    ~Formula();
    Formula(const Formula&) = delete;
    Formula& operator=(const Formula&) = delete;

    // Appends the instructions of the text; false with the error position
    // recorded on a syntax error (instructions before it stay).
    bool Parse(const char* text, RPNCalcVar* resolver);
    double Evaluate(RPNCalcVar* resolver, SplineCurveSet* curves);
    bool Print(char* buffer, size_t size, RPNCalcVar* resolver, const char* separator) const;
    bool SetInput(double value);
    double GetRegister(uint32_t n, double fallback) const;
    bool IsEmpty() const;
    void Clear();
    uint32_t GetReadVariables(std::vector<uint32_t>& ids) const;
    uint32_t GetWrittenVariables(std::vector<uint32_t>& ids) const;
    int GetErrorColumn() const;
    int GetErrorInstruction() const;
    const std::vector<Instruction>* GetProgram() const;

private:
    std::unique_ptr<Implementation> m_impl;
};

}  // namespace mv
