/*
 * Stores typed values under names and gives them back by name, type and index. The public adding
 * calls turn an argument into a Value (raw bytes, a nested message or a shared object) and pass it
 * to AddValue, the one place where values enter a field. Finding goes through FindValue and
 * replacing through ReplaceValue, so the checks of name, type and index are written once for each
 * direction. All of them work on fFields, where a name occurs once and a field holds at least one
 * value between calls. Nothing here takes a lock.
 */
#include "kit/app/Message.h"

#include <cinttypes>
#include <cstdio>
#include <cstring>
#include <new>
#include <stdexcept>
#include <type_traits>
#include <utility>

namespace {

// The length is explicit, so zero bytes inside the data are kept as part of the value.
std::string BytesOf(const void* data, size_t size)
{
    return std::string(static_cast<const char*>(data), size);
}

// Takes the in-memory image of a value, in the machine's own byte order. FindPlain copies the same
// number of bytes back.
template <typename T> std::string BytesOf(const T& value)
{
    // Copying raw bytes in and out is defined only for such types; one that owned memory would
    // leave a dangling pointer in the stored bytes.
    static_assert(std::is_trivially_copyable_v<T>);
    return BytesOf(&value, sizeof(T));
}

// Includes the terminator in the count: "abc" gives 4 bytes and "" gives 1. The argument must not
// be null, which the callers check first.
std::string StringBytes(const char* string)
{
    // The terminating zero belongs to the value, so FindData reports the same size the toolkit
    // always has for strings.
    return std::string(string, std::strlen(string) + 1);
}

std::string TypeName(type_code type)
{
    std::string name;
    for (int shift = 24; shift >= 0; shift -= 8) {
        const char c = static_cast<char>((type >> shift) & 0xff);
        // Only printable ASCII passes; control bytes and those from 0x7f up become '?', so the
        // result is always four printable characters.
        name += (c >= 0x20 && c < 0x7f) ? c : '?';
    }
    return name;
}

} // namespace

BMessage::BMessage() : what(0) {}

BMessage::BMessage(uint32 command) : what(command) {}

// Copying duplicates names and bytes, but nested messages and shared objects are held by
// shared_ptr, so both copies refer to the same ones.
BMessage::BMessage(const BMessage& other) = default;

// Takes over the fields without copying them. The source keeps its command code and is left with
// no fields, ready to be filled again.
BMessage::BMessage(BMessage&& other) noexcept : what(other.what), fFields(std::move(other.fFields))
{
    other.fFields.clear();
}

BMessage& BMessage::operator=(const BMessage& other)
{
    if (this != &other) {
        what = other.what;
        fFields = other.fFields;
    }
    return *this;
}

BMessage& BMessage::operator=(BMessage&& other) noexcept
{
    // Without this test, moving a message onto itself would end in the clear below and lose its
    // fields.
    if (this != &other) {
        what = other.what;
        fFields = std::move(other.fFields);
        other.fFields.clear();
    }
    return *this;
}

BMessage::~BMessage() = default;

// Searches in order and compares whole names, so case matters. A null name is simply not found;
// callers that want B_BAD_VALUE for it test before calling. The pointer holds only until fFields
// next changes.
const BMessage::Field* BMessage::FindField(const char* name) const
{
    if (name == nullptr)
        return nullptr;
    for (const Field& field : fFields) {
        if (field.name == name)
            return &field;
    }
    return nullptr;
}

BMessage::Field* BMessage::FindField(const char* name)
{
    // as_const selects the const overload, which does the search; without it this function would
    // call itself. Casting the const away is allowed because this message is itself not const
    // here.
    return const_cast<Field*>(std::as_const(*this).FindField(name));
}

// Serves all the Find calls and HasData. The checks run from name to type to index, so the status
// names the first thing that did not match, and *value is written only on success. It points into
// the field's vector, so it must be used before the message changes.
status_t BMessage::FindValue(const char* name, type_code type, int32 index,
                             const Value** value) const
{
    if (name == nullptr)
        return B_BAD_VALUE;
    const Field* field = FindField(name);
    if (field == nullptr)
        return B_NAME_NOT_FOUND;
    // Comparison is by exact code, without conversion: an int32 field is not found as uint32 or
    // int64.
    if (type != B_ANY_TYPE && field->type != type)
        return B_BAD_TYPE;
    // With two values, 0 and 1 pass while -1 and 2 fail. The sign is tested before the cast to
    // size_t.
    if (index < 0 || static_cast<size_t>(index) >= field->values.size())
        return B_BAD_INDEX;
    *value = &field->values[index];
    return B_OK;
}

