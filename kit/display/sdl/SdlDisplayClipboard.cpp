// The system clipboard, which SDL serves in the main thread only: other threads ask the pump
// for it and wait for the answer.

#include "kit/display/sdl/SdlDisplay.h"

#include <SDL.h>

#include <thread>

namespace {

const std::thread::id kMainThread = std::this_thread::get_id();

bool IsMainThread()
{
    return std::this_thread::get_id() == kMainThread;
}

} // namespace

std::string SdlDisplay::ClipboardText()
{
    if (IsMainThread()) {
        ServeClipboard();
        std::lock_guard<std::mutex> lock(fClipboardMutex);
        return fClipboard;
    }
    std::unique_lock<std::mutex> lock(fClipboardMutex);
    uint64_t request = ++fClipboardRequests;
    lock.unlock();
    Wake();
    lock.lock();
    // The main thread may be busy, or not pumping at all; then the last text known will do.
    fClipboardServed.wait_for(lock, std::chrono::seconds(1),
                              [&] { return fClipboardAnswers >= request; });
    return fClipboard;
}

void SdlDisplay::SetClipboardText(const std::string& text)
{
    {
        std::lock_guard<std::mutex> lock(fClipboardMutex);
        fClipboard = text;
        fClipboardToSet = true;
    }
    if (IsMainThread())
        ServeClipboard();
    else
        Wake();
}

void SdlDisplay::ServeClipboard()
{
    std::unique_lock<std::mutex> lock(fClipboardMutex);
    if (fClipboardToSet) {
        fClipboardToSet = false;
        std::string text = fClipboard;
        lock.unlock();
        SDL_SetClipboardText(text.c_str());
        lock.lock();
    }
    if (fClipboardAnswers < fClipboardRequests || IsMainThread()) {
        uint64_t answering = fClipboardRequests;
        lock.unlock();
        std::string text;
        if (SDL_HasClipboardText()) {
            char* sdlText = SDL_GetClipboardText();
            if (sdlText != nullptr) {
                text = sdlText;
                SDL_free(sdlText);
            }
        }
        lock.lock();
        if (!fClipboardToSet)
            fClipboard = text;
        fClipboardAnswers = answering;
        fClipboardServed.notify_all();
    }
}
