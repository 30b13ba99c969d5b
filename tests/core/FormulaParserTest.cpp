// The formula grammar: what it reads, what it refuses and where, and how its multi-valued
// nodes follow their branches.

#include "../support/Utf8Text.h"

#include "core/FormulaParser.h"
#include "core/TransformEvaluator.h"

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
        // Numbers as they are written: an exponent needs digits after the e; an e without
        // them is Euler's number, and e^u is exp(u).
        {"z*1e-3", z * 1e-3},
        {"2.5E+1 z", 25.0 * z},
        {"1e5", C(1e5, 0)},
        {"1e308 - 1e308 + z", z},
        {".5e1", C(5, 0)},
        {"2e", C(2 * M_E, 0)},
        {"2ez", 2 * M_E * z},
        {"3e(z)", 3 * M_E * z},
        {"2e-z", 2 * M_E - z},
        {"1e-3e", C(1e-3 * M_E, 0)},
        {"e^z", std::exp(z)},
        {"2e^-z", 2.0 * std::exp(-z)},
        {"e^z^2", std::exp(z * z)},
        {"z^1e1", std::pow(z, 10)},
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
        {"1e309 z", "number too large '1e309' at column 1"},
        {".e5", "bad number '.e5' at column 1"},
        // A character that is not ASCII is named whole; a byte that is no UTF-8, or a control
        // character, as \xNN.
        {"z\xc2\xb2", "unexpected '\xc2\xb2' at column 2"},
        {"z\xe2\x88\x92"
         "1",
         "unexpected '\xe2\x88\x92' at column 2"},
        {"z\xc2\xa0+ 1", "unexpected '\xc2\xa0' at column 2"},
        {"z + \xc2\xb2", "unexpected character '\xc2\xb2' at column 5"},
        {"z\xc2", "unexpected '\\xc2' at column 2"},
        {"z\xff+1", "unexpected '\\xff' at column 2"},
        {"z + \x01", "unexpected character '\\x01' at column 5"},
    };
    for (const auto& c : cases) {
        const FormulaParser::Result parsed = FormulaParser::Parse(c.text);
        EXPECT_FALSE(parsed.ok) << c.text;
        EXPECT_EQ(parsed.message, c.message) << "'" << c.text << "'";
    }
    // A NUL inside the text is a character like any other, not its end.
    EXPECT_EQ(FormulaParser::Parse(std::string("z +\0", 4)).message,
              "unexpected character '\\x00' at column 4");
}

namespace {

std::string Repeated(const std::string& piece, int count)
{
    std::string text;
    for (int n = 0; n < count; n++)
        text += piece;
    return text;
}

} // namespace

