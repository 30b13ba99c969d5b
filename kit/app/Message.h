#pragma once

#include "kit/app/AppDefs.h"
#include "kit/app/TypeConstants.h"
#include "kit/interface/GraphicsDefs.h"
#include "kit/interface/Point.h"
#include "kit/interface/Rect.h"
#include "kit/storage/Entry.h"
#include "kit/support/SupportDefs.h"

#include <memory>
#include <string>
#include <vector>

// A message: a command code (`what`) and any number of named fields. Each field has one type
// and holds one or more values, kept in the order they were added; fields keep the order in
// which their names first appeared.
//
// Nothing here throws. Every lookup reports a missing name (B_NAME_NOT_FOUND), a type that does
// not match (B_BAD_TYPE), an index beyond the field's values (B_BAD_INDEX) or a null argument
// (B_BAD_VALUE) by its status code, and then leaves the out-value as it was. Adding a value
// under a name that already holds another type fails with B_BAD_TYPE.
//
// Pointers handed out by FindString and FindData point into the message and stay valid until
// the message is changed or deleted.
class BMessage {
public:
    uint32 what;

    BMessage();
    explicit BMessage(uint32 what);
    BMessage(const BMessage& other);
    BMessage(BMessage&& other) noexcept;
    BMessage& operator=(const BMessage& other);
    BMessage& operator=(BMessage&& other) noexcept;
    virtual ~BMessage();

    // The index-th field (counting only fields of typeRequested, or all with B_ANY_TYPE).
    status_t GetInfo(type_code typeRequested, int32 index, char** nameFound, type_code* typeFound,
                     int32* countFound = nullptr) const;
    status_t GetInfo(type_code typeRequested, int32 index, const char** nameFound,
                     type_code* typeFound, int32* countFound = nullptr) const;
    // The type and number of values of the named field.
    status_t GetInfo(const char* name, type_code* typeFound, int32* countFound = nullptr) const;
    // The number of fields of the type, or of all fields with B_ANY_TYPE.
    int32 CountNames(type_code type) const;
    bool IsEmpty() const;
    status_t MakeEmpty();
    status_t RemoveName(const char* name);
    status_t RemoveData(const char* name, int32 index = 0);
    // Writes a readable dump of the message to standard output, for debugging.
    void PrintToStream() const;

    status_t AddString(const char* name, const char* string);
    status_t AddString(const char* name, const std::string& string);
    status_t AddInt8(const char* name, int8 value);
    status_t AddUInt8(const char* name, uint8 value);
    status_t AddInt16(const char* name, int16 value);
    status_t AddUInt16(const char* name, uint16 value);
    status_t AddInt32(const char* name, int32 value);
    status_t AddUInt32(const char* name, uint32 value);
    status_t AddInt64(const char* name, int64 value);
    status_t AddUInt64(const char* name, uint64 value);
    status_t AddBool(const char* name, bool value);
    status_t AddFloat(const char* name, float value);
    status_t AddDouble(const char* name, double value);
    status_t AddPoint(const char* name, BPoint point);
    status_t AddRect(const char* name, BRect rect);
    status_t AddColor(const char* name, rgb_color color);
    status_t AddRef(const char* name, const entry_ref* ref);
    status_t AddPointer(const char* name, const void* pointer);
    // Stores a copy of the message.
    status_t AddMessage(const char* name, const BMessage* message);
    // Our own addition: an object of the program's, shared with the message and every copy of
    // it, and let go with the last of them. `type` says what it is; FindShared finds it only
    // by the same type. It carries a value within the process, never across one.
    status_t AddShared(const char* name, type_code type, std::shared_ptr<const void> object);
    // Stores numBytes bytes as a value of the given type. A fixed-size field accepts only
    // values of the size of its first one. B_MESSAGE_TYPE cannot be added as raw data.
    status_t AddData(const char* name, type_code type, const void* data, ssize_t numBytes,
                     bool isFixedSize = true, int32 numItems = 1);

