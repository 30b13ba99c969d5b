/*
 * Holds one table of the keys, presses and wheel turns that the plane windows answer, and looks up
 * or describes its rows. ForKeyDown and ForPress read the details of the input from the message
 * the window is handling and return the first row that fits, or null. TakeWheel gathers wheel
 * movement into whole notches and hands a row to a callback for each. The help text is built from
 * the same table together with the menu commands' shortcuts, so a changed row changes both
 * behaviour and help.
 */
#include "common/PlaneBindings.h"

#include "common/WindowCommands.h"

#include "kit/app/Message.h"
#include "kit/interface/InterfaceDefs.h"
#include "kit/interface/View.h"
#include "kit/interface/Window.h"

#include <cmath>
#include <cstdio>

namespace {

constexpr PlaneInput kKey = PlaneInput::kKey;
constexpr PlaneInput kPress = PlaneInput::kPress;
constexpr PlaneInput kWheel = PlaneInput::kWheel;

// The arrow keys nudge the domain by a pixel, by a tenth of one with Shift and by a hundredth
// with Shift and Alt, as the "Misc" menu's hint lines have always said.
constexpr uint32 kFinest = B_SHIFT_KEY | B_OPTION_KEY;

// Order matters, because lookups take the first row that fits and ignore extra modifiers.
// Shift+Alt+Left fits all three left-arrow rows, and gets the 0.01 pixel step only because that
// row stands before the Shift row and the plain one. Put a row that asks for more above those that
// ask for less.
constexpr PlaneBinding kBindings[] = {
    // Both windows. The keypad's keys come first, so that each of them is listed and found as
    // what it is, though it types the same byte as its twin.
    {.input = kKey, .windows = kBothPlaneWindows, .action = PlaneAction::kZoomIn, .byte = '='},
    {.input = kKey,
     .windows = kBothPlaneWindows,
     .action = PlaneAction::kZoomIn,
     .byte = '+',
     .key = B_KEYPAD_PLUS_KEY},
    {.input = kKey, .windows = kBothPlaneWindows, .action = PlaneAction::kZoomIn, .byte = '+'},
    {.input = kKey,
     .windows = kBothPlaneWindows,
     .action = PlaneAction::kZoomOut,
     .byte = '-',
     .key = B_KEYPAD_MINUS_KEY},
    {.input = kKey, .windows = kBothPlaneWindows, .action = PlaneAction::kZoomOut, .byte = '-'},
    {.input = kWheel, .windows = kBothPlaneWindows, .action = PlaneAction::kZoomIn, .notch = -1},
    {.input = kWheel, .windows = kBothPlaneWindows, .action = PlaneAction::kZoomOut, .notch = 1},
    {.input = kKey,
     .windows = kBothPlaneWindows,
     .action = PlaneAction::kShowKeys,
     .byte = B_FUNCTION_KEY,
     .key = B_F1_KEY},

    // The domain window.
    {.input = kPress, .windows = kDomainWindow, .action = PlaneAction::kEditDomain},
    {kKey, kDomainWindow, PlaneAction::kNudge, B_LEFT_ARROW, 0, 0, kFinest, 0, -0.01f, 0},
    {kKey, kDomainWindow, PlaneAction::kNudge, B_RIGHT_ARROW, 0, 0, kFinest, 0, 0.01f, 0},
    {kKey, kDomainWindow, PlaneAction::kNudge, B_UP_ARROW, 0, 0, kFinest, 0, 0, -0.01f},
    {kKey, kDomainWindow, PlaneAction::kNudge, B_DOWN_ARROW, 0, 0, kFinest, 0, 0, 0.01f},
    {kKey, kDomainWindow, PlaneAction::kNudge, B_LEFT_ARROW, 0, 0, B_SHIFT_KEY, 0, -0.1f, 0},
    {kKey, kDomainWindow, PlaneAction::kNudge, B_RIGHT_ARROW, 0, 0, B_SHIFT_KEY, 0, 0.1f, 0},
    {kKey, kDomainWindow, PlaneAction::kNudge, B_UP_ARROW, 0, 0, B_SHIFT_KEY, 0, 0, -0.1f},
    {kKey, kDomainWindow, PlaneAction::kNudge, B_DOWN_ARROW, 0, 0, B_SHIFT_KEY, 0, 0, 0.1f},
    {kKey, kDomainWindow, PlaneAction::kNudge, B_LEFT_ARROW, 0, 0, 0, 0, -1, 0},
    {kKey, kDomainWindow, PlaneAction::kNudge, B_RIGHT_ARROW, 0, 0, 0, 0, 1, 0},
    {kKey, kDomainWindow, PlaneAction::kNudge, B_UP_ARROW, 0, 0, 0, 0, 0, -1},
    {kKey, kDomainWindow, PlaneAction::kNudge, B_DOWN_ARROW, 0, 0, 0, 0, 0, 1},

    // The image windows.
    {.input = kPress,
     .windows = kImageWindow,
     .action = PlaneAction::kPan,
     .buttons = B_TERTIARY_MOUSE_BUTTON},
    {.input = kPress,
     .windows = kImageWindow,
     .action = PlaneAction::kPan,
     .buttons = B_PRIMARY_MOUSE_BUTTON,
     .modifiers = B_CONTROL_KEY},
};

// Every wanted modifier must be down, but others may be down as well; a row that wants none fits
// any state.
bool Held(uint32 wanted, uint32 held)
{
    return (held & wanted) == wanted;
}

// Null when the view is in no window or the window is handling no message; Int32Field then gives
// its fallback.
const BMessage* HandledBy(const BView* view)
{
    const BWindow* window = view->Window();
    return window != nullptr ? window->CurrentMessage() : nullptr;
}

int32 Int32Field(const BMessage* message, const char* name, int32 otherwise)
{
    int32 value = 0;
    if (message != nullptr && message->FindInt32(name, &value) == B_OK)
        return value;
    return otherwise;
}

std::string ModifierNames(uint32 modifiers)
{
    std::string names;
    if (modifiers & B_CONTROL_KEY)
        names += "Ctrl+";
    if (modifiers & B_SHIFT_KEY)
        names += "Shift+";
    if (modifiers & B_OPTION_KEY)
        names += "Alt+";
    return names;
}

std::string KeyName(uint32 byte, int32 key)
{
    // The keypad keys are told by key code before the byte is looked at, since the byte alone
    // would name them "+" and "-".
    if (key == B_KEYPAD_PLUS_KEY)
        return "Keypad +";
    if (key == B_KEYPAD_MINUS_KEY)
        return "Keypad -";
    // The function keys share one byte, so the number comes from the key code: B_F1_KEY + 4 gives
    // "F5".
    if (byte == B_FUNCTION_KEY && key >= B_F1_KEY && key <= B_F12_KEY)
        return 'F' + std::to_string(key - B_F1_KEY + 1);
    switch (byte) {
    case B_LEFT_ARROW:
        return "Left arrow";
    case B_RIGHT_ARROW:
        return "Right arrow";
    case B_UP_ARROW:
        return "Up arrow";
    case B_DOWN_ARROW:
        return "Down arrow";
    default:
        return std::string(1, static_cast<char>(byte));
    }
}

std::string ButtonNames(uint32 buttons)
{
    if (buttons == B_TERTIARY_MOUSE_BUTTON)
        return "Middle-button drag";
    if (buttons == B_SECONDARY_MOUSE_BUTTON)
        return "Right-button drag";
    return "Drag";
}

// Horizontal movement wins over vertical, which suits rows that move along one axis only.
const char* Direction(float dx, float dy)
{
    if (dx < 0)
        return "left";
    if (dx > 0)
        return "right";
    return dy < 0 ? "up" : "down";
}

void AppendLine(std::string* text, const std::string& gesture, const std::string& meaning)
{
    char line[160];
    // Gestures are padded to 22 columns so that the meanings line up. The buffer holds 159
    // characters and the line break counts among them, so keep new wordings well below that.
    std::snprintf(line, sizeof line, "  %-22s %s\n", gesture.c_str(), meaning.c_str());
    text->append(line);
}

// The windows of a binding as the command table names them.
uint32 CommandWindows(uint32 windows)
{
    uint32 commands = 0;
    if ((windows & kDomainWindow) != 0)
        commands |= kDomainWindow;
    if ((windows & kImageWindow) != 0)
        commands |= kImageWindow;
    return commands;
}

// The bindings of exactly `windows`, then the shortcuts of the menu commands offered in
// exactly those windows, in the words of their menus.
void AppendGroup(std::string* text, const char* heading, uint32 windows)
{
    text->append(heading).append("\n");
    for (const PlaneBinding& binding : kBindings) {
        // The windows are compared for equality, not overlap, so a row for both windows is listed
        // once, in the shared group, and not again under each window.
        if (binding.windows == windows)
            AppendLine(text, PlaneBindings::Gesture(binding), PlaneBindings::Meaning(binding));
    }
    for (const WindowCommand& row : WindowCommands::All()) {
        // A shortcut of 0 marks a command without one, which has nothing to list here.
        if (row.shortcut != 0 && row.windows == CommandWindows(windows))
            AppendLine(text, ModifierNames(B_CONTROL_KEY) + row.shortcut,
                       std::string(row.menu) + " > " + row.label);
    }
}

} // namespace

