#include "render/MessageLine.h"

#include <cstdio>

std::string MessageLine::Escaped(const std::string& text)
{
    std::string line;
    line.reserve(text.size());
    for (size_t i = 0; i < text.size(); i++) {
        const unsigned char c = static_cast<unsigned char>(text[i]);
        const unsigned char next =
            i + 1 < text.size() ? static_cast<unsigned char>(text[i + 1]) : 0;
        char escape[8];
        if (c == '\n') {
            line += "\\n";
        } else if (c == '\r') {
            line += "\\r";
        } else if (c == '\t') {
            line += "\\t";
        } else if (c < 0x20 || c == 0x7f) {
            std::snprintf(escape, sizeof escape, "\\x%02x", c);
            line += escape;
        } else if (c == 0xc2 && next >= 0x80 && next <= 0x9f) {
            // A C1 control such as CSI (U+009B), which a terminal takes as the start of a
            // command just as it does ESC [.
            std::snprintf(escape, sizeof escape, "\\u%04x", next);
            line += escape;
            i++;
        } else {
            line += static_cast<char>(c);
        }
    }
    return line;
}
