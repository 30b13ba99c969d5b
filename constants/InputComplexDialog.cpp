/*
 * Asks for a complex number in two text fields and posts it to a target looper as a message
 * holding the doubles "real" and "imag". The buttons send their commands to the dialog, and OK
 * leads to Accept, which checks both texts with ReadPart. A refused text brings an alert and
 * leaves the dialog open, while Cancel closes it without posting a number. The resultCode and
 * resultTarget start as 0 and null, so they must be set before OK is pressed.
 */
#include "constants/InputComplexDialog.h"

#include "common/WindowCascade.h"

#include "kit/app/Message.h"
#include "kit/interface/Alert.h"
#include "kit/interface/Button.h"
#include "kit/interface/Screen.h"
#include "kit/interface/StringView.h"
#include "kit/interface/TextView.h"

#include <cctype>
#include <cmath>
#include <cstdlib>
#include <cstring>
#include <string>

namespace {

// These codes pass between the buttons and this window; the target gets resultCode instead.
enum : uint32 {
    kOkCommand = 1,
    kCancelCommand = 2,
};

// The limit holds for each part separately and is itself allowed, so 100 + 100i passes although
// its modulus is about 141.4.
constexpr double kLargestPart = 100;

// Reads text as one decimal number, allowing blanks around it and nothing else, so that a
// typing slip such as "2.5x" is refused instead of silently taken as 2.5, and the library's
// other spellings (hexadecimal, "inf", "nan") are not taken for numbers.
bool ReadPart(const char* text, double* value)
{
    const char* start = text;
    while (isspace(static_cast<unsigned char>(*start)))
        ++start;
    const char* end = start;
    // strchr also finds the zero that ends its list, so without the first test the scan would run
    // past the end of the text.
    while (*end != '\0' && strchr("0123456789+-.eE", *end) != nullptr)
        ++end;
    const char* rest = end;
    while (isspace(static_cast<unsigned char>(*rest)))
        ++rest;
    // Blank text leaves end at start. For "2.5x" both end and rest stop at the x, which is not the
    // end of the text.
    if (end == start || *rest != '\0')
        return false;

    std::string number(start, end);
    char* parsed = nullptr;
    double read = strtod(number.c_str(), &parsed);
    // The right characters need not form a number: for "1-2" strtod stops after the 1, short of
    // the string's end. "1e999" overflows to infinity and fails the limit. The caller's value is
    // written only on success.
    if (parsed != number.c_str() + number.size() || !(std::fabs(read) <= kLargestPart))
        return false;
    *value = read;
    return true;
}

} // namespace

InputComplexDialog::InputComplexDialog()
    : BWindow(WindowCascade::Fitted(BRect(100, 120, 340, 260), BScreen().Frame()), "InputC",
              B_MODAL_WINDOW, 0, B_CURRENT_WORKSPACE),
      resultCode(0), resultTarget(nullptr), realField(nullptr), imagField(nullptr), fRefused(false)
{
    BRect bounds = Bounds();
    uint32 buttonMode = B_FOLLOW_RIGHT | B_FOLLOW_BOTTOM;
    uint32 buttonFlags = B_WILL_DRAW | B_NAVIGABLE;

    BButton* ok = new BButton(
        BRect(bounds.right - 70, bounds.bottom - 45, bounds.right - 20, bounds.bottom - 20),
        "OKButton", "OK", new BMessage(kOkCommand), buttonMode, buttonFlags);
    AddChild(ok);
    // Enter anywhere in the dialog means OK.
    ok->MakeDefault(true);

    BButton* cancel = new BButton(
        BRect(bounds.left + 20, bounds.bottom - 45, bounds.left + 90, bounds.bottom - 20),
        "CancelButton", "Cancel", new BMessage(kCancelCommand), buttonMode, buttonFlags);
    AddChild(cancel);
    cancel->MakeDefault(false);

    BStringView* announcement = new BStringView(BRect(12, 14, 210, 30), "msg", " announcement ",
                                                B_FOLLOW_LEFT | B_FOLLOW_TOP, B_WILL_DRAW);
    announcement->SetLowColor(255, 255, 255, 255);
    AddChild(announcement);

    BStringView* label = new BStringView(BRect(50, 40, 60, 60),
                                         "n=", "n = ", B_FOLLOW_LEFT | B_FOLLOW_TOP, B_WILL_DRAW);
    label->SetLowColor(255, 255, 255, 255);
    AddChild(label);

    realField = AddField(BRect(70, 40, 90, 80), "real");
    realField->MakeFocus(true);
    imagField = AddField(BRect(130, 40, 150, 80), "imag");
}

BTextView* InputComplexDialog::AddField(BRect frame, const char* name)
{
    BTextView* field = new BTextView(frame, name, BRect(0, 1, 20, 41), B_FOLLOW_LEFT | B_FOLLOW_TOP,
                                     B_WILL_DRAW | B_PULSE_NEEDED | B_FRAME_EVENTS);
    field->SetAlignment(B_ALIGN_LEFT);
    field->SetMaxBytes(6);
    // These are the three characters that WindowActivated selects in the real field, so the first
    // key typed there replaces the whole starting text.
    field->SetText(" 0 ");
    AddChild(field);
    return field;
}

void InputComplexDialog::MessageReceived(BMessage* message)
{
    switch (message->what) {
    case kCancelCommand:
        Quit();
        break;
    case kOkCommand:
        Accept();
        break;
    default:
        BWindow::MessageReceived(message);
        break;
    }
}

void InputComplexDialog::Accept()
{
    double real = 0;
    double imag = 0;
    // One bad part refuses the whole number, so the target never gets a half-read one.
    if (!ReadPart(realField->Text(), &real) || !ReadPart(imagField->Text(), &imag)) {
        BAlert* alert = new BAlert("invalid parm", "The parameter is invalid or out of range", "OK",
                                   nullptr, nullptr, B_WIDTH_AS_USUAL, B_INFO_ALERT);
        alert->Go();
        realField->MakeFocus(true);
        realField->SelectAll();
        // The alert's closing activates the dialog again once this message is done, and that
        // activation must leave the whole text selected for the user to type over.
        fRefused = true;
        return;
    }
    // Without a target the number is dropped and the dialog just closes.
    if (resultTarget != nullptr) {
        // The braces are needed: with round brackets around uint32(resultCode) this line would
        // declare a function, not a message.
        BMessage result{uint32(resultCode)};
        result.AddDouble("real", real);
        result.AddDouble("imag", imag);
        resultTarget->PostMessage(&result);
    }
    Quit();
}

bool InputComplexDialog::QuitRequested()
{
    return true;
}

void InputComplexDialog::WindowActivated(bool active)
{
    BWindow::WindowActivated(active);
    if (!active)
        return;
    // The flag serves one activation and is then cleared; a deactivation returns above and leaves
    // it as it is.
    if (fRefused)
        realField->SelectAll();
    else
        realField->Select(0, 3);
    fRefused = false;
    realField->MakeFocus(true);
}
