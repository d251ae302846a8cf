/*
 * Turns formula text into a flat list of instructions and runs that list on a stack made afresh
 * for each evaluation. Parse appends to the list, while Evaluate, Print and the variable queries
 * walk it. One keyword table drives both parsing and printing. Registers live beside the program
 * and outlast an evaluation, so an input is set before Evaluate and results held in registers are
 * read after it. Instructions keep variables only as the numbers the resolver gave at parse time,
 * so evaluation and printing need a resolver with the same numbering.
 */
#include "core/formula.h"

#include "core/formulastack.h"
#include "core/spline.h"
#include "core/tolerance.h"

#include <cctype>
#include <cerrno>
#include <climits>
#include <cmath>
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <strings.h>

namespace mv {

// With these defaults a formula with variables still parses, as every name gets index 0. "pushvar"
// then reads 0.0, while "popvar" stops the evaluation because Set returns false.
int32_t RPNCalcVar::Register(const char*) { return 0; }
double RPNCalcVar::Get(int32_t) { return 0.0; }
bool RPNCalcVar::Set(int32_t, double) { return false; }
bool RPNCalcVar::GetName(int32_t, char*, size_t) { return false; }

namespace {

// Tells Parse how to read the text behind a keyword and which field receives it: Number fills
// value, Index and Variable fill index.
enum class Arg { None, Number, Index, Variable };

struct OpInfo {
    const char* keyword;
    uint32_t opcode;
    Arg arg;
};

// The numbers leave the class through GetProgram as plain integers, so renumbering them changes
// what callers see.
enum Op : uint32_t {
    OpClearStack = 0, OpAbs = 1, OpAdd = 2, OpCall = 3, OpCos = 4, OpDiv = 5, OpErrorValue = 6, OpExp = 7,
    OpInv = 8, OpLog = 9, OpLn = 10, OpMul = 11, OpPop = 12, OpPopReg = 13, OpPopVar = 14, OpPow = 15,
    OpPush = 16, OpPushVar = 17, OpPushReg = 18, OpPi = 19, OpE = 20, OpRet = 21, OpSub = 22, OpSin = 23,
    OpSqr = 24, OpSqrt = 25, OpSwap = 26, OpTan = 27, OpSpline = 28,
};

// The parser tries the keywords in this order, so the order is syntax:
// "popreg" before "pop", "sqrt" before "sqr".
constexpr OpInfo kOps[] = {
    {"clearstack", OpClearStack, Arg::None}, {"abs", OpAbs, Arg::None},       {"+", OpAdd, Arg::None},
    {"call", OpCall, Arg::Index},            {"cos", OpCos, Arg::None},       {"/", OpDiv, Arg::None},
    {"errorvalue", OpErrorValue, Arg::Number}, {"exp", OpExp, Arg::None},     {"inv", OpInv, Arg::None},
    {"log", OpLog, Arg::None},               {"ln", OpLn, Arg::None},         {"*", OpMul, Arg::None},
    {"popreg", OpPopReg, Arg::Index},        {"popvar", OpPopVar, Arg::Variable}, {"pop", OpPop, Arg::None},
    {"pow", OpPow, Arg::None},               {"pushvar", OpPushVar, Arg::Variable}, {"pushreg", OpPushReg, Arg::Index},
    {"push", OpPush, Arg::Number},           {"pi", OpPi, Arg::None},         {"e", OpE, Arg::None},
    {"ret", OpRet, Arg::None},               {"-", OpSub, Arg::None},         {"sin", OpSin, Arg::None},
    {"sqrt", OpSqrt, Arg::None},             {"sqr", OpSqr, Arg::None},       {"swap", OpSwap, Arg::None},
    {"tan", OpTan, Arg::None},               {"spline", OpSpline, Arg::Index},
};

// Null for an opcode that is not in the table; Print then writes "?" for it.
const OpInfo* FindOp(uint32_t opcode) {
    for (const OpInfo& op : kOps)
        if (op.opcode == opcode)
            return &op;
    return nullptr;
}

// Counts the terminating zero, so the longest variable name Parse accepts has 255 bytes.
constexpr size_t kNameBuffer = 256;

const char* SkipSpace(const char* p) {
    while (*p && std::isspace(static_cast<unsigned char>(*p)))
        ++p;
    return p;
}

// strtoul in base 10 as a 32-bit unsigned long reads it: a minus sign
// wraps, a value too large for 32 bits saturates.
uint32_t ReadIndex(const char* p, const char*& end) {
    char* stop = nullptr;
    errno = 0;
    const unsigned long long v = std::strtoull(p, &stop, 10);
    end = stop;
    // Without digits the result is 0 and end stays at p, so a bare "pushreg" means register 0.
    if (stop == p)
        return 0;
    const char* q = SkipSpace(p);
    const bool negative = *q == '-';
    if (!negative && (errno == ERANGE || v > UINT32_MAX))
        return UINT32_MAX;
    // The cast keeps the low 32 bits: "-1" is read as 2^64 - 1 and becomes 4294967295. Without a
    // sign, "4294967296" has already saturated to the same value above.
    return static_cast<uint32_t>(v);
}

// The C library function with its errno: a domain or range error is NaN.
template <typename F>
double Checked(F f) {
    // Library functions set errno but do not clear it, so an error left by an earlier call would
    // turn a good result into NaN.
    errno = 0;
    const double r = f();
    return errno != 0 ? std::nan("") : r;
}

bool IsDivisorZero(double b) {
    // Single-precision tolerance: relative 2^-23, absolute 2^-126.
    return IsNearlyZero(b, 0x1p-23, 0x1p-126);
}

}  // namespace

class Formula::Implementation {
public:
    // Both positions count from 1 once a parse has failed and are 0 before that. A later
    // successful parse leaves them as they are, so read them only after Parse returned false.
    int32_t errorColumn = 0;
    int32_t errorInstruction = 0;
    std::vector<Instruction> program;
    // Kept between evaluations, and Clear does not reset them: a value stored by "popreg" in one
    // run can be read by "pushreg" in the next.
    double registers[kRegisterCount] = {};

