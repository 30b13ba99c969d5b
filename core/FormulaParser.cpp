#include "core/FormulaParser.h"

#include "complex/MathConstants.h"
#include "core/TransformEntry.h"
#include "core/TransformEvaluator.h"

#include <algorithm>
#include <cctype>
#include <cmath>
#include <cstdio>
#include <cstdlib>
#include <memory>

namespace {

// A power's branches are counted for fractions up to this denominator; beyond it, or for an
// irrational or complex exponent, they are taken as infinitely many.
constexpr int32 kLargestDenominator = 12;
// Whole exponents up to this size, of either sign, become repeated multiplication and own no
// branch; a larger one is compiled as a general power through the logarithm.
constexpr int32 kLargestIntegerPower = 64;

struct Function {
    const char* name;
    FormulaOp op;
    // The multi-valued nodes it owns and their orders (0: infinitely many).
    int32 nodes;
    int32 orders[2];
};

// For the entries with two nodes the sequence matters: Formula::Evaluate follows the inner root on
// the step's first node and the logarithm on the next, so the 2 has to stand before the 0. Orders
// past the node count are never read.
constexpr Function kFunctions[] = {
    {"sqrt", FormulaOp::kSqrt, 1, {2, 0}},   {"cbrt", FormulaOp::kCbrt, 1, {3, 0}},
    {"exp", FormulaOp::kExp, 0, {0, 0}},     {"log", FormulaOp::kLog, 1, {0, 0}},
    {"sin", FormulaOp::kSin, 0, {0, 0}},     {"cos", FormulaOp::kCos, 0, {0, 0}},
    {"tan", FormulaOp::kTan, 0, {0, 0}},     {"asin", FormulaOp::kAsin, 2, {2, 0}},
    {"acos", FormulaOp::kAcos, 2, {2, 0}},   {"atan", FormulaOp::kAtan, 1, {0, 0}},
    {"sinh", FormulaOp::kSinh, 0, {0, 0}},   {"cosh", FormulaOp::kCosh, 0, {0, 0}},
    {"tanh", FormulaOp::kTanh, 0, {0, 0}},   {"asinh", FormulaOp::kAsinh, 2, {2, 0}},
    {"acosh", FormulaOp::kAcosh, 2, {2, 0}}, {"atanh", FormulaOp::kAtanh, 1, {0, 0}},
    {"conj", FormulaOp::kConj, 0, {0, 0}},
};

// Compares whole names, case included, so "asin" cannot be taken for "sin" whatever the table's
// sequence. A null answer is no error yet: ReadName goes on to try "pi" and single letters.
const Function* FindFunction(const std::string& name)
{
    for (const Function& function : kFunctions) {
        if (name == function.name)
            return &function;
    }
    return nullptr;
}

// The length of the UTF-8 character at byte `at`, or 0 when the bytes there are no UTF-8 (a
// stray continuation byte, an overlong form, a surrogate, a sequence cut short).
size_t CharacterLength(const std::string& text, size_t at)
{
    const auto byte = [&text](size_t i) -> unsigned {
        return i < text.size() ? static_cast<unsigned char>(text[i]) : 0u;
    };
    const unsigned lead = byte(at);
    if (lead < 0x80)
        return 1;
    size_t length = 0;
    unsigned low = 0x80;
    unsigned high = 0xbf;
    if (lead >= 0xc2 && lead <= 0xdf) {
        length = 2;
    } else if (lead >= 0xe0 && lead <= 0xef) {
        length = 3;
        low = lead == 0xe0 ? 0xa0 : low;
        high = lead == 0xed ? 0x9f : high;
    } else if (lead >= 0xf0 && lead <= 0xf4) {
        length = 4;
        low = lead == 0xf0 ? 0x90 : low;
        high = lead == 0xf4 ? 0x8f : high;
    } else {
        return 0;
    }
    for (size_t k = 1; k < length; k++) {
        const unsigned next = byte(at + k);
        if (next < (k == 1 ? low : 0x80u) || next > (k == 1 ? high : 0xbfu))
            return 0;
    }
    return length;
}

// The bytes of the character at `at`: a byte that is no UTF-8 counts as a character of its own.
size_t CharacterBytes(const std::string& text, size_t at)
{
    const size_t length = CharacterLength(text, at);
    return length == 0 ? 1 : length;
}

// The characters in the first `bytes` bytes of the text.
int32 CharacterCount(const std::string& text, size_t bytes)
{
    int32 count = 0;
    for (size_t at = 0; at < bytes && at < text.size(); at += CharacterBytes(text, at))
        count++;
    return count;
}

// The character at `at` as a message shows it: whole, or as \xNN for a control character or a
// byte that is no UTF-8.
std::string Shown(const std::string& text, size_t at)
{
    const size_t length = CharacterLength(text, at);
    const unsigned char byte = static_cast<unsigned char>(text[at]);
    if (length > 1)
        return text.substr(at, length);
    if (length == 1 && byte >= 0x20 && byte < 0x7f)
        return std::string(1, static_cast<char>(byte));
    char escaped[8];
    std::snprintf(escaped, sizeof escaped, "\\x%02x", byte);
    return escaped;
}

// The parsed expression, before it is compiled into steps. Each node knows its height and
// whether it is free of z and of the constants, so that neither is found by walking its parts.
struct Node {
    enum Kind { kNumber, kVariable, kConstant, kBinary, kNegate, kPower, kFunction };
    Kind kind;
    Complex value = {0, 0};
    FormulaOp op = FormulaOp::kNumber; // kBinary: the operation; kConstant: which one
    const Function* function = nullptr;
    int32 height = 1;
    bool free = true;
    // The name e alone, whose powers are exp.
    bool euler = false;
    // The base of a power, and the sole operand of a negation or a function; `right` is then the
    // exponent, or stays null.
    std::unique_ptr<Node> left;
    std::unique_ptr<Node> right;
};

using NodePtr = std::unique_ptr<Node>;

NodePtr Leaf(Node::Kind kind, Complex value = {0, 0}, FormulaOp op = FormulaOp::kNumber)
{
    NodePtr node = std::make_unique<Node>();
    node->kind = kind;
    node->value = value;
    node->op = op;
    node->free = kind != Node::kVariable && kind != Node::kConstant;
    return node;
}

struct Failure {
    std::string reason;
    // The byte it was found at.
    size_t at;
};

// The tallest tree the reader builds. The compiler and the tree's destructor recurse once a
// level, so this bounds their depth. Every level of a part that depends on z or on a constant
// costs at least a step, so a tree this tall would be refused for its steps anyway, unless it
// is a tower of parts free of both with no value (log 0 + 1 + 1 + ...).
constexpr int32 kTallestTree = 2 * Formula::kMaxSteps;

const char kTooLong[] = "formula too long";

class Reader {
public:
    explicit Reader(const std::string& text) : fText(text) {}

