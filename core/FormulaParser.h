#pragma once

#include "Formula.h"

#include <string>

// Reads the text of a formula in z (or w: either letter names the variable) into a Formula.
//
//   sum     = product { ("+" | "-") product }
//   product = unary { ("*" | "/") unary | unary }      a unary right after one multiplies
//   unary   = ("-" | "+") unary | power
//   power   = primary [ "^" unary ]                    right-associative: 2^-z, z^3^2
//   primary = number | name | function ( "(" sum ")" | power ) | "(" sum ")"
//
// Numbers are decimals ("2", "0.5", ".5"); names are z, w, a, b, c, d (the constants
// window's), i, pi and e; a run of those one-letter names ("cz", "iz") is their product. The
// functions are sqrt cbrt exp log sin cos tan asin acos atan sinh cosh tanh asinh acosh atanh
// and conj. Parts free of z and of a, b, c, d are folded to numbers, so that a power whose
// exponent is a fraction p/q knows it has q branches.
class FormulaParser {
public:
    struct Result {
        bool ok = false;
        Formula formula;
        // When not ok: the reason and the 1-based column it was found at, and the two as the
        // dialog shows them ("unknown function 'sinn' at column 1").
        std::string reason;
        int32 column = 0;
        std::string message;
    };

    static Result Parse(const std::string& text);
};