// Appends to the named field, creating it on first use. The first value settles the type and the
// fixedSize flag; the flag passed with later values is ignored.
status_t BMessage::AddValue(const char* name, type_code type, Value&& value, bool fixedSize)
{
    // B_ANY_TYPE is a wildcard for lookups, so no field may carry it as its own type.
    if (name == nullptr || type == B_ANY_TYPE)
        return B_BAD_VALUE;
    Field* field = FindField(name);
    if (field == nullptr) {
        fFields.push_back(Field{name, type, fixedSize, {}});
        // Taken after push_back, which may move the vector's contents and make earlier Field
        // pointers invalid.
        field = &fFields.back();
    } else {
        if (field->type != type)
            return B_BAD_TYPE;
        // front() needs at least one value, which holds because RemoveData drops a field along
        // with its last value. A field begun through AddData as fixed with the 6 bytes of "hello"
        // takes "world" later but refuses "hi", which has 3. Message values carry no bytes, so
        // size means nothing for them.
        if (field->fixedSize && type != B_MESSAGE_TYPE &&
            field->values.front().bytes.size() != value.bytes.size())
            return B_BAD_VALUE;
    }
    field->values.push_back(std::move(value));
    return B_OK;
}

// Overwrites an existing value and never creates a field or lengthens one. On any failure the old
// value stays.
status_t BMessage::ReplaceValue(const char* name, type_code type, int32 index, Value&& value)
{
    if (name == nullptr)
        return B_BAD_VALUE;
    Field* field = FindField(name);
    if (field == nullptr)
        return B_NAME_NOT_FOUND;
    // There is no wildcard here: since no field has the type B_ANY_TYPE, passing it ends in
    // B_BAD_TYPE.
    if (field->type != type)
        return B_BAD_TYPE;
    if (index < 0 || static_cast<size_t>(index) >= field->values.size())
        return B_BAD_INDEX;
    // Keeps every value of a fixed-size field at one size, the rule AddValue applies when
    // appending.
    if (field->fixedSize && type != B_MESSAGE_TYPE &&
        field->values[index].bytes.size() != value.bytes.size())
        return B_BAD_VALUE;
    field->values[index] = std::move(value);
    return B_OK;
}

// Shared path for numbers, points, rectangles, colors and pointers. They are added as fixed-size,
// so a field started here refuses values of another length given later through AddData.
template <typename T> status_t BMessage::AddPlain(const char* name, type_code type, const T& value)
{
    return AddValue(name, type, Value{BytesOf(value), nullptr, nullptr}, true);
}

// Reads a value back by copying its bytes into *value, which stays untouched unless the type,
// index and size all match.
template <typename T>
status_t BMessage::FindPlain(const char* name, type_code type, int32 index, T* value) const
{
    static_assert(std::is_trivially_copyable_v<T>);
    if (value == nullptr)
        return B_BAD_VALUE;
    const Value* found = nullptr;
    status_t status = FindValue(name, type, index, &found);
    if (status != B_OK)
        return status;
    // The type code alone does not prove the length, since AddData accepts any size under it. A
    // 2-byte value stored as B_INT32_TYPE is found, but gives B_BAD_DATA here instead of a read
    // past its end.
    if (found->bytes.size() != sizeof(T))
        return B_BAD_DATA;
    // memcpy, because the string's buffer promises no alignment for T.
    std::memcpy(value, found->bytes.data(), sizeof(T));
    return B_OK;
}

template <typename T>
status_t BMessage::ReplacePlain(const char* name, type_code type, int32 index, const T& value)
{
    return ReplaceValue(name, type, index, Value{BytesOf(value), nullptr, nullptr});
}

// Information and housekeeping.