    NodePtr ReadAll()
    {
        size_t at = 0;
        for (int32 count = 0; at < fText.size(); at += CharacterBytes(fText, at)) {
            if (++count > FormulaParser::kMaxCharacters)
                throw Failure{std::string(kTooLong) + " (over " +
                                  std::to_string(FormulaParser::kMaxCharacters) + " characters)",
                              at};
        }
        Skip();
        if (AtEnd())
            throw Failure{"empty formula", 0};
        NodePtr sum = ReadSum();
        Skip();
        if (!AtEnd()) {
            if (Peek() == ')')
                throw Failure{"unexpected ')'", fAt};
            throw Failure{"unexpected '" + Shown(fText, fAt) + "'", fAt};
        }
        return sum;
    }

    std::vector<int32> variableColumns;
    uint32 constants = 0;

private:
    // A level of nesting, for as long as it is read; past the deepest allowed the formula is
    // refused rather than the reader's recursion exhausting the stack.
    class Nested {
    public:
        explicit Nested(Reader* reader) : fReader(reader)
        {
            if (++fReader->fNesting > FormulaParser::kMaxNesting)
                throw Failure{"formula nested too deeply (over " +
                                  std::to_string(FormulaParser::kMaxNesting) + " levels)",
                              fReader->fAt};
        }
        ~Nested() { fReader->fNesting--; }
        Nested(const Nested&) = delete;
        Nested& operator=(const Nested&) = delete;

    private:
        Reader* fReader;
    };

    // A node over its operands, refused when the tree grows too tall (at byte `at`, by default
    // where the reader stands).
    NodePtr Joined(Node::Kind kind, FormulaOp op, NodePtr left, NodePtr right,
                   size_t at = std::string::npos)
    {
        NodePtr node = Leaf(kind, {0, 0}, op);
        node->height = 1 + std::max(left->height, right == nullptr ? 0 : right->height);
        node->free = left->free && (right == nullptr || right->free);
        if (node->height > kTallestTree)
            throw Failure{kTooLong, at == std::string::npos ? fAt : at};
        node->left = std::move(left);
        node->right = std::move(right);
        return node;
    }

