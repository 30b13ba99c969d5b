// The constants window: its read-outs and fields at start-up, typing into the fields, Enter
// storing all eight parts, the range test, the keys a field ignores, closing it, and the link
// through which the domain writes its read-outs.

#include "../support/ConstantFields.h"

#include "common/ConstantsLink.h"
#include "core/DomainShape.h"
#include "core/UnitScale.h"

#include "kit/interface/InterfaceDefs.h"

#include <array>
#include <string>

using namespace constant_fields;

namespace {

// The order matches the array returned by Constants, real part before imaginary, so index 3 is
// "bimag" in both. The expected arrays below rely on it.
const char* const kFields[8] = {"areal", "aimag", "breal", "bimag",
                                "creal", "cimag", "dreal", "dimag"};

// Reads the stored numbers rather than the field texts, so a test can tell an edit that is merely
// typed from one that has been stored. The window is locked while its members are copied, because
// it runs in its own thread.
std::array<double, 8> Constants(VordaneSession& s)
{
    std::array<double, 8> parts{};
    DataWindow* data = s.app->dataWindow;
    EXPECT_TRUE(data->Lock());
    parts = {data->constants.a.real, data->constants.a.imag, data->constants.b.real,
             data->constants.b.imag, data->constants.c.real, data->constants.c.imag,
             data->constants.d.real, data->constants.d.imag};
    data->Unlock();
    return parts;
}

std::string Field(VordaneSession& s, const char* name)
{
    return s.Text(s.dataWindow, name);
}

} // namespace

TEST(DataWindow, StartsWithTheDefaultConstantsAndTheStartReadouts)
{
    VordaneSession::Run([](VordaneSession& s) {
        // Values are padded to eight characters with four decimals, so the leading blanks are part
        // of the comparison.
        const char* const expected[8] = {"  1.0000", "  0.0000", "  3.0000", "  0.0000",
                                         "  1.0000", "  0.0000", "  0.0000", "  1.0000"};
        for (int i = 0; i < 8; ++i)
            EXPECT_EQ(Field(s, kFields[i]), expected[i]) << kFields[i];
        EXPECT_EQ(s.TopCorner(), "  2.4000 +  5.6000 i");
        EXPECT_EQ(s.BottomCorner(), "  5.6000 +  2.4000 i");
        EXPECT_EQ(s.Text(s.dataWindow, "grid"), "  1.6000");
        // "      40" until the domain window has been active, "   40.00" once it has.
        std::string pixels = s.Text(s.dataWindow, "pixels");
        EXPECT_TRUE(pixels == "      40" || pixels == "   40.00") << pixels;
    });
}

TEST(DataWindow, TypingADigitAndEnterStoresThatPart)
{
    VordaneSession::Run([](VordaneSession& s) {
        Retype(s, "areal", "2");
        EXPECT_EQ(Field(s, "areal"), "2");
        // The field already reads "2" here while the stored number is still the default.
        EXPECT_EQ(Constants(s)[0], 1.0) << "nothing is stored before Enter";
        s.driver.PressKey(B_ENTER);
        s.Idle();
        EXPECT_EQ(Constants(s)[0], 2.0);
        EXPECT_EQ(Field(s, "areal"), "  2.0000");
    });
}

TEST(DataWindow, EnterInOneFieldStoresTheEditsOfAllEight)
{
    VordaneSession::Run([](VordaneSession& s) {
        Retype(s, "areal", "5");
        Retype(s, "bimag", "-7.25");
        Retype(s, "creal", "1-2"); // reads as 1
        // Enter is pressed in a field that was not edited, which shows that the other fields are
        // read too. Unedited fields keep their defaults, such as 3 for "breal".
        PressEnterIn(s, "dimag");
        // The arrays are compared exactly. This works because the values, -7.25 included, have
        // exact binary forms.
        std::array<double, 8> expected = {5, 0, 3, -7.25, 1, 0, 0, 1};
        EXPECT_EQ(Constants(s), expected);
        EXPECT_EQ(Field(s, "areal"), "  5.0000");
        EXPECT_EQ(Field(s, "bimag"), " -7.2500");
        EXPECT_EQ(Field(s, "creal"), "  1.0000");
    });
}

