/*
 * Holds the fixed table of maps and answers lookups in it by code, by menu label or by name. Find
 * turns a code straight into an array index, so the rows must stay in code order without gaps,
 * while the two text lookups scan the rows from the top. The menu order is a separate list of
 * codes, so rearranging the menus never touches the table. All results point into constant static
 * data: callers own nothing, and the pointers and spans stay valid while the program runs.
 */
#include "TransformCatalogue.h"

#include <cstring>

namespace {

// Labels and titles differ in small ways between the columns (blanks, ^2 against a product);
// they are the system's texts as users know them and are kept exactly.
constexpr TransformEntry kEntries[] = {
    {301, "square", "z --> z^2", "w --> w^2", "1: W = Z^2", ": W-->W^2", 0},
    {302, "cube", "z --> z^3", "w --> w^3", "1: W = Z^3", ": W-->W^3", 0},
    {303, "sqrt", "z --> sqrt(z)", "w --> sqrt(w)", "1: W = sqrt(Z)", ": W-->sqrt(W)", 0},
    {304, "cbrt", "z --> cbrt(z)", "w --> cbrt(w)", "1: W = cbrt(Z)", ": W-->cbrt(W)", 0},
    {305, "sqrt-square-plus-c", "z --> sqrt(z^2+c)", "w --> sqrt(w^2+c)",
     "1: W = sqrt(Z*Z+c)", ": W-->sqrt(W*W+c)", kUsesC},
    {306, "sqrt-product", "z --> sqrt((z-a)(z-b))", "w --> sqrt((w-a)(w-b))",
     "1: W = sqrt((Z-A)(Z-B))", ": W-->sqrt((W-A)(W-B))", kUsesA | kUsesB},
    {307, "exp", "z --> exp(z)", "w --> exp(w)", "1: W = exp(Z)", ": W-->exp(W)", 0},
    {308, "log", "z --> log(z)", "w --> log(w)", "1: W = log(Z)", ": W-->log(W)", 0},
    {309, "sin", "z --> sin(z)", "w --> sin(w)", "1: W = sin(Z)", ": W-->sin(W)", 0},
    {310, "cos", "z --> cos(z)", "w --> cos(w)", "1: W = cos(Z)", ": W-->cos(W)", 0},
    {311, "tan", "z --> tan(z)", "w --> tan(w)", "1: W = tan(Z)", ": W-->tan(W)", 0},
    {312, "c-over-z", "z --> c/z", "w --> c/w", "1: W = c/Z", ": W-->c/W", kUsesC},
    {313, "conjugate", "z --> z*", "w --> w*", "1: W = Z*", ": W-->W*", 0},
    {314, "c-over-conjugate", "z --> c/z*", "w --> c/w*", "1: W = c/Z*", ": W-->c/W*", kUsesC},
    {315, "times-c", "z --> cz", "w --> cw", "1: W = cZ", ": W-->cW", kUsesC},
    {316, "plus-c", "z --> z+c", "w --> w+c", "1: W = Z+c", ": W-->W+c", kUsesC},
    {317, "rotate", "z --> z*exp(2pi*i*a/b)", "w --> w*exp(2pi*i*a/b)",
     "1: W = Z*exp(2pi*i*a/b)", ": W-->W*exp(2pi*i*a/b)", kUsesA | kUsesB},
    {318, "mobius", "z --> (az+b)/(cz+d)", "w --> (aw+b)/(cw+d)", "1: W = (aZ+b)/(cZ+d)",
     ": W-->(aW+b)/(cW+d)", kUsesA | kUsesB | kUsesC | kUsesD},
    {319, "mobius-inverse", "z --> -(dz-b)/(cz-a)", "w --> -(dw-b)/(cw-a)",
     "1: W = -(dZ-b)/(cZ-a)", ": W-->-(dW-b)/(cW-a)", kUsesA | kUsesB | kUsesC | kUsesD},
    {320, "sinh", "z --> sinh(z)", "w --> sinh(w)", "1: W = sinh(Z)", ": W-->sinh(W)", 0},
    {321, "cosh", "z --> cosh(z)", "w --> cosh(w)", "1: W = cosh(Z)", ": W-->cosh(W)", 0},
    {322, "tanh", "z --> tanh(z)", "w --> tanh(w)", "1: W = tanh(Z)", ": W-->tanh(W)", 0},
    {323, "asin", "z --> arc sin(z)", "w --> arc sin(w)", "1: W = arc sin(Z)",
     ": W-->arc sin(W)", 0},
    {324, "acos", "z --> arc cos(z)", "w --> arc cos(w)", "1: W = arc cos(Z)",
     ": W-->arc cos(W)", 0},
    {325, "atan", "z --> arc tan(z)", "w --> arc tan(w)", "1: W = arc tan(Z)",
     ": W-->arc tan(W)", 0},
    {326, "asinh", "z --> arc sinh(z)", "w --> arc sinh(w)", "1: W = arc sinh(Z)",
     ": W-->arc sinh(W)", 0},
    {327, "acosh", "z --> arc cosh(z)", "w --> arc cosh(w)", "1: W = arc cosh(Z)",
     ": W-->arc cosh(W)", 0},
    {328, "atanh", "z --> arc tanh(z)", "w --> arc tanh(w)", "1: W = arc tanh(Z)",
     ": W-->arc tanh(W)", 0},
    {329, "z-plus-root", "z --> z+sqrt(z^2-1)", "w --> w+sqrt(w^2-1)",
     "1: W = Z + sqrt(Z^2-1)", ": W --> W + sqrt(W^2-1)", 0},
    // The other branch of 329: the evaluator maps it, but no menu offers it.
    {330, "z-minus-root", nullptr, nullptr, nullptr, nullptr, 0},
    {331, "z-plus-c-over-z", "z --> z + c/z", "w --> w+c/w", "1: W = Z+c/Z", ": W-->W+c/W",
     kUsesC},
};

// Codes 301 to 331 need 331 - 301 + 1 = 31 rows. Only the number of rows is checked here: two
// swapped rows would still compile, and Find would then answer with the wrong map.
static_assert(sizeof(kEntries) / sizeof(kEntries[0]) ==
              TransformCatalogue::kLastCode - TransformCatalogue::kFirstCode + 1);

// Related maps stand together: the roots after the powers, 329 after the square roots, the
// inverse trigonometric maps after the trigonometric ones, and so on.
constexpr int32 kMenuOrder[] = {
    301, 302, 303, 304, 305, 306, 329, 307, 308, 309, 310, 311, 323, 324, 325,
    313, 312, 314, 315, 316, 331, 317, 318, 319, 320, 321, 322, 326, 327, 328,
};

// Null equals nothing, not even another null. The row of 330 has null labels, so this keeps strcmp
// from reading them and keeps a null search text from matching that row.
bool Same(const char* a, const char* b)
{
    return a != nullptr && b != nullptr && std::strcmp(a, b) == 0;
}

} // namespace

