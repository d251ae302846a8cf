#pragma once

// Point curves: a chain of cubic pieces through (x, y) points, continued by
// straight lines beyond the first and last point. Ten curves form a set,
// which the formula's "spline" opcode looks values up in.

#include <cstdint>
#include <memory>
#include <vector>

namespace mv {

// One cubic piece between two points, parametric in the chord length t.
class SplineFunction {
public:
    virtual ~SplineFunction() = default;
    virtual double Evaluate(double x) const;

    bool Contains(double x) const { return x0 <= x && x <= x1; }

    double x0 = 0.0, y0 = 0.0;
    double x1 = 0.0, y1 = 0.0;
    double tx = 0.0, ty = 0.0;  // end tangent, handed to the next piece
    double h = 0.0;             // chord length = parameter range [0, h]
    double ax = 0.0, bx = 0.0, cx = 0.0, dx = 0.0;
    double ay = 0.0, by = 0.0, cy = 0.0, dy = 0.0;

    // Newton steps per evaluation. Well-formed pieces stop after a handful;
    // x(t) need not be monotonic within a piece, so an iteration that does
    // not settle is cut off here and answers y at the last t.
    static constexpr int kMaxNewtonSteps = 64;
};

// y = slope * x + intercept over [x0, x1]; slope and intercept live in cy, dy.
class SplineFunctionLinear : public SplineFunction {
public:
    SplineFunctionLinear(double lo, double hi, double slope, double intercept);
    double Evaluate(double x) const override;
};

class SplineCurve {
public:
    void AddPoint(double x, double y);
    bool AppendText(const wchar_t* text);
    bool SetText(const wchar_t* text);
    double Evaluate(double x, double fallback);

    size_t GetPointCount() const { return m_x.size(); }
    size_t GetPieceCount() const { return m_pieces.size(); }

private:
    void Build();
    double EvaluatePieces(double x, double fallback) const;

    std::vector<double> m_x;
    std::vector<double> m_y;
    std::vector<std::unique_ptr<SplineFunction>> m_pieces;
};

class SplineCurveSet {
public:
    static constexpr uint32_t kCurveCount = 10;

    bool SetText(uint32_t index, const wchar_t* text);
    bool AppendText(uint32_t index, const wchar_t* text);
    bool AddPoint(uint32_t index, double x, double y);
    double Evaluate(double x, double fallback, uint32_t index);

    SplineCurve* GetCurve(uint32_t index) { return index < kCurveCount ? &m_curves[index] : nullptr; }

private:
    SplineCurve m_curves[kCurveCount];
};

}  // namespace mv