    status_t FindString(const char* name, const char** string) const
    {
        return FindString(name, 0, string);
    }
    status_t FindString(const char* name, int32 index, const char** string) const;
    status_t FindString(const char* name, std::string* string) const
    {
        return FindString(name, 0, string);
    }
    status_t FindString(const char* name, int32 index, std::string* string) const;
    status_t FindInt8(const char* name, int8* value) const { return FindInt8(name, 0, value); }
    status_t FindInt8(const char* name, int32 index, int8* value) const;
    status_t FindUInt8(const char* name, uint8* value) const { return FindUInt8(name, 0, value); }
    status_t FindUInt8(const char* name, int32 index, uint8* value) const;
    status_t FindInt16(const char* name, int16* value) const { return FindInt16(name, 0, value); }
    status_t FindInt16(const char* name, int32 index, int16* value) const;
    status_t FindUInt16(const char* name, uint16* value) const
    {
        return FindUInt16(name, 0, value);
    }
    status_t FindUInt16(const char* name, int32 index, uint16* value) const;
    status_t FindInt32(const char* name, int32* value) const { return FindInt32(name, 0, value); }
    status_t FindInt32(const char* name, int32 index, int32* value) const;
    status_t FindUInt32(const char* name, uint32* value) const
    {
        return FindUInt32(name, 0, value);
    }
    status_t FindUInt32(const char* name, int32 index, uint32* value) const;
    status_t FindInt64(const char* name, int64* value) const { return FindInt64(name, 0, value); }
    status_t FindInt64(const char* name, int32 index, int64* value) const;
    status_t FindUInt64(const char* name, uint64* value) const
    {
        return FindUInt64(name, 0, value);
    }
    status_t FindUInt64(const char* name, int32 index, uint64* value) const;
    status_t FindBool(const char* name, bool* value) const { return FindBool(name, 0, value); }
    status_t FindBool(const char* name, int32 index, bool* value) const;
    status_t FindFloat(const char* name, float* value) const { return FindFloat(name, 0, value); }
    status_t FindFloat(const char* name, int32 index, float* value) const;
    status_t FindDouble(const char* name, double* value) const
    {
        return FindDouble(name, 0, value);
    }
    status_t FindDouble(const char* name, int32 index, double* value) const;
    status_t FindPoint(const char* name, BPoint* point) const { return FindPoint(name, 0, point); }
    status_t FindPoint(const char* name, int32 index, BPoint* point) const;
    status_t FindRect(const char* name, BRect* rect) const { return FindRect(name, 0, rect); }
    status_t FindRect(const char* name, int32 index, BRect* rect) const;
    status_t FindColor(const char* name, rgb_color* color) const
    {
        return FindColor(name, 0, color);
    }
    status_t FindColor(const char* name, int32 index, rgb_color* color) const;
    status_t FindRef(const char* name, entry_ref* ref) const { return FindRef(name, 0, ref); }
    status_t FindRef(const char* name, int32 index, entry_ref* ref) const;
    status_t FindPointer(const char* name, void** pointer) const
    {
        return FindPointer(name, 0, pointer);
    }
    status_t FindPointer(const char* name, int32 index, void** pointer) const;
    // Copies the stored message into *message.
    status_t FindMessage(const char* name, BMessage* message) const
    {
        return FindMessage(name, 0, message);
    }
    status_t FindMessage(const char* name, int32 index, BMessage* message) const;
    status_t FindShared(const char* name, type_code type,
                        std::shared_ptr<const void>* object) const;
    // B_ANY_TYPE matches a field of any type. A ref is handed out as its path with a
    // terminating zero; a message field has no raw form and yields B_BAD_TYPE.
    status_t FindData(const char* name, type_code type, const void** data, ssize_t* numBytes) const;
    status_t FindData(const char* name, type_code type, int32 index, const void** data,
                      ssize_t* numBytes) const;

