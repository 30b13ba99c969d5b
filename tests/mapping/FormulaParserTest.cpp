// The formula grammar: what it reads, what it refuses and where, and how its multi-valued
// nodes follow their branches.

#include "FormulaParser.h"
#include "TransformEvaluator.h"

#include <gtest/gtest.h>

#include <cmath>
#include <complex>

namespace {

using C = std::complex<double>;

C ValueOf(const char* text, C z, const TransformEvaluator& constants = TransformEvaluator())
{
    const FormulaParser::Result parsed = FormulaParser::Parse(text);
    EXPECT_TRUE(parsed.ok) << text << ": " << parsed.message;
    Complex w;
    EXPECT_TRUE(parsed.formula.ValueAt(constants, {z.real(), z.imag()}, &w)) << text;
    return {w.real, w.imag};
}

} // namespace

TEST(FormulaParser, ReadsTheGrammar)
{
    TransformEvaluator constants;
    constants.a = {2, 0};
    constants.b = {0, 1};
    constants.c = {1, -1};
    constants.d = {0.5, 0};
    const C a(2, 0), b(0, 1), c(1, -1), d(0.5, 0), i(0, 1);
    const C z(0.7, 0.4);
    const struct {
        const char* text;
        C expected;
    } cases[] = {
        {"2z", 2.0 * z},
        {"3(z+1)", 3.0 * (z + 1.0)},
        {"-z^2", -(z * z)},
        {"--z", z},
        {"z^-1", 1.0 / z},
        {"2^3^2", C(512, 0)},
        {"z*z/z - z", C(0, 0)},
        {"1.5z + .25", 1.5 * z + 0.25},
        {"cz + a/b - d", c * z + a / b - d},
        {"iz", i * z},
        {"pi e", C(M_PI * M_E, 0)},
        {"sin(z)^2 + c/z", std::sin(z) * std::sin(z) + c / z},
        {"sin z^2", std::sin(z * z)},
        {"exp(z) cos z", std::exp(z) * std::cos(z)},
        {"(a*w+b)/(c*w+d)", (a * z + b) / (c * z + d)},
        {"conj(z) + tan(z) + sinh z + cosh z + tanh z",
         std::conj(z) + std::tan(z) + std::sinh(z) + std::cosh(z) + std::tanh(z)},
        // The roots and logarithms take the argument in [0, 2pi), so below the real axis
        // their principal values are the other sheet's of the usual ones.
        {"sqrt(z) + cbrt(z) + log(z)", std::sqrt(z) + std::pow(z, 1.0 / 3) + std::log(z)},
        {"sqrt(conj z)", -std::sqrt(std::conj(z))},
        {"z^0.5 - sqrt z", C(0, 0)},
        {"z^i", std::exp(i * std::log(z))},
        {"z^z", std::exp(z * std::log(z))},
        {"asinh(z)", std::asinh(z)},
        {"atanh(z)", std::atanh(z)},
        {"acosh(z)", std::log(z + std::sqrt(z * z - 1.0))},
    };
    for (const auto& c : cases) {
        const C value = ValueOf(c.text, z, constants);
        EXPECT_LT(std::abs(value - c.expected), 1e-9) << c.text << " = " << value;
    }
}

TEST(FormulaParser, RefusesWithReasonAndColumn)
{
    const struct {
        const char* text;
        const char* message;
    } cases[] = {
        {"sinn(z)", "unknown function 'sinn' at column 1"},
        {"2 + foo", "unknown name 'foo' at column 5"},
        {"z + x", "unknown name 'x' at column 5"},
        {"", "empty formula at column 1"},
        {"   ", "empty formula at column 1"},
        {"z +", "expected a value at column 4"},
        {"(z + 1", "missing ')' at column 7"},
        {"z + 1)", "unexpected ')' at column 6"},
        {"()", "unexpected ')' at column 2"},
        {"z * / 2", "expected a value before '/' at column 5"},
        {"z # 2", "unexpected '#' at column 3"},
        {"2 @", "unexpected '@' at column 3"},
        {"sqrt", "'sqrt' needs an argument at column 5"},
        {"sqrt + z", "'sqrt' needs an argument at column 6"},
        {"1.2.3 z", "bad number '1.2.3' at column 1"},
        {"z^", "expected a value at column 3"},
        {"sin(z", "missing ')' at column 6"},
    };
    for (const auto& c : cases) {
        const FormulaParser::Result parsed = FormulaParser::Parse(c.text);
        EXPECT_FALSE(parsed.ok) << c.text;
        EXPECT_EQ(parsed.message, c.message) << "'" << c.text << "'";
    }
    // Deep nesting is refused, not a stack overflow.
    const std::string deep = std::string(5000, '(') + "z" + std::string(5000, ')');
    EXPECT_EQ(FormulaParser::Parse(deep).reason, "formula too long");
}

