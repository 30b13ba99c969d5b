/*
 * Turns the text of a formula into the program of steps that Formula runs. Reader descends through
 * the text and builds a tree of Nodes, noting on the way where the variable stands and which
 * constants are read. Compiler walks that tree operands first, so that steps come out in stack
 * order, works out constant parts at once and numbers the multi-valued nodes. Fused then shortens
 * the program and Depth measures the stack it needs. Parse runs these stages in that order, and a
 * Failure thrown in any of them ends the parse and becomes the reason and column of the result.
 */
#include "FormulaParser.h"

#include "MathConstants.h"
#include "TransformEntry.h"
#include "TransformEvaluator.h"

#include <cctype>
#include <cmath>
#include <cstdlib>
#include <cstring>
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

// The parsed expression, before it is compiled into steps.
struct Node {
    enum Kind { kNumber, kVariable, kConstant, kBinary, kNegate, kPower, kFunction };
    Kind kind;
    Complex value = {0, 0};
    FormulaOp op = FormulaOp::kNumber; // kBinary: the operation; kConstant: which one
    // Points into kFunctions, which outlives every tree, so the node does not own it.
    const Function* function = nullptr;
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
    return node;
}

NodePtr Joined(Node::Kind kind, FormulaOp op, NodePtr left, NodePtr right)
{
    NodePtr node = Leaf(kind, {0, 0}, op);
    node->left = std::move(left);
    node->right = std::move(right);
    return node;
}

// Thrown by value from any depth of the reading or compiling and caught in Parse. Columns count
// from 1.
struct Failure {
    std::string reason;
    int32 column;
};

// Recursive descent, one method per level of binding, loosest first: sum, product, sign, power,
// primary. Each method leaves fAt just behind what it consumed, and its caller decides whether the
// next character continues the expression.
class Reader {
public:
    explicit Reader(const std::string& text) : fText(text) {}

    NodePtr ReadAll()
    {
        Skip();
        if (AtEnd())
            throw Failure{"empty formula", 1};
        // ReadSum stops quietly at the first character that cannot continue a sum, so whatever is
        // left over has to be refused here: "z)" reads z and then fails at column 2.
        NodePtr sum = ReadSum();
        Skip();
        if (!AtEnd()) {
            if (Peek() == ')')
                throw Failure{"unexpected ')'", Column()};
            throw Failure{std::string("unexpected '") + Peek() + "'", Column()};
        }
        return sum;
    }

