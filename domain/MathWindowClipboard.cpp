#include "domain/MathWindow.h"

#include "text/CharBuffer.h"

#include "kit/app/Message.h"
#include "kit/support/Clipboard.h"

void MathWindow::ReadClipboard()
{
    if (be_clipboard == nullptr || !be_clipboard->Lock())
        return;
    const BMessage* data = be_clipboard->Data();
    const void* text = nullptr;
    ssize_t length = 0;
    if (data != nullptr && data->FindData("text/plain", B_MIME_TYPE, &text, &length) == B_OK) {
        // The scan only reads the text, which stays the clipboard's: the buffer borrows it and
        // gives it back before it goes.
        CharBuffer buffer(static_cast<char*>(const_cast<void*>(text)), long(length));
        buffer.ConvertText();
        buffer.itsBuffer = nullptr;
    }
    be_clipboard->Unlock();
}