    status_t ReplaceString(const char* name, const char* string)
    {
        return ReplaceString(name, 0, string);
    }
    status_t ReplaceString(const char* name, int32 index, const char* string);
    status_t ReplaceString(const char* name, const std::string& string)
    {
        return ReplaceString(name, 0, string.c_str());
    }
    status_t ReplaceString(const char* name, int32 index, const std::string& string);
    status_t ReplaceInt8(const char* name, int8 value) { return ReplaceInt8(name, 0, value); }
    status_t ReplaceInt8(const char* name, int32 index, int8 value);
    status_t ReplaceUInt8(const char* name, uint8 value) { return ReplaceUInt8(name, 0, value); }
    status_t ReplaceUInt8(const char* name, int32 index, uint8 value);
    status_t ReplaceInt16(const char* name, int16 value) { return ReplaceInt16(name, 0, value); }
    status_t ReplaceInt16(const char* name, int32 index, int16 value);
    status_t ReplaceUInt16(const char* name, uint16 value) { return ReplaceUInt16(name, 0, value); }
    status_t ReplaceUInt16(const char* name, int32 index, uint16 value);
    status_t ReplaceInt32(const char* name, int32 value) { return ReplaceInt32(name, 0, value); }
    status_t ReplaceInt32(const char* name, int32 index, int32 value);
    status_t ReplaceUInt32(const char* name, uint32 value) { return ReplaceUInt32(name, 0, value); }
    status_t ReplaceUInt32(const char* name, int32 index, uint32 value);
    status_t ReplaceInt64(const char* name, int64 value) { return ReplaceInt64(name, 0, value); }
    status_t ReplaceInt64(const char* name, int32 index, int64 value);
    status_t ReplaceUInt64(const char* name, uint64 value) { return ReplaceUInt64(name, 0, value); }
    status_t ReplaceUInt64(const char* name, int32 index, uint64 value);
    status_t ReplaceBool(const char* name, bool value) { return ReplaceBool(name, 0, value); }
    status_t ReplaceBool(const char* name, int32 index, bool value);
    status_t ReplaceFloat(const char* name, float value) { return ReplaceFloat(name, 0, value); }
    status_t ReplaceFloat(const char* name, int32 index, float value);
    status_t ReplaceDouble(const char* name, double value) { return ReplaceDouble(name, 0, value); }
    status_t ReplaceDouble(const char* name, int32 index, double value);
    status_t ReplacePoint(const char* name, BPoint point) { return ReplacePoint(name, 0, point); }
    status_t ReplacePoint(const char* name, int32 index, BPoint point);
    status_t ReplaceRect(const char* name, BRect rect) { return ReplaceRect(name, 0, rect); }
    status_t ReplaceRect(const char* name, int32 index, BRect rect);
    status_t ReplaceColor(const char* name, rgb_color color)
    {
        return ReplaceColor(name, 0, color);
    }
    status_t ReplaceColor(const char* name, int32 index, rgb_color color);
    status_t ReplaceRef(const char* name, const entry_ref* ref) { return ReplaceRef(name, 0, ref); }
    status_t ReplaceRef(const char* name, int32 index, const entry_ref* ref);
    status_t ReplacePointer(const char* name, const void* pointer)
    {
        return ReplacePointer(name, 0, pointer);
    }
    status_t ReplacePointer(const char* name, int32 index, const void* pointer);
    status_t ReplaceMessage(const char* name, const BMessage* message)
    {
        return ReplaceMessage(name, 0, message);
    }
    status_t ReplaceMessage(const char* name, int32 index, const BMessage* message);
    status_t ReplaceData(const char* name, type_code type, const void* data, ssize_t numBytes);
    status_t ReplaceData(const char* name, type_code type, int32 index, const void* data,
                         ssize_t numBytes);

    bool HasString(const char* name, int32 index = 0) const;
    bool HasInt8(const char* name, int32 index = 0) const;
    bool HasInt16(const char* name, int32 index = 0) const;
    bool HasInt32(const char* name, int32 index = 0) const;
    bool HasInt64(const char* name, int32 index = 0) const;
    bool HasBool(const char* name, int32 index = 0) const;
    bool HasFloat(const char* name, int32 index = 0) const;
    bool HasDouble(const char* name, int32 index = 0) const;
    bool HasPoint(const char* name, int32 index = 0) const;
    bool HasRect(const char* name, int32 index = 0) const;
    bool HasRef(const char* name, int32 index = 0) const;
    bool HasPointer(const char* name, int32 index = 0) const;
    bool HasMessage(const char* name, int32 index = 0) const;
    bool HasData(const char* name, type_code type, int32 index = 0) const;

private:
    // One value: its bytes, or for B_MESSAGE_TYPE a shared copy that is never changed in place,
    // so copying a message copies nested messages cheaply and still by value.
    struct Value {
        std::string bytes;
        std::shared_ptr<const BMessage> message;
        std::shared_ptr<const void> shared;
    };
    struct Field {
        std::string name;
        type_code type;
        bool fixedSize;
        std::vector<Value> values;
    };

    const Field* FindField(const char* name) const;
    Field* FindField(const char* name);
    // Finds the value at index of a field of the given type (B_ANY_TYPE matches any).
    status_t FindValue(const char* name, type_code type, int32 index, const Value** value) const;
    status_t AddValue(const char* name, type_code type, Value&& value, bool fixedSize);
    status_t ReplaceValue(const char* name, type_code type, int32 index, Value&& value);

    template <typename T> status_t AddPlain(const char* name, type_code type, const T& value);
    template <typename T>
    status_t FindPlain(const char* name, type_code type, int32 index, T* value) const;
    template <typename T>
    status_t ReplacePlain(const char* name, type_code type, int32 index, const T& value);

    std::vector<Field> fFields;
};
