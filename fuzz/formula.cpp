// Fuzzes the formula parser and the evaluation of what it accepts. Every text either parses or
// is refused with a reason and a column inside the text (or just past its end), in a message
// of one short line of valid UTF-8; a formula that parses is seeded and mapped along a few
// points on every branch combination its nodes start from, so that a malformed program (a
// stack that underflows, a node out of range) shows as a sanitizer report. Long and deep
// texts must be refused, not overflow the stack or take long (the suite's runs go past the
// longest text the parser takes). An excerpt of the text about any place is valid UTF-8 too.

#include "../tests/support/Utf8Text.h"

#include "core/FormulaParser.h"
#include "core/TransformEvaluator.h"

#include <cstdint>
#include <cstdlib>
#include <string>

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size)
{
    const std::string text(reinterpret_cast<const char*>(data), size);
    // Each quoted character takes at most four bytes, and "..." marks each cut end.
    const std::string excerpt = FormulaParser::Excerpt(text, static_cast<int32>(size / 2));
    if (!IsUtf8(excerpt, true) || excerpt.size() > 4 * FormulaParser::kQuoteLength + 6)
        std::abort();
    const FormulaParser::Result parsed = FormulaParser::Parse(text);
    if (!parsed.ok) {
        if (parsed.reason.empty() || parsed.column < 1 ||
            parsed.column > static_cast<int32>(text.size()) + 1 || !IsUtf8(parsed.message, true) ||
            parsed.message.size() > 320)
            std::abort();
        return 0;
    }
    const TransformEvaluator constants;
    const Formula& formula = parsed.formula;
    std::vector<int32> start(formula.NodeCount(), 1);
    FormulaBranches branches;
    formula.Seed(constants, {0.5, 0.25}, start, &branches);
    Complex w = {0, 0};
    for (int32 i = 0; i < 8; i++)
        formula.Map(constants, {0.5 - 0.25 * i, 0.25 - 0.1 * i}, &w, &branches);
    Complex value;
    formula.ValueAt(constants, {0, 0}, &value);
    return 0;
}
