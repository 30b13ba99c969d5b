/*
 * Checks BMessage as a typed container: values are added under a name, then found, counted,
 * replaced and removed by name and index. Each test builds its own messages and needs no window or
 * application object. A shared builder makes one message with a wide range of field types, which
 * the round-trip and copy tests read back. The tests pin down status codes as well as values, and
 * expect a failed call to leave both the message and the caller's out variables as they were.
 */
#include "kit/app/Message.h"

#include <gtest/gtest.h>

#include <cstring>
#include <functional>
#include <string>
#include <vector>

namespace {

// A message with one field of every type, as the system and the kit fill them.
BMessage EveryType()
{
    BMessage message(42);
    message.AddString("string", "text");
    message.AddInt8("int8", -8);
    message.AddInt16("int16", -16000);
    message.AddInt32("int32", -3);
    // Bit 40 lies outside 32 bits, so a value cut down to int32 on its way through would come back
    // as 0.
    message.AddInt64("int64", 1LL << 40);
    message.AddBool("bool", true);
    message.AddFloat("float", 1.5f);
    message.AddDouble("double", -2.25);
    message.AddPoint("point", BPoint(3, -4));
    message.AddRect("rect", BRect(1, 2, 3, 4));
    message.AddColor("color", make_color(10, 20, 30, 40));
    // This ref, the text array and the inner message below are locals that end with this function,
    // while callers read the returned message later. The round trip therefore holds only if the
    // message keeps its own copies.
    const entry_ref ref("/tmp/some file.txt");
    message.AddRef("ref", &ref);
    // Static, so the stored address still points at a live int after the function returns.
    static int target;
    message.AddPointer("pointer", &target);
    // Three bytes with no terminating zero: the length passed to AddData is the one record of
    // where the text ends.
    const char text[] = {'a', 'b', 'c'};
    message.AddData("text/plain", B_MIME_TYPE, text, sizeof(text));
    BMessage inner(7);
    inner.AddInt32("depth", 1);
    message.AddMessage("message", &inner);
    return message;
}

} // namespace

TEST(Message, EveryTypeRoundTrips)
{
    // Const, so the lookups below must work without changing the message.
    const BMessage message = EveryType();
    EXPECT_EQ(message.what, 42u);

    const char* string = nullptr;
    std::string stdString;
    int8 int8Value = 0;
    int16 int16Value = 0;
    int32 int32Value = 0;
    int64 int64Value = 0;
    bool boolValue = false;
    float floatValue = 0;
    double doubleValue = 0;
    BPoint point;
    BRect rect;
    rgb_color color{};
    entry_ref ref;
    void* pointer = nullptr;
    const void* data = nullptr;
    ssize_t size = 0;
    BMessage inner;

    ASSERT_EQ(message.FindString("string", &string), B_OK);
    EXPECT_STREQ(string, "text");
    ASSERT_EQ(message.FindString("string", &stdString), B_OK);
    EXPECT_EQ(stdString, "text");
    ASSERT_EQ(message.FindInt8("int8", &int8Value), B_OK);
    EXPECT_EQ(int8Value, -8);
    ASSERT_EQ(message.FindInt16("int16", &int16Value), B_OK);
    EXPECT_EQ(int16Value, -16000);
    ASSERT_EQ(message.FindInt32("int32", &int32Value), B_OK);
    EXPECT_EQ(int32Value, -3);
    ASSERT_EQ(message.FindInt64("int64", &int64Value), B_OK);
    EXPECT_EQ(int64Value, 1LL << 40);
    ASSERT_EQ(message.FindBool("bool", &boolValue), B_OK);
    EXPECT_TRUE(boolValue);
    ASSERT_EQ(message.FindFloat("float", &floatValue), B_OK);
    EXPECT_EQ(floatValue, 1.5f);
    ASSERT_EQ(message.FindDouble("double", &doubleValue), B_OK);
    EXPECT_EQ(doubleValue, -2.25);
    ASSERT_EQ(message.FindPoint("point", &point), B_OK);
    EXPECT_EQ(point, BPoint(3, -4));
    ASSERT_EQ(message.FindRect("rect", &rect), B_OK);
    EXPECT_EQ(rect, BRect(1, 2, 3, 4));
    ASSERT_EQ(message.FindColor("color", &color), B_OK);
    EXPECT_EQ(color, make_color(10, 20, 30, 40));
    ASSERT_EQ(message.FindRef("ref", &ref), B_OK);
    EXPECT_EQ(ref.Path(), "/tmp/some file.txt");
    ASSERT_EQ(message.FindPointer("pointer", &pointer), B_OK);
    // The target is a static inside EveryType and cannot be named here, so the check goes no
    // further than non-null.
    EXPECT_NE(pointer, nullptr);
    ASSERT_EQ(message.FindData("text/plain", B_MIME_TYPE, &data, &size), B_OK);
    ASSERT_EQ(size, 3);
    EXPECT_EQ(std::memcmp(data, "abc", 3), 0);
    ASSERT_EQ(message.FindMessage("message", &inner), B_OK);
    EXPECT_EQ(inner.what, 7u);
    // int32Value still holds -3 from the outer message, so reading 1 afterwards shows that the
    // nested field was written to it.
    EXPECT_EQ(inner.FindInt32("depth", &int32Value), B_OK);
    EXPECT_EQ(int32Value, 1);
}

