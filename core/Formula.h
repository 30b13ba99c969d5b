#pragma once

#include "complex/Complex.h"
#include "complex/PlainTypes.h"

#include <string>
#include <vector>

class TransformEvaluator;

// The operations of a compiled formula, applied in order to a small stack of values.
enum class FormulaOp : uint8 {
    kVariable,
    kNumber,
    kConstantA,
    kConstantB,
    kConstantC,
    kConstantD,
    kAdd,
    kSubtract,
    kMultiply,
    kDivide,
    kNegate,
    kIntegerPower,
    kPower,
    kSqrt,
    kCbrt,
    kExp,
    kLog,
    kSin,
    kCos,
    kTan,
    kAsin,
    kAcos,
    kAtan,
    kSinh,
    kCosh,
    kTanh,
    kAsinh,
    kAcosh,
    kAtanh,
    kConj,
};

struct FormulaStep {
    FormulaOp op;
    // The first multi-valued node this step owns, or -1; the inverse sines and cosines and
    // their hyperbolic kin own two, the inner square root and then the logarithm.
    int32 node = -1;
    int32 power = 0;
    Complex value = {0, 0};
    // For + - * /: the right operand when it is a leaf (kVariable, kNumber with `value`, or a
    // constant) folded into the step, which spares a step of the walk's every sample; any
    // other value takes it from the stack.
    FormulaOp operand = FormulaOp::kAdd;
};

// Where each multi-valued node of a formula stands during a walk: the operand it saw last,
// watched for crossings of the cut on the positive real axis, and the branch it is on, as the
// number of such crossings counted upwards from its starting branch.
struct FormulaBranches {
    std::vector<Complex> track;
    std::vector<int32> branch;
};

// A formula in z, compiled from its text by FormulaParser: a program of steps over a value
// stack, and its multi-valued nodes (square and cube roots, logarithms, powers that are not
// whole numbers, the inverse trigonometric and hyperbolic functions). Each node keeps its
// own branch along a walk and changes it only where its operand crosses the cut, the way the
// catalogue's maps follow theirs, so an image stays continuous on every sheet. A node's
// branches number `Order()` (0 when there are infinitely many: a logarithm's shifts by 2pi i).
// The inverse functions are written out exactly as the catalogue's maps take them.
class Formula {
public:
    // The most values a formula's evaluation keeps at once, and the most steps it has.
    static constexpr int32 kStackDepth = 32;
    static constexpr int32 kMaxSteps = 256;

    Formula() = default;
    Formula(std::string text, std::vector<FormulaStep> steps, std::vector<int32> orders,
            std::vector<int32> variableColumns, uint32 constants);

    const std::string& Text() const { return fText; }
    // The text with every z or w written as `variable`, for titles ("sin(Z)^2 + c/Z").
    std::string Written(char variable) const;

    // The title of the image it makes at this iteration: "1: W = sin(Z)^2 + c/Z" for the
    // domain's image, "2: W-->sqrt(W)" for an image's.
    std::string Title(int32 iteration) const;

    int32 NodeCount() const { return static_cast<int32>(fOrders.size()); }
    int32 Order(int32 node) const { return fOrders[node]; }
    // kUsesA | kUsesB | ... for the constants the formula reads.
    uint32 Constants() const { return fConstants; }

    // Sets every node on its starting branch (`start`, one entry a node; missing entries are
    // 0) watching its operand at z0, so that the first sample sees no crossing.
    void Seed(const TransformEvaluator& constants, Complex z0, const std::vector<int32>& start,
              FormulaBranches* branches) const;

    // Maps z into w, following every node's branch, and answers the step advice of the
    // catalogue's maps (TransformEvaluator::TransformZ) judged from w's previous value.
    int Map(const TransformEvaluator& constants, Complex z, Complex* w,
            FormulaBranches* branches) const;

    // The value at z on the principal branches, and whether it is defined there: finite, and
    // no logarithm, root of a negative power or division met an exact 0.
    bool ValueAt(const TransformEvaluator& constants, Complex z, Complex* w) const;

    // Whether two branch lists stand on the same sheet: equal modulo every finite order.
    bool SameSheet(const std::vector<int32>& first, const std::vector<int32>& second) const;

private:
    enum class Mode { kSeed, kFollow, kPrincipal };
    Complex Evaluate(const TransformEvaluator& constants, Complex z, FormulaBranches* branches,
                     Mode mode, bool* singular) const;
    std::string fText;
    std::vector<FormulaStep> fSteps;
    std::vector<int32> fOrders;
    std::vector<int32> fVariableColumns;
    uint32 fConstants = 0;
};