    NodePtr Applied(const Function* function, NodePtr argument)
    {
        NodePtr node = Joined(Node::kFunction, function->op, std::move(argument), nullptr);
        node->function = function;
        return node;
    }

    // Joining inside the loop makes equal operators group from the left: 1-2-3 becomes (1-2)-3 =
    // -4.
    NodePtr ReadSum()
    {
        NodePtr left = ReadProduct();
        for (;;) {
            Skip();
            const char c = Peek();
            if (c != '+' && c != '-')
                return left;
            fAt++;
            NodePtr right = ReadProduct();
            left = Joined(Node::kBinary, c == '+' ? FormulaOp::kAdd : FormulaOp::kSubtract,
                          std::move(left), std::move(right));
        }
    }

    // Written and implied products bind equally and group from the left, so 6/2z is (6/2)z, which
    // is 9 at z = 3. The right side of a written operator may carry a sign, as in 2*-z; an implied
    // one may not, which leaves "z -1" to ReadSum as a difference.
    NodePtr ReadProduct()
    {
        NodePtr left = ReadUnary();
        for (;;) {
            Skip();
            const char c = Peek();
            if (c == '*' || c == '/') {
                fAt++;
                NodePtr right = ReadUnary();
                left = Joined(Node::kBinary, c == '*' ? FormulaOp::kMultiply : FormulaOp::kDivide,
                              std::move(left), std::move(right));
            } else if (StartsValue(c)) {
                // 2z, 3(z + 1), z sin z: a value right after a value multiplies it.
                NodePtr right = ReadPower();
                left =
                    Joined(Node::kBinary, FormulaOp::kMultiply, std::move(left), std::move(right));
            } else {
                return left;
            }
        }
    }

    NodePtr ReadUnary()
    {
        const Nested nested(this);
        return ReadSignedValue();
    }

    // The sign is taken before the power is read and so applies to the whole of it: -z^2 is
    // -(z^2), -9 at z = 3. A plus sign leaves no node in the tree.
    NodePtr ReadSignedValue()
    {
        Skip();
        const char c = Peek();
        if (c == '-' || c == '+') {
            fAt++;
            NodePtr operand = ReadUnary();
            if (c == '+')
                return operand;
            return Joined(Node::kNegate, FormulaOp::kNegate, std::move(operand), nullptr);
        }
        return ReadPower();
    }

    NodePtr ReadPower()
    {
        NodePtr base = ReadPrimary();
        Skip();
        if (Peek() != '^')
            return base;
        fAt++;
        NodePtr exponent = ReadUnary();
        // e^u is exp(u), one value wherever it is taken, not a power with a branch a turn.
        if (base->euler)
            return Applied(FindFunction("exp"), std::move(exponent));
        return Joined(Node::kPower, FormulaOp::kPower, std::move(base), std::move(exponent));
    }

    NodePtr ReadPrimary()
    {
        Skip();
        const char c = Peek();
        const size_t at = fAt;
        if (AtEnd())
            throw Failure{"expected a value", at};
        if (c == '(') {
            fAt++;
            NodePtr inner = ReadSum();
            Skip();
            if (Peek() != ')')
                throw Failure{"missing ')'", fAt};
            fAt++;
            return inner;
        }
        if (std::isdigit(static_cast<unsigned char>(c)) || c == '.')
            return ReadNumber();
        if (std::isalpha(static_cast<unsigned char>(c)))
            return ReadName();
        if (c == ')')
            throw Failure{"unexpected ')'", at};
        if (c == '+' || c == '-' || c == '*' || c == '/' || c == '^')
            throw Failure{std::string("expected a value before '") + c + "'", at};
        throw Failure{"unexpected character '" + Shown(fText, at) + "'", at};
    }

