/*
 * Turns captured log messages into plain strings that the tests can compare.
 */
#include "LogRecorder.h"

#include "../log/LogRecorder.h"

std::vector<std::string> Logged(const std::function<void()>& writes)
{
    std::vector<std::string> entries;
    for (const BMessage& message : LogRecorder::Capture(writes)) {
        std::string entry;
        const char* text = nullptr;
        if (message.FindString("T", &text) == B_OK)
            entry = text;
        // The number may be stored as 32 or 64 bits, so both are tried; a message with neither
        // text nor number gives an empty entry.
        int32 number = 0;
        int64 longNumber = 0;
        if (message.FindInt32("N", &number) == B_OK)
            entry += std::to_string(number);
        else if (message.FindInt64("N", &longNumber) == B_OK)
            entry += std::to_string(longNumber);
        entries.push_back(entry);
    }
    return entries;
}
