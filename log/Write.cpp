#include "log/Write.h"

#include "kit/app/Application.h"
#include "kit/app/Message.h"

#include <limits>
#include <string>

namespace {

void Post(BMessage* message)
{
    BApplication* application = be_app;
    if (application != nullptr)
        application->PostMessage(message);
}

bool FitsInt32(long number)
{
    return number >= std::numeric_limits<int32>::min() &&
           number <= std::numeric_limits<int32>::max();
}

} // namespace

void Write(const char* text)
{
    BMessage message(kLogText);
    message.AddString("T", text);
    Post(&message);
}

void Write(long number)
{
    // A long is 64 bits wide here. A number beyond the 32-bit field goes whole as the 64-bit
    // message, which the log shows the same way, instead of being cut.
    if (!FitsInt32(number)) {
        Write(static_cast<long long>(number));
        return;
    }
    BMessage message(kLogNumber);
    message.AddInt32("N", static_cast<int32>(number));
    Post(&message);
}

void Write(long long number)
{
    BMessage message(kLogLongNumber);
    message.AddInt64("N", static_cast<int64>(number));
    Post(&message);
}

void Write(short number)
{
    Write(static_cast<long>(number));
}

void Write(int number)
{
    Write(static_cast<long>(number));
}

void Write(const char* text, long number)
{
    // As for Write(long): a number beyond the 32-bit field is not cut. It then travels as part
    // of the text, which reads in the log exactly as the pair would.
    if (!FitsInt32(number)) {
        std::string piece = text != nullptr ? text : "";
        piece += std::to_string(number);
        Write(piece.c_str());
        return;
    }
    BMessage message(kLogTextNumber);
    message.AddString("T", text);
    message.AddInt32("N", static_cast<int32>(number));
    Post(&message);
}

void Write(BPoint point)
{
    BMessage message(kLogPoint);
    message.AddPoint("P", point);
    Post(&message);
}

void Write(float number)
{
    BMessage message(kLogFloat);
    message.AddFloat("R", number);
    Post(&message);
}

void Write(double number)
{
    BMessage message(kLogDouble);
    message.AddDouble("D", number);
    Post(&message);
}

void Write(bool value)
{
    BMessage message(kLogBool);
    message.AddBool("B", value);
    Post(&message);
}
