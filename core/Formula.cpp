#include "core/Formula.h"

#include "complex/MathConstants.h"
#include "core/MapSupport.h"
#include "core/TransformEvaluator.h"

#include <cmath>
#include <utility>

using namespace mapsupport;

namespace {

constexpr Complex kOmega = {-0.5, kHalfRootThree};

inline bool IsZero(const Complex& u)
{
    return u.real == 0 && u.imag == 0;
}

// The arithmetic of Complex.h on values, with the same formulas term for term, so that a
// formula's image is the catalogue's to the last bit; on values the operands stay in
// registers, where the pointer forms store them and read them back with a stall.
inline Complex Product(Complex a, Complex b)
{
    return {a.real * b.real - a.imag * b.imag, a.real * b.imag + a.imag * b.real};
}

inline Complex Quotient(Complex a, Complex b, bool* singular)
{
    if (IsZero(b))
        *singular = true;
    const double k = 1.0 / (b.real * b.real + b.imag * b.imag);
    return {(a.real * b.real + a.imag * b.imag) * k, (a.imag * b.real - a.real * b.imag) * k};
}

inline Complex Sum(Complex a, Complex b)
{
    return {a.real + b.real, a.imag + b.imag};
}

Complex Unary(void (*function)(Complex*, Complex*), Complex u)
{
    Complex out;
    function(&u, &out);
    return out;
}

Complex Log(Complex u, bool* singular)
{
    if (IsZero(u))
        *singular = true;
    return Unary(ComplexLog, u);
}

// The right operand of + - * /: the leaf folded into the step, or else the top of the stack
// (`*left` on entry), the left one then being the value below it.
[[gnu::always_inline]] inline Complex Right(const FormulaStep& step, const Complex& z,
                                            const TransformEvaluator& constants,
                                            const Complex* below, int32* depth, Complex* left)
{
    switch (step.operand) {
    case FormulaOp::kVariable:
        return z;
    case FormulaOp::kNumber:
        return step.value;
    case FormulaOp::kConstantA:
        return constants.a;
    case FormulaOp::kConstantB:
        return constants.b;
    case FormulaOp::kConstantC:
        return constants.c;
    case FormulaOp::kConstantD:
        return constants.d;
    default: {
        const Complex right = *left;
        *left = below[--*depth];
        return right;
    }
    }
}

int32 Modulo(int32 value, int32 order)
{
    return ((value % order) + order) % order;
}

} // namespace

Formula::Formula(std::string text, std::vector<FormulaStep> steps, std::vector<int32> orders,
                 std::vector<int32> variableColumns, uint32 constants)
    : fText(std::move(text)), fSteps(std::move(steps)), fOrders(std::move(orders)),
      fVariableColumns(std::move(variableColumns)), fConstants(constants)
{
}

std::string Formula::Written(char variable) const
{
    std::string written = fText;
    for (int32 column : fVariableColumns)
        written[column - 1] = variable;
    return written;
}