status_t BMessage::GetInfo(type_code typeRequested, int32 index, const char** nameFound,
                           type_code* typeFound, int32* countFound) const
{
    if (index < 0)
        return B_BAD_INDEX;
    int32 seen = 0;
    for (const Field& field : fFields) {
        if (typeRequested != B_ANY_TYPE && field.type != typeRequested)
            continue;
        // Counts only fields that passed the type filter. With fields int32, string, int32 and a
        // request for int32 at index 1, the first raises seen to 1, the string is skipped, and the
        // third matches.
        if (seen++ != index)
            continue;
        // The name points into the field and lasts only until the message changes. Each
        // out-argument may be null when the caller does not need it.
        if (nameFound != nullptr)
            *nameFound = field.name.c_str();
        if (typeFound != nullptr)
            *typeFound = field.type;
        if (countFound != nullptr)
            *countFound = static_cast<int32>(field.values.size());
        return B_OK;
    }
    // Tells "no field of this type" from "fewer than index + 1 of them". An empty message
    // therefore answers B_BAD_TYPE, even for B_ANY_TYPE.
    return seen == 0 ? B_BAD_TYPE : B_BAD_INDEX;
}

status_t BMessage::GetInfo(type_code typeRequested, int32 index, char** nameFound,
                           type_code* typeFound, int32* countFound) const
{
    // The const type of this local picks the other overload, which does the work.
    const char* name = nullptr;
    status_t status = GetInfo(typeRequested, index, &name, typeFound, countFound);
    if (status == B_OK && nameFound != nullptr)
        *nameFound = const_cast<char*>(name);
    return status;
}

status_t BMessage::GetInfo(const char* name, type_code* typeFound, int32* countFound) const
{
    if (name == nullptr)
        return B_BAD_VALUE;
    const Field* field = FindField(name);
    if (field == nullptr)
        return B_NAME_NOT_FOUND;
    if (typeFound != nullptr)
        *typeFound = field->type;
    if (countFound != nullptr)
        *countFound = static_cast<int32>(field->values.size());
    return B_OK;
}

// Counts fields, not values: one int32 field with three values counts as 1.
int32 BMessage::CountNames(type_code type) const
{
    int32 count = 0;
    for (const Field& field : fFields) {
        if (type == B_ANY_TYPE || field.type == type)
            count++;
    }
    return count;
}

bool BMessage::IsEmpty() const
{
    return fFields.empty();
}

// Drops the fields but leaves `what` as it is.
status_t BMessage::MakeEmpty()
{
    fFields.clear();
    return B_OK;
}

status_t BMessage::RemoveName(const char* name)
{
    if (name == nullptr)
        return B_BAD_VALUE;
    for (auto it = fFields.begin(); it != fFields.end(); ++it) {
        if (it->name == name) {
            // erase makes the iterator invalid, so the loop must end here. A name occurs only
            // once, so there is nothing more to look for.
            fFields.erase(it);
            return B_OK;
        }
    }
    return B_NAME_NOT_FOUND;
}

// Removes one value, and those after it move down: taking index 1 from 10, 20, 30 leaves 30 at
// index 1. A caller that removes several should go from the highest index to the lowest.
status_t BMessage::RemoveData(const char* name, int32 index)
{
    if (name == nullptr)
        return B_BAD_VALUE;
    for (auto it = fFields.begin(); it != fFields.end(); ++it) {
        if (it->name != name)
            continue;
        if (index < 0 || static_cast<size_t>(index) >= it->values.size())
            return B_BAD_INDEX;
        it->values.erase(it->values.begin() + index);
        // A field never stays behind empty. AddValue relies on this when it reads the first value,
        // and it frees the name for a field of another type.
        if (it->values.empty())
            fFields.erase(it);
        return B_OK;
    }
    return B_NAME_NOT_FOUND;
}

void BMessage::PrintToStream() const
{
    std::printf("BMessage('%s') {\n", TypeName(what).c_str());
    for (const Field& field : fFields) {
        for (size_t i = 0; i < field.values.size(); i++) {
            const Value& value = field.values[i];
            std::printf("    %s[%zu], type '%s': ", field.name.c_str(), i,
                        TypeName(field.type).c_str());
            switch (field.type) {
            case B_STRING_TYPE:
            case B_REF_TYPE:
                // A ref is stored as its path, so both types print as text, up to the first zero
                // byte.
                std::printf("\"%s\"\n", value.bytes.c_str());
                break;
            case B_INT32_TYPE: {
                int32 number = 0;
                std::memcpy(&number, value.bytes.data(), sizeof(number));
                std::printf("%" PRId32 "\n", number);
                break;
            }
            case B_MESSAGE_TYPE:
                // Shows only the nested message's command code; its fields are not printed.
                std::printf("message '%s'\n", TypeName(value.message->what).c_str());
                break;
            default:
                std::printf("%zu bytes\n", value.bytes.size());
                break;
            }
        }
    }
    std::printf("}\n");
}