    NodePtr ReadNumber()
    {
        const size_t start = fAt;
        int32 points = 0;
        while (std::isdigit(static_cast<unsigned char>(Peek())) || Peek() == '.') {
            points += Peek() == '.' ? 1 : 0;
            fAt++;
        }
        const bool mantissa = fAt - start > static_cast<size_t>(points);
        // An exponent is e or E, a sign or none, and digits; an e that no digits follow is
        // Euler's number, multiplying the number ("2e", "2e^z", "3ez").
        if (Peek() == 'e' || Peek() == 'E') {
            size_t after = fAt + 1;
            if (after < fText.size() && (fText[after] == '+' || fText[after] == '-'))
                after++;
            if (after < fText.size() && std::isdigit(static_cast<unsigned char>(fText[after]))) {
                fAt = after;
                while (std::isdigit(static_cast<unsigned char>(Peek())))
                    fAt++;
            }
        }
        const std::string digits = fText.substr(start, fAt - start);
        if (points > 1 || !mantissa)
            throw Failure{"bad number '" + FormulaParser::Excerpt(digits) + "'", start};
        const double value = std::strtod(digits.c_str(), nullptr);
        if (!std::isfinite(value))
            throw Failure{"number too large '" + FormulaParser::Excerpt(digits) + "'", start};
        return Leaf(Node::kNumber, {value, 0});
    }

    NodePtr ReadName()
    {
        const size_t start = fAt;
        while (std::isalpha(static_cast<unsigned char>(Peek())))
            fAt++;
        const std::string name = fText.substr(start, fAt - start);
        if (const Function* function = FindFunction(name)) {
            Skip();
            if (AtEnd() || !StartsValue(Peek()))
                throw Failure{"'" + name + "' needs an argument", fAt};
            // sin(z)^2 squares the sine; without parentheses the operand is a power, so
            // that log z^2 takes the logarithm of z^2.
            const Nested nested(this);
            NodePtr argument = Peek() == '(' ? ReadPrimary() : ReadPower();
            return Applied(function, std::move(argument));
        }
        if (name == "pi")
            return Leaf(Node::kNumber, {M_PI, 0});
        // A run of one-letter names is their product; anything else is unknown.
        NodePtr product;
        for (size_t i = 0; i < name.size(); i++) {
            NodePtr letter = Letter(name[i], static_cast<int32>(start + i) + 1);
            if (letter == nullptr) {
                Skip();
                const bool called = !AtEnd() && StartsValue(Peek());
                throw Failure{(called ? "unknown function '" : "unknown name '") +
                                  FormulaParser::Excerpt(name) + "'",
                              start};
            }
            product = product == nullptr ? std::move(letter)
                                         : Joined(Node::kBinary, FormulaOp::kMultiply,
                                                  std::move(product), std::move(letter), start + i);
        }
        product->euler = name == "e";
        return product;
    }

    // Call it once per letter read: besides making the leaf it records the variable's column,
    // which Formula::Written later overwrites in the text, and the constant's bit. A letter
    // without a meaning gives null and records nothing.
    NodePtr Letter(char letter, int32 column)
    {
        switch (letter) {
        case 'z':
        case 'w':
            variableColumns.push_back(column);
            return Leaf(Node::kVariable);
        case 'i':
            return Leaf(Node::kNumber, {0, 1});
        case 'e':
            return Leaf(Node::kNumber, {M_E, 0});
        case 'a':
            constants |= kUsesA;
            return Leaf(Node::kConstant, {0, 0}, FormulaOp::kConstantA);
        case 'b':
            constants |= kUsesB;
            return Leaf(Node::kConstant, {0, 0}, FormulaOp::kConstantB);
        case 'c':
            constants |= kUsesC;
            return Leaf(Node::kConstant, {0, 0}, FormulaOp::kConstantC);
        case 'd':
            constants |= kUsesD;
            return Leaf(Node::kConstant, {0, 0}, FormulaOp::kConstantD);
        default:
            return nullptr;
        }
    }

    static bool StartsValue(char c)
    {
        return c == '(' || c == '.' || std::isalnum(static_cast<unsigned char>(c));
    }

    void Skip()
    {
        while (fAt < fText.size() && std::isspace(static_cast<unsigned char>(fText[fAt])))
            fAt++;
    }
    bool AtEnd() const { return fAt >= fText.size(); }
    char Peek() const { return AtEnd() ? '\0' : fText[fAt]; }

    // A reference, so the text must outlive the Reader.
    const std::string& fText;
    size_t fAt = 0;
    int32 fNesting = 0;
};

int32 Depth(const std::vector<FormulaStep>& steps);

// Compiles the tree into steps, folding every part free of z and of the constants.
class Compiler {
public:
    std::vector<FormulaStep> steps;
    // Entry n is the order of node n, the number that FormulaStep::node holds.
    std::vector<int32> orders;