// Inlined into each caller: a call would hand the value back through memory, stored as two
// halves and read back whole, which stalls every sample of a walk.
[[gnu::always_inline]] inline Complex Formula::Evaluate(const TransformEvaluator& constants,
                                                        Complex z, FormulaBranches* branches,
                                                        Mode mode, bool* singular) const
{
    // The branch of node n once it has seen its operand u: a seed only watches, a walk counts
    // the crossings of the cut as the catalogue's maps do, and the principal value has none.
    auto follow = [branches, mode](int32 n, const Complex& u) -> int32 {
        if (mode == Mode::kPrincipal)
            return 0;
        if (mode == Mode::kFollow && CrossesCut(u, branches->track[n]))
            branches->branch[n] += u.imag >= 0 ? 1 : -1;
        branches->track[n] = u;
        return branches->branch[n];
    };
    // The inner sum u + sqrt(u^2 + k) of the inverse sines and cosines, its root on node n.
    auto innerSum = [&follow](int32 n, const Complex& u, double k) {
        Complex s = Product(u, u);
        s.real += k;
        Complex root = Unary(ComplexSqrt, s);
        if (follow(n, s) % 2 != 0)
            root = {-root.real, -root.imag};
        return Sum(u, root);
    };

    // The top of the stack is kept apart from the values below it, so that a chain of
    // functions keeps its value in registers instead of storing and reloading it each step.
    Complex u = {NAN, NAN};
    Complex below[kStackDepth];
    int32 depth = 0;
    for (const FormulaStep& step : fSteps) {
        switch (step.op) {
        case FormulaOp::kVariable:
            below[depth++] = u;
            u = z;
            break;
        case FormulaOp::kNumber:
            below[depth++] = u;
            u = step.value;
            break;
        case FormulaOp::kConstantA:
            below[depth++] = u;
            u = constants.a;
            break;
        case FormulaOp::kConstantB:
            below[depth++] = u;
            u = constants.b;
            break;
        case FormulaOp::kConstantC:
            below[depth++] = u;
            u = constants.c;
            break;
        case FormulaOp::kConstantD:
            below[depth++] = u;
            u = constants.d;
            break;
        case FormulaOp::kAdd: {
            Complex l = u;
            const Complex r = Right(step, z, constants, below, &depth, &l);
            u = Sum(l, r);
            break;
        }
        case FormulaOp::kSubtract: {
            Complex l = u;
            const Complex r = Right(step, z, constants, below, &depth, &l);
            u = {l.real - r.real, l.imag - r.imag};
            break;
        }
        case FormulaOp::kMultiply: {
            Complex l = u;
            const Complex r = Right(step, z, constants, below, &depth, &l);
            u = Product(l, r);
            break;
        }
        case FormulaOp::kDivide: {
            Complex l = u;
            const Complex r = Right(step, z, constants, below, &depth, &l);
            u = Quotient(l, r, singular);
            break;
        }
        case FormulaOp::kPower: {
            // b^v = exp(v (log b + 2pi i k)), k the branch of the logarithm of the base.
            const Complex base = below[--depth];
            const Complex v = u;
            const int32 k = follow(step.node, base);
            if (IsZero(base)) {
                if (!(v.real > 0))
                    *singular = true;
                u = v.real > 0 ? Complex{0, 0} : Complex{NAN, NAN};
                break;
            }
            Complex log = Unary(ComplexLog, base);
            log.imag += kTwoPi * k;
            u = Unary(ComplexExp, Product(v, log));
            break;
        }
        case FormulaOp::kNegate:
            u = {-u.real, -u.imag};
            break;
        case FormulaOp::kIntegerPower: {
            const int32 n = step.power < 0 ? -step.power : step.power;
            Complex out = {1, 0};
            if (n > 0) {
                out = u;
                for (int32 i = 1; i < n; i++)
                    out = Product(out, u);
            }
            u = step.power < 0 ? Quotient({1, 0}, out, singular) : out;
            break;
        }
        case FormulaOp::kSqrt: {
            const int32 k = follow(step.node, u);
            u = Unary(ComplexSqrt, u);
            if (k % 2 != 0)
                u = {-u.real, -u.imag};
            break;
        }
        case FormulaOp::kCbrt: {
            const int32 k = Modulo(follow(step.node, u), 3);
            u = Unary(ComplexCbrt, u);
            for (int32 i = 0; i < k; i++)
                u = Product(u, kOmega);
            break;
        }
        case FormulaOp::kExp:
            u = Unary(ComplexExp, u);
            break;
        case FormulaOp::kLog: {
            const int32 k = follow(step.node, u);
            u = Log(u, singular);
            u.imag += kTwoPi * k;
            break;
        }
        case FormulaOp::kSin:
            u = Unary(ComplexSin, u);
            break;
        case FormulaOp::kCos:
            u = Unary(ComplexCos, u);
            break;
        case FormulaOp::kTan:
            u = Unary(ComplexTan, u);
            break;
        case FormulaOp::kSinh:
            u = Unary(ComplexSinh, u);
            break;
        case FormulaOp::kCosh:
            u = Unary(ComplexCosh, u);
            break;
        case FormulaOp::kTanh:
            u = Unary(ComplexTanh, u);
            break;
        case FormulaOp::kAsin:
        case FormulaOp::kAcos: {
            // -i log(u + sqrt(u^2 - 1)), pi/2 more for the arc sine; the branch moves the real
            // part by 2pi.
            const Complex t = innerSum(step.node, u, -1);
            const int32 k = follow(step.node + 1, t);
            const Complex log = Log(t, singular);
            const double shift = step.op == FormulaOp::kAsin ? kHalfPi : 0;
            u = {shift + log.imag + kTwoPi * k, -log.real};
            break;
        }
        case FormulaOp::kAtan: {
            // -i/2 log((i - u)/(i + u)); the branch moves the real part by pi.
            const Complex t = Quotient({-u.real, 1 - u.imag}, {u.real, 1 + u.imag}, singular);
            const int32 k = follow(step.node, t);
            const Complex log = Log(t, singular);
            u = {0.5 * log.imag + kPi * k, -0.5 * log.real};
            break;
        }
        case FormulaOp::kAsinh:
        case FormulaOp::kAcosh: {
            const Complex t = innerSum(step.node, u, step.op == FormulaOp::kAsinh ? 1 : -1);
            const int32 k = follow(step.node + 1, t);
            u = Log(t, singular);
            u.imag += kTwoPi * k;
            break;
        }
        case FormulaOp::kAtanh: {
            // 1/2 log((1 + u)/(1 - u)); the branch moves the imaginary part by pi.
            const Complex t = Quotient({1 + u.real, u.imag}, {1 - u.real, -u.imag}, singular);
            const int32 k = follow(step.node, t);
            const Complex log = Log(t, singular);
            u = {0.5 * log.real, 0.5 * log.imag + kPi * k};
            break;
        }
        case FormulaOp::kConj:
            u = {u.real, -u.imag};
            break;
        }
    }
    return u;
}