TEST(Message, GetInfoReportsTypeAndCountAndKeepsFieldOrder)
{
    // The second "b" is added after "a" on purpose: it must join the first "b" as a second value,
    // not start a new name or move "b" behind "a".
    BMessage message(1);
    message.AddInt32("b", 1);
    message.AddString("a", "x");
    message.AddInt32("b", 2);
    const entry_ref first("/one");
    const entry_ref second("/two");
    message.AddRef("refs", &first);
    message.AddRef("refs", &second);

    type_code type = 0;
    int32 count = 0;
    ASSERT_EQ(message.GetInfo("refs", &type, &count), B_OK);
    EXPECT_EQ(type, B_REF_TYPE);
    EXPECT_EQ(count, 2);
    ASSERT_EQ(message.GetInfo("b", &type, &count), B_OK);
    EXPECT_EQ(type, B_INT32_TYPE);
    EXPECT_EQ(count, 2);

    // Names come back in the order they first appeared, also when filtered by type.
    const std::vector<std::string> expected = {"b", "a", "refs"};
    // Four more values than names would be wrong here: five values were added under three names,
    // and names are what is counted. The loop below relies on this count for its indexes.
    ASSERT_EQ(message.CountNames(B_ANY_TYPE), 3);
    for (int32 i = 0; i < 3; i++) {
        char* name = nullptr;
        ASSERT_EQ(message.GetInfo(B_ANY_TYPE, i, &name, &type), B_OK);
        EXPECT_EQ(name, expected[i]);
    }
    const char* name = nullptr;
    ASSERT_EQ(message.GetInfo(B_REF_TYPE, 0, &name, &type, &count), B_OK);
    EXPECT_STREQ(name, "refs");
    EXPECT_EQ(count, 2);
    // Two different failures: one name has the ref type, so index 1 is past the end, while no
    // field has the float type, so the type itself is reported.
    EXPECT_EQ(message.GetInfo(B_REF_TYPE, 1, &name, &type), B_BAD_INDEX);
    EXPECT_EQ(message.GetInfo(B_FLOAT_TYPE, 0, &name, &type), B_BAD_TYPE);
    // The two int32 values share the name "b" and so count once.
    EXPECT_EQ(message.CountNames(B_INT32_TYPE), 1);

    // Values of one name keep their order.
    entry_ref ref;
    ASSERT_EQ(message.FindRef("refs", 1, &ref), B_OK);
    EXPECT_EQ(ref.Path(), "/two");
    ASSERT_EQ(message.FindRef("refs", 0, &ref), B_OK);
    EXPECT_EQ(ref.Path(), "/one");
}

