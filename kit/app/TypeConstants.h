#pragma once

#include "kit/support/SupportDefs.h"

// Builds a four-character code such as FourCharCode("CSTR") the way the toolkit's multi-character
// literals do, first character in the highest byte. A function keeps the build free of the
// compiler's multi-character constant warning.
constexpr uint32 FourCharCode(const char (&code)[5])
{
    return (static_cast<uint32>(static_cast<uint8>(code[0])) << 24) |
           (static_cast<uint32>(static_cast<uint8>(code[1])) << 16) |
           (static_cast<uint32>(static_cast<uint8>(code[2])) << 8) |
           static_cast<uint32>(static_cast<uint8>(code[3]));
}

// The type codes of message fields.
enum : type_code {
    B_ANY_TYPE = FourCharCode("ANYT"),
    B_BOOL_TYPE = FourCharCode("BOOL"),
    B_CHAR_TYPE = FourCharCode("CHAR"),
    B_DOUBLE_TYPE = FourCharCode("DBLE"),
    B_FLOAT_TYPE = FourCharCode("FLOT"),
    B_INT8_TYPE = FourCharCode("BYTE"),
    B_INT16_TYPE = FourCharCode("SHRT"),
    B_INT32_TYPE = FourCharCode("LONG"),
    B_INT64_TYPE = FourCharCode("LLNG"),
    B_UINT8_TYPE = FourCharCode("UBYT"),
    B_UINT16_TYPE = FourCharCode("USHT"),
    B_UINT32_TYPE = FourCharCode("ULNG"),
    B_UINT64_TYPE = FourCharCode("ULLG"),
    B_MESSAGE_TYPE = FourCharCode("MSGG"),
    B_MIME_TYPE = FourCharCode("MIME"),
    B_POINT_TYPE = FourCharCode("BPNT"),
    B_POINTER_TYPE = FourCharCode("PNTR"),
    B_RAW_TYPE = FourCharCode("RAWT"),
    B_RECT_TYPE = FourCharCode("RECT"),
    B_REF_TYPE = FourCharCode("RREF"),
    B_RGB_COLOR_TYPE = FourCharCode("RGBC"),
    B_STRING_TYPE = FourCharCode("CSTR"),
};