std::string Formula::Title(int32 iteration) const
{
    if (iteration <= 1)
        return "1: W = " + Written('Z');
    return std::to_string(iteration) + ": W-->" + Written('W');
}

void Formula::Seed(const TransformEvaluator& constants, Complex z0, const std::vector<int32>& start,
                   FormulaBranches* branches) const
{
    branches->track.assign(fOrders.size(), Complex{0, 0});
    branches->branch.assign(fOrders.size(), 0);
    for (size_t n = 0; n < fOrders.size() && n < start.size(); n++)
        branches->branch[n] = start[n];
    bool singular = false;
    Evaluate(constants, z0, branches, Mode::kSeed, &singular);
}

int Formula::Map(const TransformEvaluator& constants, Complex z, Complex* w,
                 FormulaBranches* branches) const
{
    bool singular = false;
    const Complex out = Evaluate(constants, z, branches, Mode::kFollow, &singular);
    return Finish(w, out.real, out.imag);
}

bool Formula::ValueAt(const TransformEvaluator& constants, Complex z, Complex* w) const
{
    bool singular = false;
    *w = Evaluate(constants, z, nullptr, Mode::kPrincipal, &singular);
    return !singular && std::isfinite(w->real) && std::isfinite(w->imag);
}

bool Formula::SameSheet(const std::vector<int32>& first, const std::vector<int32>& second) const
{
    for (size_t n = 0; n < fOrders.size(); n++) {
        const int32 a = n < first.size() ? first[n] : 0;
        const int32 b = n < second.size() ? second[n] : 0;
        if (fOrders[n] == 0 ? a != b : Modulo(a, fOrders[n]) != Modulo(b, fOrders[n]))
            return false;
    }
    return true;
}
