/*
 * Turns each log message into a short piece of text and appends it to the window's one text view.
 * MessageReceived sorts messages by code: log codes go through LogPiece, which reads the field
 * belonging to the code and formats it, and other messages go to the base class. Spacing is part
 * of the pieces, since nothing is put between them when they are appended.
 */
#include "log/DebugWindow.h"

#include "kit/app/Message.h"
#include "kit/interface/TextView.h"
#include "log/Write.h"

#include <cstdio>
#include <string>

namespace {

// The piece a log message adds to the log. Texts are taken whole, whatever their length, so
// nothing a caller reports is cut off.
std::string LogPiece(BMessage* message)
{
    char number[256] = "";
    const char* text = nullptr;
    switch (message->what) {
    case kLogText:
        // A missing or null text gives an empty piece, which MessageReceived does not insert.
        if (message->FindString("T", &text) == B_OK && text)
            return text;
        return {};
    case kLogNumber: {
        int32 value = 0;
        message->FindInt32("N", &value);
        // The trailing space separates successive numbers: 5 and then 7 read "5 7 ".
        snprintf(number, sizeof number, "%ld ", long(value));
        return number;
    }
    case kLogTextNumber: {
        std::string piece;
        if (message->FindString("T", &text) == B_OK && text)
            piece = text;
        int32 value = 0;
        message->FindInt32("N", &value);
        // No space follows here, so " N=" with 12 reads " N=12" and the next piece joins on
        // directly.
        snprintf(number, sizeof number, "%ld", long(value));
        return piece + number;
    }
    case kLogPoint: {
        BPoint point;
        message->FindPoint("P", &point);
        snprintf(number, sizeof number, " %6.2f %6.2f ", double(point.x), double(point.y));
        return number;
    }
    case kLogFloat: {
        float value = 0;
        message->FindFloat("R", &value);
        snprintf(number, sizeof number, "%f ", double(value));
        return number;
    }
    case kLogDouble: {
        double value = 0;
        message->FindDouble("D", &value);
        // Narrowed to float before printing, so digits beyond a float's precision are lost:
        // 16777217 shows as 16777216.000000.
        snprintf(number, sizeof number, "%f ", double(float(value)));
        return number;
    }
    case kLogLongNumber: {
        int64 value = 0;
        message->FindInt64("N", &value);
        snprintf(number, sizeof number, "%lld ", static_cast<long long>(value));
        return number;
    }
    case kLogBool: {
        bool value = false;
        message->FindBool("B", &value);
        return value ? " T " : " F ";
    }
    default:
        return {};
    }
}

} // namespace

DebugWindow::DebugWindow(BRect frame)
    : ReturningWindow(frame, "Debug", B_TITLED_WINDOW, 0, B_CURRENT_WORKSPACE), view(nullptr)
{
    view = new BTextView(Bounds(), "DebugView", Bounds(), B_FOLLOW_ALL_SIDES,
                         B_WILL_DRAW | B_FRAME_EVENTS);
    // The window owns the view from here on and deletes it with itself; the member is only a way
    // to reach it.
    AddChild(view);
}

void DebugWindow::MessageReceived(BMessage* message)
{
    if (!IsLogMessage(message->what)) {
        ReturningWindow::MessageReceived(message);
        return;
    }
    std::string piece = LogPiece(message);
    // Inserting at TextLength appends at the end, wherever the user's selection is.
    if (!piece.empty())
        view->Insert(view->TextLength(), piece.c_str(), int32(piece.size()));
}
