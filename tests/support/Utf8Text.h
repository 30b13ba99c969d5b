#pragma once

#include <string>

// Whether a text is valid UTF-8 (no overlong lead byte, no cut sequence), and with
// `oneLine`, also free of control characters, so that it prints as one line.
inline bool IsUtf8(const std::string& text, bool oneLine = false)
{
    size_t at = 0;
    while (at < text.size()) {
        const unsigned char lead = static_cast<unsigned char>(text[at]);
        if (oneLine && (lead < 0x20 || lead == 0x7f))
            return false;
        const size_t length = lead < 0x80                    ? 1
                              : lead >= 0xc2 && lead <= 0xdf ? 2
                              : lead >= 0xe0 && lead <= 0xef ? 3
                              : lead >= 0xf0 && lead <= 0xf4 ? 4
                                                             : 0;
        if (length == 0 || at + length > text.size())
            return false;
        for (size_t k = 1; k < length; k++) {
            if ((static_cast<unsigned char>(text[at + k]) & 0xc0) != 0x80)
                return false;
        }
        at += length;
    }
    return true;
}