    void Compile(const Node* node)
    {
        if (node->kind != Node::kNumber && node->free) {
            Compiler part;
            part.Emit(node);
            // A part is folded by evaluating it, which its steps must fit, as the whole must.
            if (static_cast<int32>(part.steps.size()) > Formula::kMaxSteps ||
                Depth(part.steps) > Formula::kStackDepth)
                throw Failure{kTooLong, 0};
            const Formula folded("", part.steps, part.orders, {}, 0);
            Complex value;
            if (folded.ValueAt(TransformEvaluator(), {0, 0}, &value)) {
                steps.push_back({FormulaOp::kNumber, -1, 0, value});
                return;
            }
            // Not a number anywhere (log 0, an overflow): its steps stand as they are, taken
            // over rather than compiled again, so that nested parts cost once, not twice a level.
            Splice(part);
            return;
        }
        Emit(node);
    }

private:
    int32 NewNode(int32 order)
    {
        orders.push_back(order);
        return static_cast<int32>(orders.size()) - 1;
    }

    // Operands go through Compile, so that constant parts inside a varying expression still fold:
    // c + 2*3 gives the steps c, 6, add.
    void Emit(const Node* node)
    {
        switch (node->kind) {
        case Node::kNumber:
            steps.push_back({FormulaOp::kNumber, -1, 0, node->value});
            return;
        case Node::kVariable:
            steps.push_back({FormulaOp::kVariable});
            return;
        case Node::kConstant:
            steps.push_back({node->op});
            return;
        case Node::kBinary:
            Compile(node->left.get());
            Compile(node->right.get());
            steps.push_back({node->op});
            return;
        case Node::kNegate:
            Compile(node->left.get());
            steps.push_back({FormulaOp::kNegate});
            return;
        case Node::kFunction: {
            // The argument's nodes are numbered before the function's own: in sqrt(log(z)) the
            // logarithm is node 0 and the root node 1. The function's nodes are then made in one
            // run, as Evaluate needs them adjacent.
            Compile(node->left.get());
            const Function* function = node->function;
            int32 first = -1;
            for (int32 n = 0; n < function->nodes; n++) {
                const int32 index = NewNode(function->orders[n]);
                first = n == 0 ? index : first;
            }
            steps.push_back({function->op, first});
            return;
        }
        case Node::kPower:
            EmitPower(node);
            return;
        }
    }

    void EmitPower(const Node* node)
    {
        Compile(node->left.get());
        // Compiled apart from the base so that its form can be examined before anything is
        // appended. An exponent that folded to one number has no nodes, so its step can be copied
        // without Splice.
        Compiler exponent;
        exponent.Compile(node->right.get());
        if (exponent.steps.size() == 1 && exponent.steps[0].op == FormulaOp::kNumber) {
            const Complex v = exponent.steps[0].value;
            // The size is checked before the cast below, which keeps the value within int32.
            if (v.imag == 0 && v.real == std::round(v.real) &&
                std::fabs(v.real) <= kLargestIntegerPower) {
                steps.push_back({FormulaOp::kIntegerPower, -1, static_cast<int32>(v.real)});
                return;
            }
            steps.push_back(exponent.steps[0]);
            steps.push_back({FormulaOp::kPower, NewNode(Denominator(v))});
            return;
        }
        // An exponent that varies: its own nodes come after the base's, then the power's.
        Splice(exponent);
        steps.push_back({FormulaOp::kPower, NewNode(0)});
    }

    // Appends another compiler's steps, its nodes numbered after this one's.
    void Splice(const Compiler& other)
    {
        // Taken before the orders are appended: with two nodes already here, the other's node 0
        // becomes node 2. A step without a node keeps its -1.
        const int32 offset = static_cast<int32>(orders.size());
        for (FormulaStep step : other.steps) {
            if (step.node >= 0)
                step.node += offset;
            steps.push_back(step);
        }
        orders.insert(orders.end(), other.orders.begin(), other.orders.end());
    }

