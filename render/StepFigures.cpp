/*
 * Gathers one mapping step's figures from two sources: numbers parsed out of log text, and line
 * points taken from an image record. A failed parse leaves its target untouched, so the logged and
 * hasN flags tell whether the numbers belong to this step. Points are regrouped by family, copy
 * and piece; branch copies are computed here, while sheets bring their own points.
 */
#include "render/StepFigures.h"

#include "core/ImageCopies.h"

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
    // strtol never clears errno, so a stale ERANGE would reject a good number. Where long has 64
    // bits, 3000000000 sets no ERANGE and only the INT32 bounds refuse it.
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
    // The chain stops at the first missing label, leaving earlier fields overwritten and later
    // ones as they were.
    logged = NumberAfter(piece, ", NP=", &logNP) && NumberAfter(piece, " nC=", &logNC) &&
             NumberAfter(piece, " copies=", &logCopies);
    hasN = NumberAfter(piece, " N=", &logN);
    return logged;
}

void StepFigures::TakeLines(const ImageRecord& record)
{
    lines.clear();
    if (record.lines.Empty())
        return;
    // The painter's order: the principal image, the branch copies placed from it, then the
    // further sheets of a formula, each with lines of its own.
    const ImageCopies extra(record.map.Entry(), record.copies);
    // With two extra copies and one sheet, placed is 3: slots 0 to 2 hold the copies and slot 3
    // the sheet.
    const size_t placed = static_cast<size_t>(extra.Count()) + 1;
    lines.assign(GridLines::kFamilies, std::vector<Pieces>(placed + record.sheets.size()));
    for (const GridLine& line : record.lines.lines) {
        std::vector<Pieces>& copies = lines[static_cast<size_t>(line.family & 1)];
        for (int32 c = 0; c <= extra.Count(); c++) {
            for (const std::vector<PlanePoint>& piece : line.pieces) {
                std::vector<PlanePoint> moved = piece;
                if (c > 0) {
                    const ImageCopies::Copy copy = extra.At(c - 1);
                    for (PlanePoint& p : moved) {
                        Complex w = {p.x, p.y};
                        ImageCopies::Apply(copy, &w);
                        p = PlanePoint(static_cast<float>(w.real), static_cast<float>(w.imag));
                    }
                }
                copies[static_cast<size_t>(c)].push_back(std::move(moved));
            }
        }
    }
    for (size_t s = 0; s < record.sheets.size(); s++) {
        for (const GridLine& line : record.sheets[s]->lines.lines) {
            Pieces& pieces = lines[static_cast<size_t>(line.family & 1)][placed + s];
            // Lines of one family share a slot, so pieces are appended, not assigned.
            pieces.insert(pieces.end(), line.pieces.begin(), line.pieces.end());
        }
    }
}
