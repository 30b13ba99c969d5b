#pragma once

#include "kit/interface/Point.h"
#include "kit/support/SupportDefs.h"

// Diagnostics from any thread. Each Write builds one log message and posts it to the
// application object, which forwards it to the log window; nothing here touches a window, so
// the calls return at once and never block on another window's lock. Pieces written by one
// thread reach the log in that thread's order. Without an application object the piece is
// dropped.

// The log messages: their codes and the fields that carry the value.
enum : uint32 {
    kLogText = 100001,       // "T": string
    kLogNumber = 100002,     // "N": int32
    kLogTextNumber = 100003, // "T": string, then "N": int32
    kLogPoint = 100004,      // "P": point
    kLogFloat = 100005,      // "R": float
    kLogDouble = 100006,     // "D": double
    kLogLongNumber = 100007, // "N": int64
    kLogBool = 100008,       // "B": bool
};

// Whether a message code is one of the log messages above.
constexpr bool IsLogMessage(uint32 code)
{
    return code >= kLogText && code <= kLogBool;
}

void Write(const char* text);
void Write(long number);
void Write(long long number);
void Write(short number);
// int32 is an int here, which would otherwise match every numeric overload equally well.
void Write(int number);
// The text and the number in one message, so they reach the log together.
void Write(const char* text, long number);
void Write(BPoint point);
void Write(float number);
void Write(double number);
void Write(bool value);
