/*
 * Builds the JSON document by appending text, from the smallest value outwards: numbers make a
 * point, points a list, lists the nested line families, and the writer joins these into one object
 * a step. Each helper returns a complete value with no trailing comma, and the caller puts the
 * separator before every element but the first. Nothing is kept between calls, so the order of the
 * keys is simply the order of the appends.
 */
#include "render/FiguresJson.h"

#include "VordaneVersion.h"

#include <cmath>
#include <cstdio>

namespace {

std::string Number(float value)
{
    // JSON has no infinity or NaN; printed as "inf" or "nan" they would make the whole document
    // unreadable to a parser.
    if (!std::isfinite(value))
        return "null";
    char text[32];
    std::snprintf(text, sizeof text, "%.9g", double(value));
    return text;
}

std::string Point(PlanePoint point)
{
    // One bad half makes the whole point null, so a reader meets a pair of numbers or null, never
    // [null, 1].
    if (!std::isfinite(point.x) || !std::isfinite(point.y))
        return "null";
    return '[' + Number(point.x) + ", " + Number(point.y) + "]";
}

std::string Points(const std::vector<PlanePoint>& points)
{
    std::string text = "[";
    for (size_t i = 0; i < points.size(); i++) {
        if (i > 0)
            text += ", ";
        text += Point(points[i]);
    }
    return text + "]";
}

// [{"family": 0, "copies": [[piece, ...], ...]}, {"family": 1, ...}], a piece being a list
// of points.
std::string Lines(const std::vector<std::vector<StepFigures::Pieces>>& families)
{
    std::string text = "[";
    for (size_t f = 0; f < families.size(); f++) {
        // The family number is the index in the outer list, so an empty family must still be
        // printed to keep the later numbers right.
        text += f > 0 ? ", " : "";
        text += "{\"family\": " + std::to_string(f) + ", \"copies\": [";
        for (size_t c = 0; c < families[f].size(); c++) {
            text += c > 0 ? ", [" : "[";
            for (size_t p = 0; p < families[f][c].size(); p++)
                text += (p > 0 ? ", " : "") + Points(families[f][c][p]);
            text += "]";
        }
        text += "]}";
    }
    return text + "]";
}

const char* Bool(bool value)
{
    return value ? "true" : "false";
}

} // namespace

std::string FiguresJson::Quote(const std::string& text)
{
    std::string quoted = "\"";
    // The bytes are taken as unsigned because a UTF-8 byte such as 0xc3 could be negative as a
    // plain char and would then pass for a control character below.
    for (unsigned char c : text) {
        if (c == '"' || c == '\\') {
            quoted += '\\';
            quoted += static_cast<char>(c);
        } else if (c < 0x20) {
            char escape[8];
            std::snprintf(escape, sizeof escape, "\\u%04x", c);
            quoted += escape;
        } else {
            quoted += static_cast<char>(c);
        }
    }
    return quoted + "\"";
}

std::string FiguresJson::Write(const std::vector<StepFigures>& steps, bool withOutline)
{
    std::string text = "{\"version\": " + Quote(kVordaneVersion) + ", \"steps\": [";
    for (size_t i = 0; i < steps.size(); i++) {
        const StepFigures& step = steps[i];
        text += i > 0 ? ",\n  " : "\n  ";
        text += "{\"step\": " + std::to_string(step.step);
        text += ", \"code\": " + std::to_string(step.code);
        text += ", \"title\": " + Quote(step.title);
        if (step.logged) {
            text += ", \"log\": {\"NP\": " + std::to_string(step.logNP) +
                    ", \"nC\": " + std::to_string(step.logNC) +
                    ", \"copies\": " + std::to_string(step.logCopies) +
                    ", \"N\": " + (step.hasN ? std::to_string(step.logN) : "null") + "}";
        } else {
            text += ", \"log\": null";
        }
        text += ", \"passes\": " + std::to_string(step.passes);
        text += ", \"copies\": " + std::to_string(step.copies);
        text += std::string(", \"imageOutside\": ") + Bool(step.imageOutside);
        text += std::string(", \"partial\": ") + Bool(step.partial);
        text += ", \"outlineCount\": " + std::to_string(step.outlineCount);
        text += ", \"cornerCount\": " + std::to_string(step.cornerCount);
        text += ", \"corners\": " + Points(step.corners);
        if (withOutline)
            text += ", \"outline\": " + Points(step.outline);
        // An image without coordinate lines gets no "lines" key at all, even when the outline is
        // asked for.
        if (withOutline && !step.lines.empty())
            text += ", \"lines\": " + Lines(step.lines);
        text += "}";
    }
    text += steps.empty() ? "]}\n" : "\n]}\n";
    return text;
}
