// fuzz-libs: core
// Formula texts come from control descriptions and rule files: parsing,
// printing and evaluating any text must stay within bounds.
#include "core/formula.h"
#include "core/spline.h"

#include <cstddef>
#include <cstdint>
#include <string>

namespace {

struct AnyVariables : mv::RPNCalcVar {
    int32_t n = 0;
    // Names starting with x are refused with -1; other names take the next index, even when
    // repeated, so the parser meets both outcomes.
    int32_t Register(const char* name) override { return name[0] == 'x' ? -1 : n++; }
    double Get(int32_t index) override { return index * 0.5; }
    bool Set(int32_t index, double) override { return index >= 0 && index < n; }
    bool GetName(int32_t index, char* buffer, size_t size) override {
        // Two bytes are needed, for the letter and its terminator.
        if (index < 0 || index >= n || size < 2)
            return false;
        buffer[0] = 'v';
        buffer[1] = 0;
        return true;
    }
};

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
    // The input bytes carry no terminator, so this copy supplies one for the C-string parse.
    const std::string text(reinterpret_cast<const char*>(data), size);
    AnyVariables vars;
    mv::Formula f;
    f.Parse(text.c_str(), &vars);
    // Built on the first run only and reused by each later one.
    static mv::SplineCurveSet curves = [] {
        mv::SplineCurveSet c;
        c.SetText(0, L"0;0|1;1|2;0");
        c.SetText(1, L"5;5");
        return c;
    }();
    f.SetInput(1.5);
    (void)f.Evaluate(&vars, &curves);
    char buffer[300];
    f.Print(buffer, sizeof buffer, &vars, "|");
    return 0;
}