// Adding.

status_t BMessage::AddString(const char* name, const char* string)
{
    if (string == nullptr)
        return B_BAD_VALUE;
    // Not fixed-size, so strings of different lengths can share a field.
    return AddValue(name, B_STRING_TYPE, Value{StringBytes(string), nullptr, nullptr}, false);
}

status_t BMessage::AddString(const char* name, const std::string& string)
{
    // Going through c_str() ends the text at its first zero byte: a string holding "ab", a zero
    // and "cd" is stored as "ab".
    return AddString(name, string.c_str());
}

status_t BMessage::AddInt8(const char* name, int8 value)
{
    return AddPlain(name, B_INT8_TYPE, value);
}

status_t BMessage::AddUInt8(const char* name, uint8 value)
{
    return AddPlain(name, B_UINT8_TYPE, value);
}

status_t BMessage::AddInt16(const char* name, int16 value)
{
    return AddPlain(name, B_INT16_TYPE, value);
}

status_t BMessage::AddUInt16(const char* name, uint16 value)
{
    return AddPlain(name, B_UINT16_TYPE, value);
}

status_t BMessage::AddInt32(const char* name, int32 value)
{
    return AddPlain(name, B_INT32_TYPE, value);
}

status_t BMessage::AddUInt32(const char* name, uint32 value)
{
    return AddPlain(name, B_UINT32_TYPE, value);
}

status_t BMessage::AddInt64(const char* name, int64 value)
{
    return AddPlain(name, B_INT64_TYPE, value);
}

status_t BMessage::AddUInt64(const char* name, uint64 value)
{
    return AddPlain(name, B_UINT64_TYPE, value);
}

status_t BMessage::AddBool(const char* name, bool value)
{
    // Stored as one byte of 0 or 1, so the stored size does not depend on sizeof(bool). FindBool
    // reads it the same way.
    return AddPlain(name, B_BOOL_TYPE, static_cast<uint8>(value ? 1 : 0));
}

status_t BMessage::AddFloat(const char* name, float value)
{
    return AddPlain(name, B_FLOAT_TYPE, value);
}

status_t BMessage::AddDouble(const char* name, double value)
{
    return AddPlain(name, B_DOUBLE_TYPE, value);
}

status_t BMessage::AddPoint(const char* name, BPoint point)
{
    return AddPlain(name, B_POINT_TYPE, point);
}

status_t BMessage::AddRect(const char* name, BRect rect)
{
    return AddPlain(name, B_RECT_TYPE, rect);
}

status_t BMessage::AddColor(const char* name, rgb_color color)
{
    return AddPlain(name, B_RGB_COLOR_TYPE, color);
}

// Keeps only the path as text. FindRef builds the entry_ref again from it.
status_t BMessage::AddRef(const char* name, const entry_ref* ref)
{
    if (ref == nullptr)
        return B_BAD_VALUE;
    return AddValue(name, B_REF_TYPE, Value{StringBytes(ref->Path().c_str()), nullptr, nullptr},
                    false);
}

// Stores the address alone. The message neither owns nor keeps alive what it points to, so the
// receiver must know that the object still exists.
status_t BMessage::AddPointer(const char* name, const void* pointer)
{
    return AddPlain(name, B_POINTER_TYPE, pointer);
}

status_t BMessage::AddMessage(const char* name, const BMessage* message)
{
    if (message == nullptr)
        return B_BAD_VALUE;
    // The copy is complete before the field is touched, so a message may even be added to itself:
    // the nested one shows its state from before the call and no cycle arises.
    return AddValue(name, B_MESSAGE_TYPE,
                    Value{{}, std::make_shared<const BMessage>(*message), nullptr}, false);
}

// Stores a reference to the object and no bytes. B_MESSAGE_TYPE is refused because code that reads
// such a field follows Value::message, which would be null here.
status_t BMessage::AddShared(const char* name, type_code type, std::shared_ptr<const void> object)
{
    if (object == nullptr || type == B_MESSAGE_TYPE)
        return B_BAD_VALUE;
    return AddValue(name, type, Value{{}, nullptr, std::move(object)}, false);
}