    std::vector<int32> variableColumns;
    uint32 constants = 0;

private:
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
        // Each nesting level costs a frame of the reader's recursion; past this depth a
        // formula is refused rather than the stack exhausted.
        if (++fNesting > kLargestNesting)
            throw Failure{"formula too long", Column()};
        NodePtr unary = ReadSignedValue();
        // Gives the level back, so that the limit counts depth and not length. A throw skips this,
        // which does no harm because the Reader is abandoned with it.
        fNesting--;
        return unary;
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
        // Reading the exponent as a signed value admits 2^-1 and makes powers group from the
        // right: 2^3^2 is 2^9 = 512.
        NodePtr exponent = ReadUnary();
        return Joined(Node::kPower, FormulaOp::kPower, std::move(base), std::move(exponent));
    }

    NodePtr ReadPrimary()
    {
        Skip();
        const char c = Peek();
        const int32 column = Column();
        // Has to come before the operator test below: Peek() answers '\0' at the end, and strchr
        // counts a string's terminator as a match.
        if (AtEnd())
            throw Failure{"expected a value", column};
        if (c == '(') {
            fAt++;
            NodePtr inner = ReadSum();
            Skip();
            if (Peek() != ')')
                throw Failure{"missing ')'", Column()};
            fAt++;
            return inner;
        }
        // The cast is needed because a plain char may be negative, which the character tests do
        // not accept.
        if (std::isdigit(static_cast<unsigned char>(c)) || c == '.')
            return ReadNumber();
        if (std::isalpha(static_cast<unsigned char>(c)))
            return ReadName();
        if (c == ')')
            throw Failure{"unexpected ')'", column};
        if (std::strchr("+-*/^", c) != nullptr)
            throw Failure{std::string("expected a value before '") + c + "'", column};
        throw Failure{std::string("unexpected character '") + c + "'", column};
    }

    // Digits and points alone make a number; there is no exponent notation, so 2e3 reads as 2
    // times e times 3, about 16.3. All adjoining points are swallowed, so that 1.2.3 is refused as
    // one bad number instead of being read as 1.2 times .3.
    NodePtr ReadNumber()
    {
        const int32 column = Column();
        const size_t start = fAt;
        int32 points = 0;
        while (std::isdigit(static_cast<unsigned char>(Peek())) || Peek() == '.') {
            points += Peek() == '.' ? 1 : 0;
            fAt++;
        }
        const std::string digits = fText.substr(start, fAt - start);
        if (points > 1 || digits == ".")
            throw Failure{"bad number '" + digits + "'", column};
        return Leaf(Node::kNumber, {std::strtod(digits.c_str(), nullptr), 0});
    }

    NodePtr ReadName()
    {
        const int32 column = Column();
        const size_t start = fAt;
        while (std::isalpha(static_cast<unsigned char>(Peek())))
            fAt++;
        const std::string name = fText.substr(start, fAt - start);
        if (const Function* function = FindFunction(name)) {
            NodePtr node = Leaf(Node::kFunction);
            node->function = function;
            Skip();
            // A sign does not start a value, so "sin -z" is refused while "sin(-z)" is read.
            if (AtEnd() || !StartsValue(Peek()))
                throw Failure{"'" + name + "' needs an argument", Column()};
            // sin(z)^2 squares the sine; without parentheses the operand is a power, so
            // that log z^2 takes the logarithm of z^2.
            if (Peek() == '(') {
                node->left = ReadPrimary();
                return node;
            }
            // ReadPower stops before an implied product: sin 2z is sin(2) times z.
            node->left = ReadPower();
            return node;
        }
        if (name == "pi")
            return Leaf(Node::kNumber, {M_PI, 0});
        // A run of one-letter names is their product; anything else is unknown.
        NodePtr product;
        for (size_t i = 0; i < name.size(); i++) {
            NodePtr letter = Letter(name[i], column + static_cast<int32>(i));
            // What follows the name chooses the wording alone: "foo(z)" is an unknown function,
            // "foo" by itself an unknown name. The column is that of the whole run, not of the
            // letter that failed.
            if (letter == nullptr) {
                Skip();
                const bool called = !AtEnd() && StartsValue(Peek());
                throw Failure{(called ? "unknown function '" : "unknown name '") + name + "'",
                              column};
            }
            product = product == nullptr ? std::move(letter)
                                         : Joined(Node::kBinary, FormulaOp::kMultiply,
                                                  std::move(product), std::move(letter));
        }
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
    int32 Column() const { return static_cast<int32>(fAt) + 1; }

    // Signs, parentheses and exponents each pass through ReadUnary again and take a level, and the
    // outermost value takes one too: z inside 63 pairs of parentheses is read, inside 64 it is
    // refused.
    static constexpr int32 kLargestNesting = 64;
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

    // A missing child counts as free, since leaves have no children and negations and functions
    // have no right one.
    static bool Free(const Node* node)
    {
        if (node == nullptr)
            return true;
        if (node->kind == Node::kVariable || node->kind == Node::kConstant)
            return false;
        return Free(node->left.get()) && Free(node->right.get());
    }

    void Compile(const Node* node)
    {
        if (node->kind != Node::kNumber && Free(node)) {
            Compiler part;
            // Emit, not Compile: Compile would find the same node free and start over without end.
            part.Emit(node);
            // A part is folded by evaluating it, which its steps must fit, as the whole must.
            if (static_cast<int32>(part.steps.size()) > Formula::kMaxSteps ||
                Depth(part.steps) > Formula::kStackDepth)
                throw Failure{"formula too long", 1};
            const Formula folded("", part.steps, part.orders, {}, 0);
            Complex value;
            // The z and the constants passed here do not matter, as the part reads neither. Its
            // roots and logarithms take their principal values and leave no node behind: sqrt(4)
            // becomes the single number 2, with no branch to follow.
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
        // Evaluate stores into an array of kStackDepth values without checking its bounds, so a
        // deeper program must not get past this point. The limits apply to the shortened program,
        // which may pass where the steps before fusing would not.
        if (static_cast<int32>(steps.size()) > Formula::kMaxSteps ||
            Depth(steps) > Formula::kStackDepth)
            throw Failure{"formula too long", 1};
        result.formula = Formula(text, std::move(steps), std::move(compiler.orders),
                                 std::move(reader.variableColumns), reader.constants);
        result.ok = true;
    } catch (const Failure& failure) {
        // For "sin(z" the message is "missing ')' at column 6", one past the last character.
        result.reason = failure.reason;
        result.column = failure.column;
        result.message = failure.reason + " at column " + std::to_string(failure.column);
    }
    return result;
}