std::span<const TransformEntry> TransformCatalogue::Entries()
{
    return kEntries;
}

std::span<const int32> TransformCatalogue::MenuOrder()
{
    return kMenuOrder;
}

// Takes constant time: 308 gives index 7, the row of "log", while 300 and 332 give null. The range
// test has to come first, since the subtraction alone would index outside the table.
const TransformEntry* TransformCatalogue::Find(long code)
{
    if (code < kFirstCode || code > kLastCode)
        return nullptr;
    return &kEntries[code - kFirstCode];
}

// Either column leads to the same row, so the result does not tell which menu the label came from.
// Blanks count: "w --> w+c/w" finds 331, but "w --> w + c/w" finds nothing, although the domain
// label has those blanks.
const TransformEntry* TransformCatalogue::FindByLabel(const char* label)
{
    for (const TransformEntry& entry : kEntries) {
        if (Same(entry.domainLabel, label) || Same(entry.imageLabel, label))
            return &entry;
    }
    return nullptr;
}

// The comparison is case-sensitive. Code 330 can be reached this way, as "z-minus-root", though no
// label leads to it.
const TransformEntry* TransformCatalogue::FindByName(const char* name)
{
    for (const TransformEntry& entry : kEntries) {
        if (Same(entry.name, name))
            return &entry;
    }
    return nullptr;
}