    // The branches of u^v for a constant v: q for a real fraction p/q, else infinitely many.
    static int32 Denominator(Complex v)
    {
        if (v.imag != 0)
            return 0;
        // The smallest q that fits gives the fraction in lowest terms: 0.75 yields 1.5 and 2.25
        // for 2 and 3, then 3 for 4, so the order is 4. The tolerance absorbs the rounding of
        // exponents such as 1/3.
        for (int32 q = 2; q <= kLargestDenominator; q++) {
            const double scaled = v.real * q;
            if (std::fabs(scaled - std::round(scaled)) < 1e-9)
                return q;
        }
        return 0;
    }
};

// The operations that Right in Formula.cpp can read straight from a step. FormulaStep::operand
// starts as kAdd, which is none of them and so means that the operand is on the stack.
bool IsLeaf(FormulaOp op)
{
    return op == FormulaOp::kVariable || op == FormulaOp::kNumber || op == FormulaOp::kConstantA ||
           op == FormulaOp::kConstantB || op == FormulaOp::kConstantC ||
           op == FormulaOp::kConstantD;
}

bool IsArithmetic(FormulaOp op)
{
    return op == FormulaOp::kAdd || op == FormulaOp::kSubtract || op == FormulaOp::kMultiply ||
           op == FormulaOp::kDivide;
}

// Folds every leaf that is the right operand of + - * / into that step.
std::vector<FormulaStep> Fused(const std::vector<FormulaStep>& steps)
{
    std::vector<FormulaStep> fused;
    for (size_t i = 0; i < steps.size(); i++) {
        // In stack order the step just before an operator ends its right operand, so a leaf there
        // is the whole of it. The steps c, z, divide become c, divide by z.
        if (i + 1 < steps.size() && IsLeaf(steps[i].op) && IsArithmetic(steps[i + 1].op)) {
            FormulaStep step = steps[i + 1];
            step.operand = steps[i].op;
            step.value = steps[i].value;
            fused.push_back(step);
            i++;
            continue;
        }
        fused.push_back(steps[i]);
    }
    return fused;
}

// The most values the steps keep on the stack at once.
int32 Depth(const std::vector<FormulaStep>& steps)
{
    int32 depth = 0;
    int32 deepest = 0;
    for (const FormulaStep& step : steps) {
        switch (step.op) {
        case FormulaOp::kVariable:
        case FormulaOp::kNumber:
        case FormulaOp::kConstantA:
        case FormulaOp::kConstantB:
        case FormulaOp::kConstantC:
        case FormulaOp::kConstantD:
            depth++;
            break;
        case FormulaOp::kAdd:
        case FormulaOp::kSubtract:
        case FormulaOp::kMultiply:
        case FormulaOp::kDivide:
            // A folded operand never reached the stack, so the operator replaces the top in place;
            // otherwise two values become one. This lets Depth measure programs both before and
            // after Fused.
            depth -= IsLeaf(step.operand) ? 0 : 1;
            break;
        case FormulaOp::kPower:
            depth--;
            break;
        default:
            break;
        }
        deepest = depth > deepest ? depth : deepest;
    }
    return deepest;
}

} // namespace

FormulaParser::Result FormulaParser::Parse(const std::string& text)
{
    Result result;
    try {
        Reader reader(text);
        const NodePtr tree = reader.ReadAll();
        Compiler compiler;
        compiler.Compile(tree.get());
        std::vector<FormulaStep> steps = Fused(compiler.steps);
        if (static_cast<int32>(steps.size()) > Formula::kMaxSteps ||
            Depth(steps) > Formula::kStackDepth)
            throw Failure{kTooLong, 0};
        result.formula = Formula(text, std::move(steps), std::move(compiler.orders),
                                 std::move(reader.variableColumns), reader.constants);
        result.ok = true;
    } catch (const Failure& failure) {
        result.reason = failure.reason;
        result.column = CharacterCount(text, failure.at) + 1;
        result.message = failure.reason + " at column " + std::to_string(result.column);
    }
    return result;
}

std::string FormulaParser::Excerpt(const std::string& text, int32 around)
{
    std::vector<size_t> starts;
    for (size_t at = 0; at < text.size(); at += CharacterBytes(text, at))
        starts.push_back(at);
    const int32 count = static_cast<int32>(starts.size());
    int32 first = 0;
    int32 last = count;
    if (count > kQuoteLength) {
        // A third of the excerpt before the place, the rest after it.
        first = std::clamp(around - kQuoteLength / 3, 0, count - kQuoteLength);
        last = first + kQuoteLength;
    }
    std::string excerpt = first > 0 ? "..." : "";
    for (int32 n = first; n < last; n++)
        excerpt += Shown(text, starts[n]);
    return last < count ? excerpt + "..." : excerpt;
}
