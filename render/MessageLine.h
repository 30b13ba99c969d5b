#pragma once

#include <string>

// What vordane-render says on standard error is one line a message, whatever its input held: a
// number, map or file name given on the command line is quoted in the message as it was
// typed, so its control characters are shown as escapes rather than sent to the terminal.
class MessageLine {
public:
    // `text` with newline, carriage return and tab shown as \n, \r and \t, every other control
    // character as \xHH (C0 and DEL) or \u00HH (C1, as UTF-8). Every other byte is kept, so a
    // name in any script reads as typed.
    static std::string Escaped(const std::string& text);
};
