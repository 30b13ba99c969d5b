#include "StepFigures.h"

#include <cerrno>
#include <climits>
#include <cstdlib>

namespace {

// The number written right after the last occurrence of `label` in the text.
bool NumberAfter(const std::string& text, const char* label, int32* value)
{
    size_t at = text.rfind(label);
    if (at == std::string::npos)
        return false;
    const char* start = text.c_str() + at + std::char_traits<char>::length(label);
    char* end = nullptr;
    errno = 0;
    long number = std::strtol(start, &end, 10);
    if (end == start || errno == ERANGE || number < INT32_MIN || number > INT32_MAX)
        return false;
    *value = static_cast<int32>(number);
    return true;
}

} // namespace

bool StepFigures::ReadLog(const std::string& piece)
{
    logged = NumberAfter(piece, ", NP=", &logNP) && NumberAfter(piece, " nC=", &logNC) &&
             NumberAfter(piece, " copies=", &logCopies);
    hasN = NumberAfter(piece, " N=", &logN);
    return logged;
}