status_t BMessage::AddData(const char* name, type_code type, const void* data, ssize_t numBytes,
                           bool isFixedSize, int32 /*numItems*/)
{
    // A null pointer is accepted only with a length of 0, which stores an empty value.
    if (numBytes < 0 || (data == nullptr && numBytes > 0))
        return B_BAD_VALUE;
    if (type == B_MESSAGE_TYPE)
        return B_BAD_TYPE;
    // The size comes from the caller, so a copy too large to make is an error, not a throw.
    try {
        return AddValue(name, type,
                        Value{BytesOf(data, static_cast<size_t>(numBytes)), nullptr, nullptr},
                        isFixedSize);
    } catch (const std::bad_alloc&) {
        return B_NO_MEMORY;
    } catch (const std::length_error&) {
        return B_NO_MEMORY;
    }
}

// Finding.

status_t BMessage::FindString(const char* name, int32 index, const char** string) const
{
    if (string == nullptr)
        return B_BAD_VALUE;
    const Value* value = nullptr;
    status_t status = FindValue(name, B_STRING_TYPE, index, &value);
    // Hands out the stored bytes without copying. c_str() also guarantees a terminator for data
    // added through AddData without one.
    if (status == B_OK)
        *string = value->bytes.c_str();
    return status;
}

// Gives the caller a copy of its own, which outlives later changes to the message.
status_t BMessage::FindString(const char* name, int32 index, std::string* string) const
{
    if (string == nullptr)
        return B_BAD_VALUE;
    const char* text = nullptr;
    status_t status = FindString(name, index, &text);
    if (status == B_OK)
        *string = text;
    return status;
}

status_t BMessage::FindInt8(const char* name, int32 index, int8* value) const
{
    return FindPlain(name, B_INT8_TYPE, index, value);
}

status_t BMessage::FindUInt8(const char* name, int32 index, uint8* value) const
{
    return FindPlain(name, B_UINT8_TYPE, index, value);
}

status_t BMessage::FindInt16(const char* name, int32 index, int16* value) const
{
    return FindPlain(name, B_INT16_TYPE, index, value);
}

status_t BMessage::FindUInt16(const char* name, int32 index, uint16* value) const
{
    return FindPlain(name, B_UINT16_TYPE, index, value);
}

status_t BMessage::FindInt32(const char* name, int32 index, int32* value) const
{
    return FindPlain(name, B_INT32_TYPE, index, value);
}

status_t BMessage::FindUInt32(const char* name, int32 index, uint32* value) const
{
    return FindPlain(name, B_UINT32_TYPE, index, value);
}

status_t BMessage::FindInt64(const char* name, int32 index, int64* value) const
{
    return FindPlain(name, B_INT64_TYPE, index, value);
}

status_t BMessage::FindUInt64(const char* name, int32 index, uint64* value) const
{
    return FindPlain(name, B_UINT64_TYPE, index, value);
}

status_t BMessage::FindBool(const char* name, int32 index, bool* value) const
{
    if (value == nullptr)
        return B_BAD_VALUE;
    // Read as a byte first, because copying a value other than 0 or 1 straight into a bool would
    // be undefined. Any nonzero byte, such as a 2 added through AddData, counts as true.
    uint8 byte = 0;
    status_t status = FindPlain(name, B_BOOL_TYPE, index, &byte);
    if (status == B_OK)
        *value = byte != 0;
    return status;
}

status_t BMessage::FindFloat(const char* name, int32 index, float* value) const
{
    return FindPlain(name, B_FLOAT_TYPE, index, value);
}

status_t BMessage::FindDouble(const char* name, int32 index, double* value) const
{
    return FindPlain(name, B_DOUBLE_TYPE, index, value);
}

status_t BMessage::FindPoint(const char* name, int32 index, BPoint* point) const
{
    return FindPlain(name, B_POINT_TYPE, index, point);
}

status_t BMessage::FindRect(const char* name, int32 index, BRect* rect) const
{
    return FindPlain(name, B_RECT_TYPE, index, rect);
}

status_t BMessage::FindColor(const char* name, int32 index, rgb_color* color) const
{
    return FindPlain(name, B_RGB_COLOR_TYPE, index, color);
}

status_t BMessage::FindRef(const char* name, int32 index, entry_ref* ref) const
{
    if (ref == nullptr)
        return B_BAD_VALUE;
    const Value* value = nullptr;
    status_t status = FindValue(name, B_REF_TYPE, index, &value);
    if (status == B_OK)
        ref->SetTo(value->bytes.c_str());
    return status;
}

