/*
 * Keeps the values in a vector whose back is the top of the stack. An operation that lacks
 * operands returns false and changes nothing, and reading a missing value gives NaN, so the
 * evaluator can test for failure after the call.
 */
#pragma once

// The evaluation stack of a formula: created empty per evaluation.

#include <cmath>
#include <vector>

namespace mv {

class FormulaStack {
public:
    void Push(double v) { m_values.push_back(v); }
    double Top() const { return m_values.empty() ? std::nan("") : m_values.back(); }
    // Depth 0 is the top: after pushing 1, 2 and 3, At(2) is 1.
    double At(size_t depth) const {
        return depth < m_values.size() ? m_values[m_values.size() - 1 - depth] : std::nan("");
    }
    // Also true for an empty stack, since Top gives NaN there.
    bool IsTopNaN() const { return std::isnan(Top()); }
    bool IsEmpty() const { return m_values.empty(); }
    size_t Size() const { return m_values.size(); }
    bool Pop() {
        if (m_values.empty())
            return false;
        m_values.pop_back();
        return true;
    }
    void Clear() { m_values.clear(); }
    bool Swap() {
        if (m_values.size() < 2)
            return false;
        std::swap(m_values[m_values.size() - 1], m_values[m_values.size() - 2]);
        return true;
    }
    template <typename F>
    bool Unary(F f) {
        if (m_values.empty())
            return false;
        m_values.back() = f(m_values.back());
        return true;
    }
    // a = the value below the top, b = the top.
    template <typename F>
    bool Binary(F f) {
        if (m_values.size() < 2)
            return false;
        // The top is removed and the result replaces the value below it, so the stack shrinks by
        // one.
        const double b = m_values.back();
        m_values.pop_back();
        m_values.back() = f(m_values.back(), b);
        return true;
    }

private:
    std::vector<double> m_values;
};

}  // namespace mv
