#include "constants/FormulaDialog.h"

#include "common/CloseOnEscape.h"
#include "common/MapChoiceMessage.h"
#include "common/MessageCodes.h"
#include "common/WindowCascade.h"
#include "core/FormulaParser.h"

#include "kit/app/Looper.h"
#include "kit/app/Message.h"
#include "kit/interface/Button.h"
#include "kit/interface/InterfaceDefs.h"
#include "kit/interface/Screen.h"
#include "kit/interface/StringView.h"
#include "kit/interface/TextView.h"

#include <algorithm>
#include <cmath>
#include <cstring>
#include <mutex>
#include <set>

namespace {

enum : uint32 {
    kOkCommand = 1,
    kCancelCommand = 2,
    kRecentCommand = 3,
};

// Every window's thread may open the dialog, so the list is kept under its own lock.
std::mutex gRecentLock;
// Newest first, without duplicates and at most kRecentCount long; Remember keeps it so.
std::vector<std::string> gRecent;

// The dialogs open now, whose frames a new one keeps clear of; a dialog is in the set from its
// constructor to its destructor, and its frame is safe to read from any thread.
std::mutex gOpenLock;
std::set<const FormulaDialog*> gOpen;

constexpr float kWidth = 560;
// The dialog without its buttons of the last formulas, and the room each of those takes.
constexpr float kBaseHeight = 176;
constexpr float kRecentStep = 24;
constexpr float kHeight = kBaseHeight + kRecentStep * FormulaDialog::kRecentCount;
// Where the first dialog stands, and the room left around a dialog for the desktop's frame
// and title bar when another is placed beside or below it.
constexpr float kFirstLeft = 120;
constexpr float kFirstTop = 140;
constexpr float kBesideGap = 16;
constexpr float kBelowGap = 40;

// The most the field takes, in bytes: a character is at most four, so a text cut here already
// has more characters than the parser takes, and is refused in its words rather than cut short
// without one.
constexpr int32 kFieldBytes = 4 * (FormulaParser::kMaxCharacters + 1);

// What the field takes, under it: the parser's operators, names and functions.
constexpr const char kNote[] =
    "+ - * / ^, products as 2z or a z, constants a b c d, i, pi, e, and the functions\n"
    "sqrt cbrt exp log sin cos tan asin acos atan sinh cosh tanh asinh acosh atanh conj";

// The frame of a new dialog: where the first one stands (moved onto a small screen), else
// beside or below an open one, at the first of those places that covers none of them and lies
// on the screen; when none is left, one step down and right from the last.
BRect PlaceClear(BRect frame, const std::vector<BRect>& open, BRect screen)
{
    auto padded = [](BRect r) {
        return BRect(r.left - kBesideGap, r.top - kBelowGap, r.right + kBesideGap,
                     r.bottom + kBelowGap);
    };
    auto clear = [&](BRect candidate) {
        if (!WindowCascade::OnScreen(candidate, screen))
            return false;
        for (const BRect& other : open) {
            if (padded(other).Intersects(candidate))
                return false;
        }
        return true;
    };
    std::vector<BPoint> places = {WindowCascade::Fitted(frame, screen).LeftTop()};
    for (const BRect& other : open) {
        places.push_back(BPoint(other.right + 1 + kBesideGap, other.top));
        places.push_back(BPoint(other.left, other.bottom + 1 + kBelowGap));
    }
    for (BPoint place : places) {
        BRect candidate = frame;
        candidate.OffsetTo(place);
        if (clear(candidate))
            return candidate;
    }
    if (!open.empty())
        frame.OffsetTo(open.back().LeftTop() + BPoint(24, 24));
    return WindowCascade::Fitted(frame, screen);
}

std::string TitleFor(BLooper* target)
{
    const BWindow* window = dynamic_cast<const BWindow*>(target);
    if (window == nullptr)
        return "Formula";
    return std::string(FormulaDialog::kTitlePrefix) + window->Title();
}

} // namespace

std::vector<std::string> FormulaDialog::Recent()
{
    std::lock_guard<std::mutex> hold(gRecentLock);
    return gRecent;
}

void FormulaDialog::Remember(const std::string& formula)
{
    std::lock_guard<std::mutex> hold(gRecentLock);
    // Removing an equal entry first moves a repeated formula to the front instead of listing it
    // twice: with A, B, C, D held, remembering C gives C, A, B, D, and a new E then gives E, C, A,
    // B.
    gRecent.erase(std::remove(gRecent.begin(), gRecent.end(), formula), gRecent.end());
    gRecent.insert(gRecent.begin(), formula);
    if (gRecent.size() > static_cast<size_t>(kRecentCount))
        gRecent.resize(kRecentCount);
}