    bool Parse(const char* text, RPNCalcVar* resolver);
    double Evaluate(RPNCalcVar* resolver, SplineCurveSet* curves);
    bool Print(char* buffer, size_t size, RPNCalcVar* resolver, const char* separator) const;
};

bool Formula::Implementation::Parse(const char* text, RPNCalcVar* resolver) {
    if (!text) {
        errorColumn = 1;
        errorInstruction = 1;
        return false;
    }
    // Counts the pieces between bars, empty ones and comments included. Columns count from just
    // behind the last bar, leading blanks included: in "push 1| foo" the error is at instruction
    // 2, column 2.
    int32_t slot = 1;
    const char* slotStart = text;
    const char* p = text;
    auto fail = [&](const char* at) {
        errorInstruction = slot;
        errorColumn = static_cast<int32_t>(at - slotStart) + 1;
        return false;
    };
    for (;;) {
        p = SkipSpace(p);
        if (!*p)
            return true;
        if (*p == '|') {
            ++p;
        } else if (*p == ';') {
            // A comment runs to the next bar, not to the end of the line. It needs a piece of its
            // own, because behind an instruction the semicolon is a syntax error.
            const char* bar = std::strchr(p, '|');
            p = bar ? bar + 1 : p + std::strlen(p);
        } else {
            const char* start = p;
            const OpInfo* op = nullptr;
            for (const OpInfo& candidate : kOps) {
                // Only the beginning has to match, in any letter case, and no blank is needed
                // after the keyword: "push2" is "push" with argument 2. A new keyword must stand
                // ahead of any shorter one that it starts with.
                if (strncasecmp(p, candidate.keyword, std::strlen(candidate.keyword)) == 0) {
                    op = &candidate;
                    break;
                }
            }
            if (!op)
                return fail(start);
            p = SkipSpace(p + std::strlen(op->keyword));
            Instruction ins;
            ins.opcode = op->opcode;
            // A syntax error after an instruction without argument points at
            // the instruction; after an argument, at where reading stopped.
            const char* committed = start;
            switch (op->arg) {
            case Arg::None:
                break;
            case Arg::Number: {
                char* end = nullptr;
                // strtod follows the decimal point of the current C locale. If no number is there,
                // value keeps 0.0, so a bare "push" pushes zero.
                const double v = std::strtod(p, &end);
                if (end != p) {
                    ins.value = v;
                    p = end;
                }
                committed = p;
                break;
            }
            case Arg::Index: {
                const char* end = p;
                // The range is not checked here: "pushreg 99" parses and fails only when it is
                // evaluated.
                ins.index = ReadIndex(p, end);
                p = end;
                committed = p;
                break;
            }
            case Arg::Variable: {
                const char* nameStart = SkipSpace(p);
                const char* bar = std::strchr(nameStart, '|');
                // The name reaches to the next bar, so it may contain blanks; only those around it
                // are dropped.
                const char* nameEnd = bar ? bar : nameStart + std::strlen(nameStart);
                const char* trimmed = nameEnd;
                while (trimmed > nameStart && std::isspace(static_cast<unsigned char>(trimmed[-1])))
                    --trimmed;
                const size_t length = static_cast<size_t>(trimmed - nameStart);
                // Fails before anything is appended, with the column at the name. Without a
                // resolver no formula that uses variables can be parsed.
                if (length >= kNameBuffer || !resolver)
                    return fail(nameStart);
                char name[kNameBuffer];
                std::memcpy(name, nameStart, length);
                name[length] = 0;
                // A signed number from the resolver survives the trip through the unsigned field,
                // since Evaluate and Print cast it back: -1 is stored as 4294967295 and handed
                // over as -1 again.
                ins.index = static_cast<uint32_t>(resolver->Register(name));
                p = nameEnd;
                committed = p;
                break;
            }
            }
            // Appended before the text behind it is checked, so "pi x" returns false with "pi"
            // already in the program. A caller that wants all or nothing clears the formula after
            // a failure.
            program.push_back(ins);
            p = SkipSpace(p);
            if (*p == '|') {
                ++p;
            } else if (*p) {
                // "pi x" reports column 1, the start of the instruction; "push 1 x" reports column
                // 8, the stray letter.
                return fail(op->arg == Arg::None ? committed : p);
            }
        }
        ++slot;
        slotStart = p;
    }
}

// Stops at the first instruction that fails and returns the value of the last "errorvalue"
// executed so far, or 0.0 without one: "errorvalue 7|push 1|+" gives 7, as the sum lacks an
// operand. Registers and variables written before the stop keep their new values. A NaN from a
// math function is no failure; it stays on the stack and the run goes on.
double Formula::Implementation::Evaluate(RPNCalcVar* resolver, SplineCurveSet* curves) {
    double errorValue = 0.0;
    if (program.empty())
        return 0.0;
    FormulaStack stack;
    for (const Instruction& ins : program) {
        bool ok = true;
        switch (ins.opcode) {
        case OpClearStack: stack.Clear(); break;
        case OpAbs: ok = stack.Unary([](double x) { return std::fabs(x); }); break;
        case OpAdd: ok = stack.Binary([](double a, double b) { return a + b; }); break;
        case OpSub: ok = stack.Binary([](double a, double b) { return a - b; }); break;
        case OpMul: ok = stack.Binary([](double a, double b) { return a * b; }); break;
        case OpDiv: ok = stack.Binary([](double a, double b) { return IsDivisorZero(b) ? std::nan("") : a / b; }); break;
        case OpInv: ok = stack.Unary([](double x) { return IsDivisorZero(x) ? std::nan("") : 1.0 / x; }); break;
        case OpCos: ok = stack.Unary([](double x) { return Checked([&] { return std::cos(x); }); }); break;
        case OpSin: ok = stack.Unary([](double x) { return Checked([&] { return std::sin(x); }); }); break;
        case OpTan: ok = stack.Unary([](double x) { return Checked([&] { return std::tan(x); }); }); break;
        case OpExp: ok = stack.Unary([](double x) { return Checked([&] { return std::exp(x); }); }); break;
        case OpLog: ok = stack.Unary([](double x) { return Checked([&] { return std::log10(x); }); }); break;
        case OpLn: ok = stack.Unary([](double x) { return Checked([&] { return std::log(x); }); }); break;
        case OpSqrt: ok = stack.Unary([](double x) { return Checked([&] { return std::sqrt(x); }); }); break;
        case OpPow: ok = stack.Binary([](double a, double b) { return Checked([&] { return std::pow(a, b); }); }); break;
        case OpSqr: ok = stack.Unary([](double x) { return x * x; }); break;
        case OpSwap: ok = stack.Swap(); break;
        case OpPop: ok = stack.Pop(); break;
        case OpPush: stack.Push(ins.value); break;
        case OpPi: stack.Push(3.141592653589793); break;
        case OpE: stack.Push(2.718281828459045); break;
        case OpErrorValue: errorValue = ins.value; break;
        case OpPushReg:
            ok = ins.index < kRegisterCount;
            if (ok)
                stack.Push(registers[ins.index]);
            break;
        case OpPopReg:
            ok = ins.index < kRegisterCount;
            if (ok) {
                // Top has to be read first because Pop only discards. On an empty stack the
                // register receives NaN and the failing Pop then ends the run.
                registers[ins.index] = stack.Top();
                ok = stack.Pop();
            }
            break;
        case OpPushVar:
            ok = resolver != nullptr;
            if (ok)
                stack.Push(resolver->Get(static_cast<int32_t>(ins.index)));
            break;
        case OpPopVar:
            // The order matters: Set needs the top value before Pop removes it, and when Set
            // refuses, the value stays on the stack and the run ends.
            ok = resolver && resolver->Set(static_cast<int32_t>(ins.index), stack.Top()) && stack.Pop();
            break;
        case OpSpline:
            // Everything is checked before the lookup, so the curve set is never called with an
            // index outside its range, and the result of Unary below needs no test.
            ok = curves && !stack.IsEmpty() && ins.index < SplineCurveSet::kCurveCount;
            if (ok)
                stack.Unary([&](double x) { return curves->Evaluate(x, 0.0, ins.index); });
            break;
        default:  // "call", "ret" and unknown opcodes
            ok = false;
            break;
        }
        if (!ok)
            return errorValue;
    }
    // Only the top value counts; values left below it are ignored.
    return stack.IsEmpty() ? errorValue : stack.Top();
}

// Text that does not fit is cut off and the result is still true; false means only that the buffer
// or separator was unusable. The separator also follows the last instruction: "push 1|pi" printed
// with "|" gives "push 1|pi|".
bool Formula::Implementation::Print(char* buffer, size_t size, RPNCalcVar* resolver, const char* separator) const {
    if (!buffer || size == 0 || !separator)
        return false;
    buffer[0] = 0;
    size_t used = 0;
    auto append = [&](const char* s) {
        // One byte is held back for the terminating zero written after the loop.
        while (*s && used + 1 < size)
            buffer[used++] = *s++;
        buffer[used] = 0;
    };
    char piece[64];
    for (const Instruction& ins : program) {
        const OpInfo* op = FindOp(ins.opcode);
        if (!op) {
            append("?");
        } else {
            append(op->keyword);
            switch (op->arg) {
            case Arg::None:
                break;
            case Arg::Number:
                // %g prints six significant digits, so 3.14159265 comes out as 3.14159 and parsing
                // the printed text may give a slightly different constant.
                std::snprintf(piece, sizeof piece, " %g", ins.value);
                append(piece);
                break;
            case Arg::Index:
                std::snprintf(piece, sizeof piece, " %lu", static_cast<unsigned long>(ins.index));
                append(piece);
                break;
            case Arg::Variable: {
                char name[kNameBuffer] = {};
                if (resolver && resolver->GetName(static_cast<int32_t>(ins.index), name, sizeof name)) {
                    // Ends the name even if the resolver filled the whole buffer without a
                    // terminator.
                    name[kNameBuffer - 1] = 0;
                    append(" ");
                    append(name);
                } else {
                    append(" ?");
                }
                break;
            }
            }
        }
        append(separator);
    }
    return true;
}

Formula::Formula() : m_impl(std::make_unique<Implementation>()) {}
Formula::~Formula() = default;

bool Formula::Parse(const char* text, RPNCalcVar* resolver) { return m_impl && m_impl->Parse(text, resolver); }

double Formula::Evaluate(RPNCalcVar* resolver, SplineCurveSet* curves) {
    return m_impl ? m_impl->Evaluate(resolver, curves) : std::nan("");
}

bool Formula::Print(char* buffer, size_t size, RPNCalcVar* resolver, const char* separator) const {
    return m_impl && m_impl->Print(buffer, size, resolver, separator);
}

// The formula reads the input with "pushreg 0". Since "popreg 0" can overwrite it, set it again
// before each evaluation of such a formula.
bool Formula::SetInput(double value) {
    if (!m_impl)
        return false;
    m_impl->registers[0] = value;
    return true;
}

double Formula::GetRegister(uint32_t n, double fallback) const {
    return m_impl && n < kRegisterCount ? m_impl->registers[n] : fallback;
}

bool Formula::IsEmpty() const { return !m_impl || m_impl->program.empty(); }

// Parse appends, so this has to come before parsing a replacement text. Registers and the recorded
// error position stay.
void Formula::Clear() {
    if (m_impl)
        m_impl->program.clear();
}

namespace {

// Numbers already in ids count as known, so several formulas can be collected into one vector. The
// result is how many were added, not the size: with 3 in ids and a program using 3, 5 and 5, ids
// becomes 3, 5 and 1 is returned.
uint32_t CollectVariables(const std::vector<Formula::Instruction>& program, uint32_t opcode, std::vector<uint32_t>& ids) {
    uint32_t added = 0;
    for (const Formula::Instruction& ins : program) {
        if (ins.opcode != opcode)
            continue;
        bool known = false;
        for (uint32_t id : ids)
            known = known || id == ins.index;
        if (!known) {
            ids.push_back(ins.index);
            ++added;
        }
    }
    return added;
}

}  // namespace

uint32_t Formula::GetReadVariables(std::vector<uint32_t>& ids) const {
    return m_impl ? CollectVariables(m_impl->program, OpPushVar, ids) : 0;
}

uint32_t Formula::GetWrittenVariables(std::vector<uint32_t>& ids) const {
    return m_impl ? CollectVariables(m_impl->program, OpPopVar, ids) : 0;
}

int Formula::GetErrorColumn() const { return m_impl ? m_impl->errorColumn : 1; }
int Formula::GetErrorInstruction() const { return m_impl ? m_impl->errorInstruction : 1; }

// Points into this formula: valid as long as the formula lives, with contents that change on Parse
// and Clear.
const std::vector<Formula::Instruction>* Formula::GetProgram() const { return m_impl ? &m_impl->program : nullptr; }

}  // namespace mv