status_t BMessage::FindPointer(const char* name, int32 index, void** pointer) const
{
    return FindPlain(name, B_POINTER_TYPE, index, pointer);
}

status_t BMessage::FindMessage(const char* name, int32 index, BMessage* message) const
{
    if (message == nullptr)
        return B_BAD_VALUE;
    const Value* value = nullptr;
    status_t status = FindValue(name, B_MESSAGE_TYPE, index, &value);
    if (status == B_OK)
        *message = *value->message;
    return status;
}

// Looks only at the first value of the field. On success the caller becomes one more owner, so the
// object lives on even if the message is deleted.
status_t BMessage::FindShared(const char* name, type_code type,
                              std::shared_ptr<const void>* object) const
{
    if (object == nullptr)
        return B_BAD_VALUE;
    const Value* value = nullptr;
    status_t status = FindValue(name, type, 0, &value);
    // A field of the right type may hold plain bytes or a nested message instead of an object;
    // that is reported as a wrong type, not as a null object.
    if (status == B_OK && value->shared == nullptr)
        status = B_BAD_TYPE;
    if (status == B_OK)
        *object = value->shared;
    return status;
}

status_t BMessage::FindData(const char* name, type_code type, const void** data,
                            ssize_t* numBytes) const
{
    return FindData(name, type, 0, data, numBytes);
}

status_t BMessage::FindData(const char* name, type_code type, int32 index, const void** data,
                            ssize_t* numBytes) const
{
    if (data == nullptr || numBytes == nullptr)
        return B_BAD_VALUE;
    const Value* value = nullptr;
    status_t status = FindValue(name, type, index, &value);
    if (status != B_OK)
        return status;
    // A nested message has an empty byte string, so without this test the caller would get success
    // and a size of 0.
    if (value->message != nullptr)
        return B_BAD_TYPE;
    *data = value->bytes.data();
    *numBytes = static_cast<ssize_t>(value->bytes.size());
    return B_OK;
}

// Replacing.

status_t BMessage::ReplaceString(const char* name, int32 index, const char* string)
{
    if (string == nullptr)
        return B_BAD_VALUE;
    // The length may differ from the old one unless the field was begun as fixed-size through
    // AddData.
    return ReplaceValue(name, B_STRING_TYPE, index, Value{StringBytes(string), nullptr, nullptr});
}

status_t BMessage::ReplaceString(const char* name, int32 index, const std::string& string)
{
    return ReplaceString(name, index, string.c_str());
}

status_t BMessage::ReplaceInt8(const char* name, int32 index, int8 value)
{
    return ReplacePlain(name, B_INT8_TYPE, index, value);
}

status_t BMessage::ReplaceUInt8(const char* name, int32 index, uint8 value)
{
    return ReplacePlain(name, B_UINT8_TYPE, index, value);
}

status_t BMessage::ReplaceInt16(const char* name, int32 index, int16 value)
{
    return ReplacePlain(name, B_INT16_TYPE, index, value);
}

status_t BMessage::ReplaceUInt16(const char* name, int32 index, uint16 value)
{
    return ReplacePlain(name, B_UINT16_TYPE, index, value);
}

status_t BMessage::ReplaceInt32(const char* name, int32 index, int32 value)
{
    return ReplacePlain(name, B_INT32_TYPE, index, value);
}

status_t BMessage::ReplaceUInt32(const char* name, int32 index, uint32 value)
{
    return ReplacePlain(name, B_UINT32_TYPE, index, value);
}

status_t BMessage::ReplaceInt64(const char* name, int32 index, int64 value)
{
    return ReplacePlain(name, B_INT64_TYPE, index, value);
}

status_t BMessage::ReplaceUInt64(const char* name, int32 index, uint64 value)
{
    return ReplacePlain(name, B_UINT64_TYPE, index, value);
}

status_t BMessage::ReplaceBool(const char* name, int32 index, bool value)
{
    return ReplacePlain(name, B_BOOL_TYPE, index, static_cast<uint8>(value ? 1 : 0));
}

status_t BMessage::ReplaceFloat(const char* name, int32 index, float value)
{
    return ReplacePlain(name, B_FLOAT_TYPE, index, value);
}