FormulaDialog::FormulaDialog(BLooper* target, bool ofDomain)
    : BWindow(BRect(kFirstLeft, kFirstTop, kFirstLeft + kWidth, kFirstTop + kHeight),
              TitleFor(target).c_str(), B_TITLED_WINDOW, 0, B_CURRENT_WORKSPACE),
      field(nullptr), note(nullptr), problem(nullptr), fTarget(target), fRecent(Recent())
{
    // On a small screen (a large display scale) the dialog is as narrow as the screen and
    // offers as many of the last formulas as it has room for, so that it opens whole.
    const BRect screen = BScreen().Frame();
    const float room =
        std::floor(screen.bottom) - screen.top - WindowCascade::kTitleRoom - WindowCascade::kMargin;
    const int32 fit = static_cast<int32>(std::floor((room - kBaseHeight) / kRecentStep));
    if (fit < FormulaDialog::kRecentCount) {
        fRecent.resize(std::min(fRecent.size(), static_cast<size_t>(std::max(0, fit))));
        ResizeTo(Frame().Width(), kBaseHeight + kRecentStep * static_cast<float>(std::max(0, fit)));
    }
    const float across = std::floor(screen.right) - screen.left - 2 * WindowCascade::kMargin;
    if (Frame().Width() > across)
        ResizeTo(across, Frame().Height());
    {
        std::lock_guard<std::mutex> hold(gOpenLock);
        std::vector<BRect> open;
        for (const FormulaDialog* other : gOpen)
            open.push_back(other->Frame());
        const BRect frame = PlaceClear(Frame(), open, screen);
        MoveTo(frame.LeftTop());
        gOpen.insert(this);
    }

    // The labels and the notes are drawn on the window's own grey, so that only the field
    // reads as a place to type.
    auto addText = [this](BRect frame, const char* name, const char* text) {
        BStringView* view =
            new BStringView(frame, name, text, B_FOLLOW_LEFT_RIGHT | B_FOLLOW_TOP, B_WILL_DRAW);
        view->SetViewColor(B_TRANSPARENT_COLOR);
        AddChild(view);
        return view;
    };
    const BRect bounds = Bounds();
    addText(BRect(12, 10, bounds.right - 12, 28), "label",
            ofDomain ? "W = formula in z:" : "W = formula in w:");

    // One line: it never wraps, and scrolls sideways to keep the caret in sight.
    field = new BTextView(BRect(12, 32, bounds.right - 12, 52), "formula",
                          BRect(2, 1, bounds.right - 28, 19), B_FOLLOW_LEFT_RIGHT | B_FOLLOW_TOP,
                          B_WILL_DRAW | B_PULSE_NEEDED | B_FRAME_EVENTS | B_NAVIGABLE);
    field->SetWordWrap(false);
    field->SetMaxBytes(kFieldBytes);
    field->SetText(fRecent.empty() ? "" : fRecent.front().c_str());
    AddChild(field);
    field->MakeFocus(true);
    field->SelectAll();

    const char* breakAt = std::strchr(kNote, '\n');
    note =
        addText(BRect(12, 56, bounds.right - 12, 72), "note", std::string(kNote, breakAt).c_str());
    addText(BRect(12, 72, bounds.right - 12, 88), "functions", breakAt + 1);

    problem = addText(BRect(12, 94, bounds.right - 12, 112), "problem", "");
    problem->SetHighColor(200, 0, 0, 255);

    AddShortcut('W', 0, new BMessage(B_QUIT_REQUESTED));

    // The last formulas, one button each; a long one shows as much as a message quotes.
    for (size_t i = 0; i < fRecent.size(); i++) {
        const float top = 120 + kRecentStep * static_cast<float>(i);
        BMessage* pick = new BMessage(kRecentCommand);
        pick->AddInt32("index", static_cast<int32>(i));
        AddChild(new BButton(BRect(12, top, bounds.right - 12, top + 20), "recent",
                             FormulaParser::Excerpt(fRecent[i]).c_str(), pick,
                             B_FOLLOW_LEFT_RIGHT | B_FOLLOW_TOP, B_WILL_DRAW | B_NAVIGABLE));
    }

    const uint32 buttonMode = B_FOLLOW_RIGHT | B_FOLLOW_BOTTOM;
    BButton* ok = new BButton(
        BRect(bounds.right - 70, bounds.bottom - 40, bounds.right - 12, bounds.bottom - 15),
        "OKButton", "OK", new BMessage(kOkCommand), buttonMode, B_WILL_DRAW | B_NAVIGABLE);
    AddChild(ok);
    // Enter in the field means OK.
    ok->MakeDefault(true);
    AddChild(new BButton(
        BRect(bounds.left + 12, bounds.bottom - 40, bounds.left + 82, bounds.bottom - 15),
        "CancelButton", "Cancel", new BMessage(kCancelCommand), buttonMode,
        B_WILL_DRAW | B_NAVIGABLE));
}

FormulaDialog::~FormulaDialog()
{
    std::lock_guard<std::mutex> hold(gOpenLock);
    gOpen.erase(this);
}

void FormulaDialog::DispatchMessage(BMessage* message, BHandler* handler)
{
    // Escape cancels, as the close box does.
    if (!CloseOnEscape(this, message))
        BWindow::DispatchMessage(message, handler);
}

void FormulaDialog::MessageReceived(BMessage* message)
{
    switch (message->what) {
    case kCancelCommand:
        Quit();
        break;
    case kOkCommand:
        Accept();
        break;
    case kRecentCommand: {
        int32 index = 0;
        if (message->FindInt32("index", &index) == B_OK && index >= 0 &&
            index < static_cast<int32>(fRecent.size())) {
            field->SetText(fRecent[index].c_str());
            field->MakeFocus(true);
            // The old complaint was about the text just replaced.
            problem->SetText("");
        }
        break;
    }
    default:
        BWindow::MessageReceived(message);
        break;
    }
}

void FormulaDialog::Accept()
{
    const std::string text = field->Text();
    FormulaParser::Result parsed = FormulaParser::Parse(text);
    if (!parsed.ok) {
        problem->SetText(parsed.message.c_str());
        field->MakeFocus(true);
        return;
    }
    Remember(text);
    if (fTarget != nullptr) {
        BMessage chosen(kFormulaChosen);
        MapChoiceMessage::Add(&chosen, MapChoice(std::move(parsed.formula)));
        fTarget->PostMessage(&chosen);
    }
    Quit();
}

bool FormulaDialog::QuitRequested()
{
    // Closing from the title bar therefore acts like Cancel: nothing is posted or remembered.
    return true;
}
