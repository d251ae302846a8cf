/*
 * Reads points from text or calls and interpolates y for a given x. Changing a curve's points
 * discards its pieces, and the next SplineCurve::Evaluate builds them again, so a lookup can
 * modify the curve. Build makes one parametric cubic per pair of neighbours, each taking its start
 * tangent from the piece before, and then adds a straight line at either end. A lookup takes the
 * first piece whose x range holds x, solves x(t) = x there and returns y(t). With three or more
 * points, x should ascend, since a piece with x0 above x1 contains nothing.
 */
#include "core/spline.h"

#include <cfloat>
#include <cmath>
#include <cwchar>
#include <cwctype>

namespace mv {

namespace {

// Contains compares with <=, so an infinite or NaN x lies outside even the outer lines and gets
// the fallback.
constexpr double kUnbounded = DBL_MAX;

double Cubic(double a, double b, double c, double d, double t) {
    return ((a * t + b) * t + c) * t + d;
}

// One component of the tangent at an interior point from its two chords.
double TangentComponent(double before, double mid, double after, double h0, double h1) {
    const double d0 = mid - before;
    const double d1 = after - mid;
    // The curve turns here, so the two chord slopes are averaged: 0.8 and -0.2 give 0.3.
    if (d0 * d1 < 0)
        return (d1 / h1 + d0 / h0) * 0.5;
    // Chords running the same way use the geometric mean: 0.4 and 0.9 give 0.6. One flat chord
    // makes the component 0. The root loses the sign, which the next line restores from the
    // overall direction.
    double t = std::sqrt((std::fabs(d0) / h0) * (std::fabs(d1) / h1));
    return after < before ? -t : t;
}

const wchar_t* SkipSpace(const wchar_t* p) {
    while (*p && std::iswspace(static_cast<wint_t>(*p)))
        ++p;
    return p;
}

}  // namespace

double SplineFunction::Evaluate(double x) const {
    auto xt = [&](double t) { return Cubic(ax, bx, cx, dx, t) - x; };
    const double e = h * 1e-6;
    // Newton's method starts in the middle of the parameter range and looks for the t at which
    // x(t) equals x.
    double t = h / 2;
    bool settled = false;
    for (int step = 0; step < kMaxNewtonSteps; ++step) {
        const double slope = (3 * ax * t + 2 * bx) * t + cx;
        t -= xt(t) / slope;
        const double product = xt(t - e) * xt(t + e);
        // A sign change within e on either side of t means the root is enclosed. Written as a
        // negation, the test also ends the loop on NaN, which isfinite then rejects.
        if (!(product > 0)) {
            settled = std::isfinite(t);
            break;
        }
    }
    if (!settled) {
        // Newton ran away (flat spot, or x(t) folds back within the piece):
        // x(0) = x0 and x(h) = x1 bracket x, so bisection finds a root.
        double lo = 0.0, hi = h;
        // The half kept is the one whose lower end has the same sign as t = 0. Since e is a
        // millionth of h, about 20 halvings suffice; 200 is only a ceiling.
        const bool rising = xt(lo) <= 0;
        for (int i = 0; i < 200 && hi - lo > e; ++i) {
            const double mid = 0.5 * (lo + hi);
            if ((xt(mid) <= 0) == rising)
                lo = mid;
            else
                hi = mid;
        }
        t = 0.5 * (lo + hi);
    }
    return Cubic(ay, by, cy, dy, t);
}

SplineFunctionLinear::SplineFunctionLinear(double lo, double hi, double slope, double intercept) {
    x0 = lo;
    x1 = hi;
    cy = slope;
    dy = intercept;
}

double SplineFunctionLinear::Evaluate(double x) const {
    // Works on x directly, without a parameter t; x0 and x1 serve only Contains.
    return cy * x + dy;
}

void SplineCurve::AddPoint(double x, double y) {
    m_x.push_back(x);
    m_y.push_back(y);
    m_pieces.clear();
}

bool SplineCurve::AppendText(const wchar_t* text) {
    if (!text)
        return false;
    m_pieces.clear();
    // Expects points such as "0;0 | 10;2.5", with blanks allowed around numbers and separators.
    // Empty text and a trailing bar are accepted. On a syntax error the points read so far stay in
    // the curve. wcstod follows the locale's decimal separator.
    const wchar_t* p = SkipSpace(text);
    while (*p) {
        wchar_t* end = nullptr;
        const double x = std::wcstod(p, &end);
        if (end == p)
            return false;
        p = SkipSpace(end);
        if (*p != L';')
            return false;
        p = SkipSpace(p + 1);
        const double y = std::wcstod(p, &end);
        if (end == p)
            return false;
        // Both numbers are parsed before either is stored, which keeps m_x and m_y the same
        // length.
        m_x.push_back(x);
        m_y.push_back(y);
        p = SkipSpace(end);
        if (!*p)
            break;
        if (*p != L'|')
            return false;
        p = SkipSpace(p + 1);
    }
    return true;
}

bool SplineCurve::SetText(const wchar_t* text) {
    m_x.clear();
    m_y.clear();
    m_pieces.clear();
    return AppendText(text);
}

double SplineCurve::EvaluatePieces(double x, double fallback) const {
    // Neighbouring pieces share their end point; there the earlier one answers.
    for (const auto& piece : m_pieces)
        if (piece->Contains(x))
            return piece->Evaluate(x);
    return fallback;
}

double SplineCurve::Evaluate(double x, double fallback) {
    if (m_pieces.empty() && !m_x.empty())
        Build();
    return EvaluatePieces(x, fallback);
}

void SplineCurve::Build() {
    m_pieces.clear();
    const size_t n = m_x.size();
    const auto& X = m_x;
    const auto& Y = m_y;
    if (n == 1) {
        m_pieces.push_back(std::make_unique<SplineFunctionLinear>(-kUnbounded, kUnbounded, 0.0, Y[0]));
        return;
    }
    if (n == 2) {
        // Two points with the same x would divide by zero, so they yield a flat line at the first
        // y.
        const double slope = X[1] == X[0] ? 0.0 : (Y[1] - Y[0]) / (X[1] - X[0]);
        m_pieces.push_back(std::make_unique<SplineFunctionLinear>(-kUnbounded, kUnbounded, slope, Y[0] - slope * X[0]));
        return;
    }

    // Tangent at interior point k (1 .. n-2).
    auto tangent = [&](size_t k, double& tx, double& ty) {
        const double h0 = std::hypot(X[k] - X[k - 1], Y[k] - Y[k - 1]);
        const double h1 = std::hypot(X[k + 1] - X[k], Y[k + 1] - Y[k]);
        tx = TangentComponent(X[k - 1], X[k], X[k + 1], h0, h1);
        ty = TangentComponent(Y[k - 1], Y[k], Y[k + 1], h0, h1);
    };

    for (size_t i = 0; i + 1 < n; ++i) {
        auto piece = std::make_unique<SplineFunction>();
        SplineFunction& f = *piece;
        f.x0 = X[i];
        f.y0 = Y[i];
        f.x1 = X[i + 1];
        f.y1 = Y[i + 1];
        const double h = std::hypot(f.x1 - f.x0, f.y1 - f.y0);
        f.h = h;
        f.dx = f.x0;
        f.dy = f.y0;
        const double ddx = f.x1 - f.x0;
        const double ddy = f.y1 - f.y0;
        if (i == 0) {
            // Zero second derivative at the start.
            tangent(1, f.tx, f.ty);
            // b stays 0, so a and c follow from x(h) = x1 and x'(h) = tx. With h = 1, ddx = 0.8
            // and tx = 0.6, a is -0.1 and c is 0.9, which add up to 0.8 again.
            f.ax = (ddx - h * f.tx) / (-2 * h * h * h);
            f.cx = f.tx - 3 * f.ax * h * h;
            f.ay = (ddy - h * f.ty) / (-2 * h * h * h);
            f.cy = f.ty - 3 * f.ay * h * h;
        } else if (i + 2 < n) {
            const SplineFunction& prev = *m_pieces.back();
            const double sx = prev.tx, sy = prev.ty;
            tangent(i + 1, f.tx, f.ty);
            // Starting with the tangent the previous piece ended on keeps the joint smooth. b and
            // a then follow from the end tangent and the end point.
            f.cx = sx;
            f.bx = 3 * ddx / (h * h) - (2 * sx + f.tx) / h;
            f.ax = (ddx - f.bx * h * h - f.cx * h) / (h * h * h);
            f.cy = sy;
            f.by = 3 * ddy / (h * h) - (2 * sy + f.ty) / h;
            f.ay = (ddy - f.by * h * h - f.cy * h) / (h * h * h);
        } else {
            // Zero second derivative at the end; its end tangent stays 0.
            const SplineFunction& prev = *m_pieces.back();
            const double sx = prev.tx, sy = prev.ty;
            f.cx = sx;
            // x''(h) = 0 means a = -b / (3h), and putting that into x(h) = x1 gives this b. With h
            // = 1, ddx = 0.5 and sx = 0.8, b is -0.45 and a is 0.15, so 6a + 2b is 0.
            f.bx = 1.5 * (ddx - h * sx) / (h * h);
            f.ax = (ddx - f.bx * h * h - f.cx * h) / (h * h * h);
            f.cy = sy;
            f.by = 1.5 * (ddy - h * sy) / (h * h);
            f.ay = (ddy - f.by * h * h - f.cy * h) / (h * h * h);
        }
        m_pieces.push_back(std::move(piece));
    }

    auto line = [](double lo, double hi, double xa, double ya, double xb, double yb) {
        const double slope = (yb - ya) / (xb - xa);
        return std::make_unique<SplineFunctionLinear>(lo, hi, slope, ya - slope * xa);
    };
    {
        // The outer line runs through the end point and a curve point 0.1 % into the interval,
        // which approximates the curve's slope there. For x from 0 to 10, q is 0.01. The line goes
        // in only now because the loop above takes m_pieces.back() as its predecessor.
        const double q = X[0] + 0.001 * (X[1] - X[0]);
        const double yq = EvaluatePieces(q, 0.0);
        m_pieces.insert(m_pieces.begin(), line(-kUnbounded, X[0], X[0], Y[0], q, yq));
    }
    {
        const double q = X[n - 1] - 0.001 * (X[n - 1] - X[n - 2]);
        const double yq = EvaluatePieces(q, 0.0);
        m_pieces.push_back(line(X[n - 1], kUnbounded, q, yq, X[n - 1], Y[n - 1]));
    }
}

bool SplineCurveSet::SetText(uint32_t index, const wchar_t* text) {
    // The index test comes first, so an index of 10 or more touches no curve and reports false.
    return index < kCurveCount && m_curves[index].SetText(text);
}

bool SplineCurveSet::AppendText(uint32_t index, const wchar_t* text) {
    return index < kCurveCount && m_curves[index].AppendText(text);
}

bool SplineCurveSet::AddPoint(uint32_t index, double x, double y) {
    if (index >= kCurveCount)
        return false;
    m_curves[index].AddPoint(x, y);
    return true;
}

double SplineCurveSet::Evaluate(double x, double fallback, uint32_t index) {
    return index < kCurveCount ? m_curves[index].Evaluate(x, fallback) : fallback;
}

}  // namespace mv