TEST(Message, FailedLookupsReportTheirCauseAndLeaveTheOutValue)
{
    BMessage message(1);
    message.AddInt32("N", 5);
    message.AddString("T", "text");

    // One failing lookup: find runs it against the given out variable and returns its status, so
    // that one loop can check both the status and the untouched value.
    struct Case {
        const char* what;
        std::function<status_t(int32*)> find;
        status_t expected;
    };
    const std::vector<Case> cases = {
        {"missing name", [&](int32* v) { return message.FindInt32("missing", v); },
         B_NAME_NOT_FOUND},
        {"wrong type", [&](int32* v) { return message.FindInt32("T", v); }, B_BAD_TYPE},
        {"int64 for int32",
         [&](int32* v) {
             // The out variable is seeded from the caller's value, so -777 goes out to 64 bits and
             // back unchanged when the lookup leaves it alone. A write by the failed lookup would
             // show up in the loop's check.
             int64 wide = *v;
             status_t status = message.FindInt64("N", &wide);
             *v = static_cast<int32>(wide);
             return status;
         },
         B_BAD_TYPE},
        {"index past the end", [&](int32* v) { return message.FindInt32("N", 1, v); }, B_BAD_INDEX},
        {"negative index", [&](int32* v) { return message.FindInt32("N", -1, v); }, B_BAD_INDEX},
        {"null name", [&](int32* v) { return message.FindInt32(nullptr, v); }, B_BAD_VALUE},
    };
    for (const Case& c : cases) {
        // A value found nowhere in the message, set afresh for each case so that one case cannot
        // hide a write made by another.
        int32 value = -777;
        EXPECT_EQ(c.find(&value), c.expected) << c.what;
        EXPECT_EQ(value, -777) << c.what;
    }

    const char* string = "untouched";
    EXPECT_EQ(message.FindString("N", &string), B_BAD_TYPE);
    EXPECT_STREQ(string, "untouched");
    std::string stdString = "untouched";
    EXPECT_EQ(message.FindString("T", 3, &stdString), B_BAD_INDEX);
    EXPECT_EQ(stdString, "untouched");
    entry_ref ref("/kept");
    EXPECT_EQ(message.FindRef("refs", &ref), B_NAME_NOT_FOUND);
    EXPECT_EQ(ref.Path(), "/kept");
    BPoint point(9, 9);
    EXPECT_EQ(message.FindPoint("N", &point), B_BAD_TYPE);
    EXPECT_EQ(point, BPoint(9, 9));
    // The address of point is just a recognizable non-null marker; the failed lookup must leave it
    // and the size of -5 in place.
    const void* data = &point;
    ssize_t size = -5;
    EXPECT_EQ(message.FindData("T", B_MIME_TYPE, &data, &size), B_BAD_TYPE);
    EXPECT_EQ(data, &point);
    EXPECT_EQ(size, -5);
    type_code type = 0;
    int32 count = -1;
    EXPECT_EQ(message.GetInfo("missing", &type, &count), B_NAME_NOT_FOUND);
    EXPECT_EQ(type, 0u);
    EXPECT_EQ(count, -1);
    // The name and type both match here, so the null out pointer alone accounts for the error.
    EXPECT_EQ(message.FindInt32("N", static_cast<int32*>(nullptr)), B_BAD_VALUE);
}

