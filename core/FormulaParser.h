#pragma once

#include "core/Formula.h"

#include <string>

// Reads the text of a formula in z (or w: either letter names the variable) into a Formula.
//
//   sum     = product { ("+" | "-") product }
//   product = unary { ("*" | "/") unary | unary }      a unary right after one multiplies
//   unary   = ("-" | "+") unary | power
//   power   = primary [ "^" unary ]                    right-associative: 2^-z, z^3^2
//   primary = number | name | function ( "(" sum ")" | power ) | "(" sum ")"
//
// Numbers are decimals with an optional exponent ("2", "0.5", ".5", "1e-3", "2.5E+1"); names
// are z, w, a, b, c, d (the constants window's), i, pi and e; a run of those one-letter names
// ("cz", "iz") is their product. An e right after digits starts an exponent only when digits
// follow it (after a sign or not): "2e" and "2ez" are 2 times Euler's number. e^u is exp(u),
// one-valued. The functions are sqrt cbrt exp log sin cos tan asin acos atan sinh cosh tanh
// asinh acosh atanh and conj. Parts free of z and of a, b, c, d are folded to numbers, so
// that a power whose exponent is a fraction p/q knows it has q branches.
//
// A text is refused past kMaxCharacters characters or kMaxNesting levels of nesting
// (parentheses, signs, exponents, function arguments), and when it compiles to more than
// Formula::kMaxSteps steps; the reader and the compiler recurse no deeper than these allow,
// and take time in proportion to the text's length.
class FormulaParser {
public:
    static constexpr int32 kMaxCharacters = 10000;
    static constexpr int32 kMaxNesting = 200;

    struct Result {
        bool ok = false;
        Formula formula;
        // When not ok: the reason and the 1-based column (in characters) it was found at, and
        // the two as the dialog shows them ("unknown function 'sinn' at column 1"). The
        // message is one short line of valid UTF-8, whatever the text holds.
        std::string reason;
        int32 column = 0;
        std::string message;
    };

    static Result Parse(const std::string& text);

    // The text as a message quotes it: whole when it is at most kQuoteLength characters,
    // else the kQuoteLength characters about the character `around` (0-based), "..." marking
    // each end that was cut. Cuts fall between characters; a control character or a byte
    // that is not UTF-8 is written as \xNN, so the excerpt is one line of valid UTF-8.
    static constexpr int32 kQuoteLength = 60;
    static std::string Excerpt(const std::string& text, int32 around = 0);
};