std::span<const PlaneBinding> PlaneBindings::All()
{
    return kBindings;
}

const PlaneBinding* PlaneBindings::ForKey(uint32 window, uint32 byte, int32 key, uint32 modifiers)
{
    for (const PlaneBinding& binding : kBindings) {
        // A row whose key is 0 accepts its byte from any key. A "+" typed on the keypad therefore
        // stops at the keypad row, and one typed elsewhere goes on to the plain "+" row.
        if (binding.input == PlaneInput::kKey && (binding.windows & window) != 0 &&
            binding.byte == byte && (binding.key == 0 || binding.key == key) &&
            Held(binding.modifiers, modifiers))
            return &binding;
    }
    return nullptr;
}

const PlaneBinding* PlaneBindings::ForKeyDown(uint32 window, const BView* view, const char* bytes,
                                              int32 numBytes)
{
    // The table holds single bytes only, so a character of several UTF-8 bytes can match no row.
    if (numBytes != 1)
        return nullptr;
    const BMessage* message = HandledBy(view);
    // The modifiers sent with the message are preferred to the current ones, which may have
    // changed by the time the key is handled.
    const uint32 held =
        static_cast<uint32>(Int32Field(message, "modifiers", static_cast<int32>(::modifiers())));
    // The cast to uint8 keeps a byte above 127 from being sign-extended into a huge value where
    // char is signed.
    return ForKey(window, static_cast<uint8>(bytes[0]), Int32Field(message, "key", 0), held);
}