TEST(FormulaParser, CountsTheBranchesOfEveryMultiValuedNode)
{
    const struct {
        const char* text;
        std::vector<int32> orders;
    } cases[] = {
        {"z^2 + sin z", {}},
        {"sqrt(z)", {2}},
        {"cbrt(z) log(z)", {3, 0}},
        {"z^(1/3) + z^1.5 + z^-0.25", {3, 2, 4}},
        {"z^pi", {0}},
        {"z^(2i)", {0}},
        {"z^c", {0}},
        {"asin(z)", {2, 0}},
        {"atan(z)", {0}},
        {"sqrt(4)", {}}, // a constant is folded to its principal value
    };
    for (const auto& c : cases) {
        const FormulaParser::Result parsed = FormulaParser::Parse(c.text);
        ASSERT_TRUE(parsed.ok) << c.text;
        std::vector<int32> orders;
        for (int32 n = 0; n < parsed.formula.NodeCount(); n++)
            orders.push_back(parsed.formula.Order(n));
        EXPECT_EQ(orders, c.orders) << c.text;
    }
    EXPECT_EQ(FormulaParser::Parse("sin(w)^2 + c/w").formula.Title(1), "1: W = sin(Z)^2 + c/Z");
    EXPECT_EQ(FormulaParser::Parse("sqrt z").formula.Title(3), "3: W-->sqrt W");
}

TEST(FormulaParser, EachNodeFollowsItsOwnBranchAcrossTheCut)
{
    // Around the unit circle once: sqrt ends on its other sheet, log one period up, and the
    // two nodes of sqrt(z) + log(z) each on their own.
    const FormulaParser::Result parsed = FormulaParser::Parse("sqrt(z) + log(z)");
    ASSERT_TRUE(parsed.ok);
    const TransformEvaluator constants;
    FormulaBranches branches;
    const Complex start = {1, 0.01};
    parsed.formula.Seed(constants, start, {}, &branches);
    Complex w = {0, 0};
    for (int32 k = 1; k <= 400; k++) {
        const double t = 0.01 + 2 * M_PI * k / 400;
        parsed.formula.Map(constants, {std::cos(t), std::sin(t)}, &w, &branches);
    }
    EXPECT_EQ(branches.branch, (std::vector<int32>{1, 1}));
    const C expected = -std::sqrt(C(std::cos(0.01), std::sin(0.01))) + C(0, 0.01 + 2 * M_PI);
    EXPECT_LT(std::abs(C(w.real, w.imag) - expected), 1e-6);
    EXPECT_TRUE(parsed.formula.SameSheet({2, 0}, {0, 0}));
    EXPECT_FALSE(parsed.formula.SameSheet({0, 1}, {0, 0}));

    // Undefined points: a logarithm of 0 and a division by 0.
    Complex value;
    EXPECT_FALSE(FormulaParser::Parse("log(0 z)").formula.ValueAt(constants, {1, 1}, &value));
    EXPECT_FALSE(FormulaParser::Parse("1/(z - z)").formula.ValueAt(constants, {1, 1}, &value));
    EXPECT_TRUE(FormulaParser::Parse("1/z").formula.ValueAt(constants, {1, 1}, &value));
}

// A part free of z that has no value (log 0, an overflow) is kept as it is, once, not compiled
// again at every level it is nested in (which took twice as long a level); and a part too deep
// to be evaluated is refused as the whole would be, not evaluated past its stack.
TEST(FormulaParser, PartsWithoutAValueCompileOnce)
{
    auto freeTower = [](int levels) {
        std::string text = "0";
        for (int level = 0; level < levels; level++)
            text = "log(0*" + text + ")";
        return text + " + z";
    };
    const FormulaParser::Result undefined = FormulaParser::Parse(freeTower(24));
    ASSERT_TRUE(undefined.ok) << undefined.message;
    EXPECT_EQ(undefined.formula.NodeCount(), 24);
    const FormulaParser::Result deep = FormulaParser::Parse(freeTower(40));
    EXPECT_FALSE(deep.ok);
    EXPECT_EQ(deep.reason, "formula too long");

    std::string text = "z";
    for (int level = 0; level < 24; level++)
        text = "log(0*(" + text + "+log(0)))";
    const FormulaParser::Result nested = FormulaParser::Parse(text);
    ASSERT_TRUE(nested.ok) << nested.message;
    EXPECT_EQ(nested.formula.NodeCount(), 48);

    // The fuzzer's tower of powers, whose parts overflow.
    EXPECT_TRUE(
        FormulaParser::Parse("-6^conj13^13^32^13^3^13^32^136^conj13^13^32^13^3^13^32^13^32+a0^32")
            .ok);
}
