#include "LogRecorder.h"

std::vector<std::string>& LoggedEntries()
{
    static std::vector<std::string> entries;
    return entries;
}

void Write(const char* text)
{
    LoggedEntries().push_back(text);
}

void Write(long long value)
{
    LoggedEntries().push_back(std::to_string(value));
}