TEST(DataWindow, TheRangeIsInclusiveAtOneHundred)
{
    VordaneSession::Run([](VordaneSession& s) {
        Retype(s, "areal", "100");
        Retype(s, "aimag", "-100");
        Retype(s, "creal", "100.5");
        Retype(s, "cimag", "4");
        PressEnterIn(s, "cimag");
        // A refusal concerns one field alone: 100.5 leaves "creal" at 1, while the 4 typed beside
        // it is stored by the same Enter.
        std::array<double, 8> expected = {100, -100, 3, 0, 1, 4, 0, 1};
        EXPECT_EQ(Constants(s), expected);
        EXPECT_EQ(Field(s, "areal"), "100.0000");
        // Eight characters are a minimum width, not a limit: this value takes nine.
        EXPECT_EQ(Field(s, "aimag"), "-100.0000");
        EXPECT_EQ(Field(s, "creal"), "  1.0000") << "the refused field shows the old value";
        EXPECT_EQ(Field(s, "cimag"), "  4.0000");
    });
}

TEST(DataWindow, LettersPlusArrowsAndDeleteChangeNothing)
{
    VordaneSession::Run([](VordaneSession& s) {
        Retype(s, "breal", "12");
        s.driver.Type("ab+eE xyz");
        // The two left arrows come before Delete so that, if they moved the caret, Delete would
        // find the "1" in front of it and the text would become "2".
        for (uint32 key :
             {uint32(B_LEFT_ARROW), uint32(B_LEFT_ARROW), uint32(B_DELETE), uint32('+')})
            s.driver.PressKey(key);
        s.Idle();
        EXPECT_EQ(Field(s, "breal"), "12");
        // Backspace deletes, and a minus sign and a point may be typed anywhere.
        s.driver.PressKey(B_BACKSPACE);
        // The Backspace before this removed the "2", so the caret had stayed at the end despite
        // the arrows. The text becomes "1.5-", and Enter reads the number up to the trailing
        // minus.
        s.driver.Type(".5-");
        s.Idle();
        EXPECT_EQ(Field(s, "breal"), "1.5-");
        s.driver.PressKey(B_ENTER);
        s.Idle();
        EXPECT_EQ(Constants(s)[2], 1.5);
    });
}

TEST(DataWindow, AnAllEmptyEnterStoresNothingAndLeavesTheFieldsEmpty)
{
    VordaneSession::Run([](VordaneSession& s) {
        std::array<double, 8> before = Constants(s);
        // The last field emptied keeps the focus, so the Enter below goes to "dimag".
        for (const char* name : kFields)
            Retype(s, name, "");
        s.driver.PressKey(B_ENTER);
        s.Idle();
        // An empty field is not taken as 0, which would have changed the defaults 1 and 3. Nor are
        // the old values written back, unlike after refused text.
        EXPECT_EQ(Constants(s), before);
        for (const char* name : kFields)
            EXPECT_EQ(Field(s, name), "") << name;
    });
}