TEST(Message, AddingAnotherTypeUnderAUsedNameFails)
{
    BMessage message;
    ASSERT_EQ(message.AddInt32("N", 1), B_OK);
    EXPECT_EQ(message.AddInt64("N", 2), B_BAD_TYPE);
    EXPECT_EQ(message.AddString("N", "x"), B_BAD_TYPE);
    type_code type = 0;
    int32 count = 0;
    ASSERT_EQ(message.GetInfo("N", &type, &count), B_OK);
    EXPECT_EQ(type, B_INT32_TYPE);
    // The first value fixes the type of the name, and the two refused adds leave no trace: the
    // count is still 1.
    EXPECT_EQ(count, 1);
    EXPECT_EQ(message.AddString(nullptr, "x"), B_BAD_VALUE);
    EXPECT_EQ(message.AddString("S", static_cast<const char*>(nullptr)), B_BAD_VALUE);
    EXPECT_EQ(message.AddData("D", B_RAW_TYPE, nullptr, 4), B_BAD_VALUE);
    // A refused add must not leave an empty field behind under its name.
    EXPECT_FALSE(message.HasData("D", B_ANY_TYPE));
}

TEST(Message, FixedSizeDataKeepsItsSize)
{
    BMessage message;
    const int32 four = 4;
    const int64 eight = 8;
    ASSERT_EQ(message.AddData("fixed", B_RAW_TYPE, &four, sizeof(four)), B_OK);
    // Without the last argument a field counts as fixed size: the first value set it to 4 bytes,
    // so 8 bytes are refused even though the type matches. The field "free" below passes false and
    // takes both sizes.
    EXPECT_EQ(message.AddData("fixed", B_RAW_TYPE, &eight, sizeof(eight)), B_BAD_VALUE);
    ASSERT_EQ(message.AddData("free", B_RAW_TYPE, &four, sizeof(four), false), B_OK);
    EXPECT_EQ(message.AddData("free", B_RAW_TYPE, &eight, sizeof(eight), false), B_OK);
    type_code type = 0;
    int32 count = 0;
    message.GetInfo("free", &type, &count);
    EXPECT_EQ(count, 2);
}

TEST(Message, CopiesAreIndependent)
{
    BMessage original = EveryType();
    BMessage copy(original);
    BMessage assigned;
    // Gives the target a field of its own, so the assignment goes over a message that already has
    // content.
    assigned.AddInt32("old", 1);
    assigned = original;

    // Both copies are changed before the original is read: a shared field would show here as 100
    // instead of -3, as a second string, or as an emptied message.
    copy.ReplaceInt32("int32", 100);
    copy.AddString("string", "second");
    copy.what = 9;
    assigned.MakeEmpty();

    int32 value = 0;
    ASSERT_EQ(original.FindInt32("int32", &value), B_OK);
    EXPECT_EQ(value, -3);
    EXPECT_EQ(original.what, 42u);
    type_code type = 0;
    int32 count = 0;
    original.GetInfo("string", &type, &count);
    EXPECT_EQ(count, 1);
    EXPECT_FALSE(original.IsEmpty());
    EXPECT_TRUE(assigned.IsEmpty());
    ASSERT_EQ(copy.FindInt32("int32", &value), B_OK);
    EXPECT_EQ(value, 100);

    // A nested message is copied by value too.
    BMessage inner;
    ASSERT_EQ(original.FindMessage("message", &inner), B_OK);
    // Changes the found message, then finds it again from the original: depth must still be 1, not
    // 5.
    inner.ReplaceInt32("depth", 5);
    BMessage again;
    ASSERT_EQ(original.FindMessage("message", &again), B_OK);
    ASSERT_EQ(again.FindInt32("depth", &value), B_OK);
    EXPECT_EQ(value, 1);

    // The reference makes the next line a self-assignment. An assignment that cleared its target
    // before reading the source would lose the 100 checked below.
    BMessage& self = copy;
    copy = self;
    EXPECT_EQ(copy.FindInt32("int32", &value), B_OK);
    EXPECT_EQ(value, 100);
}