const PlaneBinding* PlaneBindings::ForPress(uint32 window, const BView* view)
{
    const BMessage* message = HandledBy(view);
    // A press whose message names no buttons counts as one of the primary button.
    const uint32 buttons =
        static_cast<uint32>(Int32Field(message, "buttons", B_PRIMARY_MOUSE_BUTTON));
    const uint32 held =
        static_cast<uint32>(Int32Field(message, "modifiers", static_cast<int32>(::modifiers())));
    for (const PlaneBinding& binding : kBindings) {
        // Buttons must match exactly, unlike modifiers, unless the row has 0 and takes any press.
        // A primary press in an image window thus finds the pan row only with Ctrl held, and two
        // buttons pressed together do not find it.
        if (binding.input == PlaneInput::kPress && (binding.windows & window) != 0 &&
            (binding.buttons == 0 || binding.buttons == buttons) && Held(binding.modifiers, held))
            return &binding;
    }
    return nullptr;
}

// The caller keeps `rest` between calls, as it carries the part of a notch not yet acted on. True
// means that the message was a wheel turn with a vertical delta, even when too little has gathered
// for `act` to be called.
bool PlaneBindings::TakeWheel(uint32 window, const BMessage* message, float* rest,
                              const std::function<void(const PlaneBinding&)>& act)
{
    float delta = 0;
    if (message->what != B_MOUSE_WHEEL_CHANGED ||
        message->FindFloat("be:wheel_delta_y", &delta) != B_OK)
        return false;
    // A turn the other way starts afresh rather than first paying back what was left over.
    if ((delta < 0) != (*rest < 0))
        *rest = 0;
    *rest += delta;
    // One message may give several steps or none. With 0.5 left over, a delta of 1.75 makes 2.25:
    // `act` is called twice and 0.25 stays. A following delta of -0.5 clears that first and leaves
    // -0.5.
    while (std::fabs(*rest) >= 1) {
        const int32 notch = *rest < 0 ? -1 : 1;
        *rest -= static_cast<float>(notch);
        for (const PlaneBinding& binding : kBindings) {
            if (binding.input == PlaneInput::kWheel && (binding.windows & window) != 0 &&
                binding.notch == notch) {
                act(binding);
                // Only the first fitting row acts, so a notch is never spent twice.
                break;
            }
        }
    }
    return true;
}

std::string PlaneBindings::Gesture(const PlaneBinding& binding)
{
    switch (binding.input) {
    case PlaneInput::kKey:
        return ModifierNames(binding.modifiers) + KeyName(binding.byte, binding.key);
    case PlaneInput::kPress:
        return ModifierNames(binding.modifiers) + ButtonNames(binding.buttons);
    case PlaneInput::kWheel:
        return binding.notch < 0 ? "Wheel up" : "Wheel down";
    }
    return {};
}

std::string PlaneBindings::Meaning(const PlaneBinding& binding)
{
    switch (binding.action) {
    case PlaneAction::kZoomIn:
        return "Zoom in one step";
    case PlaneAction::kZoomOut:
        return "Zoom out one step";
    case PlaneAction::kNudge: {
        char text[80];
        // A nudge row has one of dx and dy at zero, so their sum is the step itself: -0.1 and 0
        // give "Move the domain 0.1 pixel left". A diagonal row would need other wording. %g
        // rounds to six digits, which hides the float's inexact tail.
        std::snprintf(text, sizeof text, "Move the domain %g pixel %s",
                      double(std::fabs(binding.dx + binding.dy)),
                      Direction(binding.dx, binding.dy));
        return text;
    }
    case PlaneAction::kEditDomain:
        return "Move the domain; at a corner (a circle's edge point), resize it";
    case PlaneAction::kPan:
        return "Move the image, as \"Translate Domain\" does, by any amount";
    case PlaneAction::kShowKeys:
        return "Show this list";
    }
    return {};
}

std::string PlaneBindings::HelpText()
{
    std::string text;
    AppendGroup(&text, "In both windows", kBothPlaneWindows);
    text.append("\n");
    AppendGroup(&text, "In the domain window", kDomainWindow);
    text.append("\n");
    AppendGroup(&text, "In image windows", kImageWindow);
    return text;
}