TEST(DataWindow, GarbageInTheFieldsIsRefusedAndALeadingNumberTaken)
{
    VordaneSession::Run([](VordaneSession& s) {
        // Pasted text does not pass through the key filter; Enter reads it all the same.
        const char* const pasted[8] = {"nan", "inf", "1e999", "-1e3", "2.5xyz", "--", ".", "0x2"};
        for (int i = 0; i < 8; ++i) {
            s.driver.SetClipboardText(pasted[i]);
            s.driver.Click(s.dataWindow, FieldCentre(s, kFields[i]));
            s.Idle();
            // Select all, then paste, so that the clipboard text replaces the old value instead of
            // being inserted into it.
            s.driver.PressKey('a', B_COMMAND_KEY);
            s.driver.PressKey('v', B_COMMAND_KEY);
            s.Idle();
            // Makes sure the raw text really reached the field; otherwise the refusals below would
            // prove nothing. A failure leaves this lambda at once.
            ASSERT_EQ(Field(s, kFields[i]), pasted[i]);
        }
        s.driver.PressKey(B_ENTER);
        s.Idle();
        // Only "2.5xyz" (2.5) and "0x2" (2) read as numbers within the range.
        std::array<double, 8> expected = {1, 0, 3, 0, 2.5, 0, 0, 2};
        // "nan" must not replace the 1, although NaN is neither above 100 nor below -100. "1e999"
        // overflows a double and "-1e3" is -1000, so both are refused. "--" and "." leave 0, the
        // value held before.
        EXPECT_EQ(Constants(s), expected);
        // Refused fields are rewritten as well: "nan" gives way to the old value as "  1.0000",
        // eight characters long.
        for (const char* name : kFields)
            EXPECT_EQ(Field(s, name).size(), 8u) << name << " was rewritten";
    });
}

TEST(DataWindow, ClosingHidesItAndItsReadoutsStillFollowTheDomain)
{
    VordaneSession::Run([](VordaneSession& s) {
        // Closing must hide the window rather than destroy it, since the same pointer is locked
        // and read afterwards.
        s.driver.Close(s.dataWindow);
        s.Idle();
        ASSERT_TRUE(s.dataWindow->Lock());
        EXPECT_TRUE(s.dataWindow->IsHidden());
        s.dataWindow->Unlock();

        s.Keys({B_RIGHT_ARROW});
        // One key press moves the real part by 0.04, from 2.4 to 2.44, and leaves the imaginary
        // part alone.
        EXPECT_EQ(s.TopCorner(), "  2.4400 +  5.6000 i");
    });
}

TEST(DataWindow, TheDomainsLinkWritesTheReadoutsFromTheUnitsOfTheShape)
{
    VordaneSession::Run([](VordaneSession& s) {
        const ConstantsLink link = s.app->dataWindow->DomainLink();
        // Far out, where the domain is a small part of a pixel, and below and left of 0.
        DomainShape shape = DomainShape::Start(PlanePoint(225, 225));
        for (int i = 0; i < 100; ++i)
            shape.Zoom(1 / UnitScale::kZoomFactor);
        // Zooming leaves the corners in units alone, so just this move counts: 2.4 - 8 = -5.6 and
        // 5.6 - 9.5 = -3.9 for the top corner, 5.6 - 8 = -2.4 and 2.4 - 9.5 = -7.1 for the bottom
        // one.
        shape.MoveByUnits(-8, -9.5);
        EXPECT_TRUE(link.ShowCorners(shape));
        // A negative imaginary part turns the joining plus into a minus and is then shown without
        // its own sign.
        EXPECT_EQ(s.TopCorner(), " -5.6000 -  3.9000 i");
        EXPECT_EQ(s.BottomCorner(), " -2.4000 -  7.1000 i");
        // The size in units is the first argument divided by the second, 64 / 32 = 2, and the
        // first is also shown as the pixel figure.
        EXPECT_TRUE(link.ShowGrid(64, 32));
        EXPECT_EQ(s.Text(s.dataWindow, "grid"), "  2.0000");
        EXPECT_EQ(s.Text(s.dataWindow, "pixels"), "   64.00");
        // An empty link writes nothing.
        EXPECT_FALSE(ConstantsLink().ShowCorners(DomainShape::Start(PlanePoint(0, 0))));
        // The read-out keeps the earlier corners, so the false result really means that nothing
        // was written.
        EXPECT_EQ(s.TopCorner(), " -5.6000 -  3.9000 i");
    });
}