TEST(Message, AStringFoundInTheMessageCanBeAddedBack)
{
    // The found pointer points into the field that grows; the copy must be taken first.
    BMessage message;
    message.AddString("s", "a fairly long string that does not fit a small buffer");
    // Round i reads value i and appends it as value i + 1, so the first string plus 20 rounds
    // gives indexes 0 to 20. Repeating it gives the storage many chances to move while the found
    // pointer is in use.
    for (int i = 0; i < 20; i++) {
        const char* string = nullptr;
        ASSERT_EQ(message.FindString("s", i, &string), B_OK);
        ASSERT_EQ(message.AddString("s", string), B_OK);
    }
    const char* last = nullptr;
    ASSERT_EQ(message.FindString("s", 20, &last), B_OK);
    EXPECT_STREQ(last, "a fairly long string that does not fit a small buffer");
}

TEST(Message, ClipboardTextNeedNotEndInZero)
{
    BMessage clip;
    const char text[] = {'z', '=', '1'};
    ASSERT_EQ(clip.AddData("text/plain", B_MIME_TYPE, text, sizeof(text)), B_OK);
    const void* data = nullptr;
    ssize_t size = 0;
    ASSERT_EQ(clip.FindData("text/plain", B_ANY_TYPE, &data, &size), B_OK);
    EXPECT_EQ(size, 3);
    // The size must be passed along: building the string from the pointer alone would read past
    // the three bytes in search of a zero.
    EXPECT_EQ(std::string(static_cast<const char*>(data), size), "z=1");
    // The bytes are text, but the stored type is B_MIME_TYPE, and a lookup by a specific type does
    // not convert between the two.
    EXPECT_EQ(clip.FindData("text/plain", B_STRING_TYPE, &data, &size), B_BAD_TYPE);

    // Strings count their terminating zero as data.
    clip.AddString("name", "abc");
    ASSERT_EQ(clip.FindData("name", B_STRING_TYPE, &data, &size), B_OK);
    // Three letters plus the zero make 4, unlike the raw text above, whose size is exactly the
    // bytes given.
    EXPECT_EQ(size, 4);
    EXPECT_EQ(static_cast<const char*>(data)[3], '\0');
}

TEST(Message, ReplaceAndRemove)
{
    BMessage message;
    message.AddInt32("N", 1);
    message.AddInt32("N", 2);
    message.AddInt32("N", 3);
    message.AddString("T", "x");

    // The values go from 1, 2, 3 to 1, 20, 3. Index 3 on the next line is one past the end, and
    // replacing there fails rather than appending.
    EXPECT_EQ(message.ReplaceInt32("N", 1, 20), B_OK);
    EXPECT_EQ(message.ReplaceInt32("N", 3, 0), B_BAD_INDEX);
    EXPECT_EQ(message.ReplaceInt32("T", 0), B_BAD_TYPE);
    EXPECT_EQ(message.ReplaceInt32("missing", 0), B_NAME_NOT_FOUND);
    EXPECT_EQ(message.ReplaceString("T", std::string("y")), B_OK);
    std::string text;
    message.FindString("T", &text);
    EXPECT_EQ(text, "y");

    // Removing index 0 moves the later values down: 1, 20, 3 becomes 20, 3, and index 2 no longer
    // exists.
    EXPECT_EQ(message.RemoveData("N", 0), B_OK);
    int32 values[2] = {};
    ASSERT_EQ(message.FindInt32("N", 0, &values[0]), B_OK);
    ASSERT_EQ(message.FindInt32("N", 1, &values[1]), B_OK);
    EXPECT_EQ(values[0], 20);
    EXPECT_EQ(values[1], 3);
    EXPECT_FALSE(message.HasInt32("N", 2));

    EXPECT_EQ(message.RemoveName("N"), B_OK);
    EXPECT_EQ(message.RemoveName("N"), B_NAME_NOT_FOUND);
    // "T" had a single value, so removing it must take the name away too; the message then counts
    // as empty.
    EXPECT_EQ(message.RemoveData("T", 0), B_OK);
    EXPECT_TRUE(message.IsEmpty());
}