status_t BMessage::ReplaceDouble(const char* name, int32 index, double value)
{
    return ReplacePlain(name, B_DOUBLE_TYPE, index, value);
}

status_t BMessage::ReplacePoint(const char* name, int32 index, BPoint point)
{
    return ReplacePlain(name, B_POINT_TYPE, index, point);
}

status_t BMessage::ReplaceRect(const char* name, int32 index, BRect rect)
{
    return ReplacePlain(name, B_RECT_TYPE, index, rect);
}

status_t BMessage::ReplaceColor(const char* name, int32 index, rgb_color color)
{
    return ReplacePlain(name, B_RGB_COLOR_TYPE, index, color);
}

status_t BMessage::ReplaceRef(const char* name, int32 index, const entry_ref* ref)
{
    if (ref == nullptr)
        return B_BAD_VALUE;
    return ReplaceValue(name, B_REF_TYPE, index,
                        Value{StringBytes(ref->Path().c_str()), nullptr, nullptr});
}

status_t BMessage::ReplacePointer(const char* name, int32 index, const void* pointer)
{
    return ReplacePlain(name, B_POINTER_TYPE, index, pointer);
}

status_t BMessage::ReplaceMessage(const char* name, int32 index, const BMessage* message)
{
    if (message == nullptr)
        return B_BAD_VALUE;
    // The new copy is made before the old value is let go, and other messages sharing the old
    // nested message keep it unchanged.
    return ReplaceValue(name, B_MESSAGE_TYPE, index,
                        Value{{}, std::make_shared<const BMessage>(*message), nullptr});
}

status_t BMessage::ReplaceData(const char* name, type_code type, const void* data, ssize_t numBytes)
{
    return ReplaceData(name, type, 0, data, numBytes);
}

status_t BMessage::ReplaceData(const char* name, type_code type, int32 index, const void* data,
                               ssize_t numBytes)
{
    if (numBytes < 0 || (data == nullptr && numBytes > 0))
        return B_BAD_VALUE;
    if (type == B_MESSAGE_TYPE)
        return B_BAD_TYPE;
    // The bytes are copied before ReplaceValue runs, so if memory runs out the old value is still
    // in place.
    try {
        return ReplaceValue(name, type, index,
                            Value{BytesOf(data, static_cast<size_t>(numBytes)), nullptr, nullptr});
    } catch (const std::bad_alloc&) {
        return B_NO_MEMORY;
    } catch (const std::length_error&) {
        return B_NO_MEMORY;
    }
}

// Presence.

bool BMessage::HasData(const char* name, type_code type, int32 index) const
{
    const Value* value = nullptr;
    return FindValue(name, type, index, &value) == B_OK;
}

bool BMessage::HasString(const char* name, int32 index) const
{
    return HasData(name, B_STRING_TYPE, index);
}

bool BMessage::HasInt8(const char* name, int32 index) const
{
    return HasData(name, B_INT8_TYPE, index);
}

bool BMessage::HasInt16(const char* name, int32 index) const
{
    return HasData(name, B_INT16_TYPE, index);
}

bool BMessage::HasInt32(const char* name, int32 index) const
{
    return HasData(name, B_INT32_TYPE, index);
}

bool BMessage::HasInt64(const char* name, int32 index) const
{
    return HasData(name, B_INT64_TYPE, index);
}

bool BMessage::HasBool(const char* name, int32 index) const
{
    return HasData(name, B_BOOL_TYPE, index);
}

bool BMessage::HasFloat(const char* name, int32 index) const
{
    return HasData(name, B_FLOAT_TYPE, index);
}

bool BMessage::HasDouble(const char* name, int32 index) const
{
    return HasData(name, B_DOUBLE_TYPE, index);
}

bool BMessage::HasPoint(const char* name, int32 index) const
{
    return HasData(name, B_POINT_TYPE, index);
}

bool BMessage::HasRect(const char* name, int32 index) const
{
    return HasData(name, B_RECT_TYPE, index);
}

bool BMessage::HasRef(const char* name, int32 index) const
{
    return HasData(name, B_REF_TYPE, index);
}

bool BMessage::HasPointer(const char* name, int32 index) const
{
    return HasData(name, B_POINTER_TYPE, index);
}

bool BMessage::HasMessage(const char* name, int32 index) const
{
    return HasData(name, B_MESSAGE_TYPE, index);
}
