// The program's icon on the windows of the display.

#include "kit/display/Display.h"

// Shares one unchanging copy of the icon among the display and its present windows, and copies it
// out on request; the window records are read and written under fMutex.
void Display::SetIcon(const DisplayFrame& icon)
{
    std::vector<int32> windows;
    {
        std::lock_guard<std::mutex> lock(fMutex);
        fIcon = std::make_shared<const DisplayFrame>(icon);
        for (auto& [id, record] : fWindows) {
            record.icon = fIcon;
            windows.push_back(id);
        }
    }
    // fMutex is free again here, so WindowChanged may call methods that lock it.
    for (int32 window : windows)
        WindowChanged(window);
}

bool Display::WindowIcon(int32 window, DisplayFrame* icon) const
{
    std::lock_guard<std::mutex> lock(fMutex);
    auto it = fWindows.find(window);
    if (it == fWindows.end() || it->second.icon == nullptr)
        return false;
    *icon = *it->second.icon;
    return true;
}