// Texts too long or too deep for the reader, the compiler or the tree: each is refused with
// one short line, or read and evaluated correctly, and never overflows the stack (the asan
// build runs them with its larger frames too). Each would have taken the reader past its
// stack, or a good second, when the reader recursed without bound.
TEST(FormulaParser, LongAndDeepTextsAreRefusedInOneShortLineOrRead)
{
    const std::string chars = "formula too long (over 10000 characters)";
    const std::string deep = "formula nested too deeply (over 200 levels)";
    const std::string steps = "formula too long";
    const struct {
        std::string text;
        std::string message; // the whole message, or its start up to a closing "..."
    } cases[] = {
        {Repeated("sin ", 19406) + "z", chars + " at column 10001"},
        {Repeated("z+", 52000) + "z", chars + " at column 10001"},
        {std::string(120000, 'z'), chars + " at column 10001"},
        {Repeated("2z ", 40000), chars + " at column 10001"},
        {Repeated("z+", 5001), chars + " at column 10001"},
        // Characters are counted as such, not as bytes.
        {Repeated("\xc2\xb2", 10001), chars + " at column 10001"},
        {Repeated("\xc2\xb2", 10000), "unexpected character '\xc2\xb2' at column 1"},
        {std::string(10000, 'z'), steps + " at column 513"},
        {Repeated("z+", 4999) + "z", steps + " at column 1026"},
        {Repeated("z+", 510) + "z", steps + " at column 1"}, // compiled 511 deep, then refused
        {Repeated("2z ", 3333), steps + " at column ..."},
        {Repeated("sin ", 1125), deep + " at column 801"},
        {Repeated("(", 4000) + "z" + Repeated(")", 4000), deep + " at column 201"},
        {Repeated("-", 9999) + "z", deep + " at column 201"},
        {Repeated("z^", 4999) + "z", deep + " at column 401"},
        {Repeated("sqrt(", 1000) + "z" + Repeated(")", 1000), deep + " at column ..."},
        // Free parts with no value, kept as steps, are as deep as the tree lets them be.
        {Repeated("log(0)+", 400) + "z", steps + " at column ..."},
        {Repeated("1+", 600) + "z", steps + " at column ..."},
        // Long names and numbers are quoted in part.
        {std::string(9000, 'x'), "unknown name '" + std::string(60, 'x') + "...' at column 1"},
        {std::string(400, '1'), "number too large '" + std::string(60, '1') + "...' at column 1"},
        {"sin(" + std::string(9000, 'q') + ")",
         "unknown name '" + std::string(60, 'q') + "...' at column 5"},
    };
    for (const auto& c : cases) {
        const FormulaParser::Result parsed = FormulaParser::Parse(c.text);
        const std::string shown = c.text.substr(0, 40);
        ASSERT_FALSE(parsed.ok) << shown;
        const size_t dots = c.message.size() - 3;
        if (c.message.compare(dots, 3, "...") == 0)
            EXPECT_EQ(parsed.message.substr(0, dots), c.message.substr(0, dots)) << shown;
        else
            EXPECT_EQ(parsed.message, c.message) << shown;
        EXPECT_LT(parsed.message.size(), 120u) << shown;
        EXPECT_TRUE(IsUtf8(parsed.message)) << shown;
    }

    // Just inside the limits, the same shapes are read and mean what they say.
    const C z(0.3, 0.2);
    C sines = z;
    for (int n = 0; n < 199; n++)
        sines = std::sin(sines);
    const struct {
        std::string text;
        C expected;
    } read[] = {
        {Repeated("sin ", 199) + "z", sines},
        {Repeated("(", 199) + "z" + Repeated(")", 199), z},
        {Repeated("-", 198) + "z", z},
        {Repeated("z+", 127) + "z", 128.0 * z},
        {std::string(120, 'z') + "/" + std::string(119, 'z'), z},
        {Repeated("1+", 500) + "z", 500.0 + z},
        {std::string(9998, ' ') + "z", z},
    };
    for (const auto& c : read) {
        const C value = ValueOf(c.text.c_str(), z);
        EXPECT_LT(std::abs(value - c.expected), 1e-9) << c.text.substr(0, 40) << " = " << value;
    }
}

// Every message quotes a piece of the text, never all of it: whole characters, a third before
// the place it names, "..." where it was cut.
TEST(FormulaParser, ExcerptsAreShortWholeCharacters)
{
    const std::string sixty(60, 'a');
    const struct {
        std::string text;
        int32 around;
        std::string excerpt;
    } cases[] = {
        {"sin z", 0, "sin z"},
        {sixty, 59, sixty},
        {sixty + "b", 0, sixty + "..."},
        {"b" + sixty, 60, "..." + sixty},
        {std::string(100, 'a') + "#" + std::string(100, 'b'), 100,
         "..." + std::string(20, 'a') + "#" + std::string(39, 'b') + "..."},
        {Repeated("\xc2\xb2", 61), 0, Repeated("\xc2\xb2", 60) + "..."},
        {"a\nb\tc\xff", 0, "a\\x0ab\\x09c\\xff"},
        {"\xe2\x88", 0, "\\xe2\\x88"},
        {"\xed\xa0\x80", 0, "\\xed\\xa0\\x80"}, // a surrogate is no UTF-8
        {"\xf0\x9f\x98\x80", 0, "\xf0\x9f\x98\x80"},
    };
    for (const auto& c : cases)
        EXPECT_EQ(FormulaParser::Excerpt(c.text, c.around), c.excerpt) << c.text.substr(0, 20);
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
        {"sqrt(4)", {}},       // a constant is folded to its principal value
        {"e^z + e^(z/2)", {}}, // exp, not a power with a branch a turn
        {"(2e)^z", {0}},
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
