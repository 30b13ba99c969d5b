#include "constants/FormulaDialog.h"

#include "common/MapChoiceMessage.h"
#include "common/MessageCodes.h"
#include "core/FormulaParser.h"

#include "kit/app/Looper.h"
#include "kit/app/Message.h"
#include "kit/interface/Button.h"
#include "kit/interface/StringView.h"
#include "kit/interface/TextView.h"

#include <algorithm>
#include <mutex>

namespace {

enum : uint32 {
    kOkCommand = 1,
    kCancelCommand = 2,
    kRecentCommand = 3,
};

// Every window's thread may open the dialog, so the list is kept under its own lock.
std::mutex gRecentLock;
std::vector<std::string> gRecent;

constexpr float kWidth = 360;
constexpr float kHeight = 150 + 24 * FormulaDialog::kRecentCount;

} // namespace

std::vector<std::string> FormulaDialog::Recent()
{
    std::lock_guard<std::mutex> hold(gRecentLock);
    return gRecent;
}

void FormulaDialog::Remember(const std::string& formula)
{
    std::lock_guard<std::mutex> hold(gRecentLock);
    gRecent.erase(std::remove(gRecent.begin(), gRecent.end(), formula), gRecent.end());
    gRecent.insert(gRecent.begin(), formula);
    if (gRecent.size() > static_cast<size_t>(kRecentCount))
        gRecent.resize(kRecentCount);
}

FormulaDialog::FormulaDialog(BLooper* target, bool ofDomain)
    : BWindow(BRect(120, 140, 120 + kWidth, 140 + kHeight), "Formula", B_TITLED_WINDOW, 0,
              B_CURRENT_WORKSPACE),
      field(nullptr), problem(nullptr), fTarget(target), fRecent(Recent())
{
    const BRect bounds = Bounds();
    BStringView* label = new BStringView(BRect(12, 10, bounds.right - 12, 28), "label",
                                         ofDomain ? "W = formula in z:" : "W = formula in w:",
                                         B_FOLLOW_LEFT | B_FOLLOW_TOP, B_WILL_DRAW);
    label->SetLowColor(255, 255, 255, 255);
    AddChild(label);

    field = new BTextView(BRect(12, 32, bounds.right - 12, 52), "formula",
                          BRect(2, 1, bounds.right - 28, 19), B_FOLLOW_LEFT_RIGHT | B_FOLLOW_TOP,
                          B_WILL_DRAW | B_PULSE_NEEDED | B_FRAME_EVENTS | B_NAVIGABLE);
    field->SetMaxBytes(200);
    field->SetText(fRecent.empty() ? "" : fRecent.front().c_str());
    AddChild(field);
    field->MakeFocus(true);
    field->SelectAll();

    problem = new BStringView(BRect(12, 58, bounds.right - 12, 76), "problem", "",
                              B_FOLLOW_LEFT_RIGHT | B_FOLLOW_TOP, B_WILL_DRAW);
    problem->SetLowColor(255, 255, 255, 255);
    problem->SetHighColor(200, 0, 0, 255);
    AddChild(problem);

    // The last formulas, one button each.
    for (size_t i = 0; i < fRecent.size(); i++) {
        const float top = 84 + 24 * static_cast<float>(i);
        BMessage* pick = new BMessage(kRecentCommand);
        pick->AddInt32("index", static_cast<int32>(i));
        AddChild(new BButton(BRect(12, top, bounds.right - 12, top + 20), "recent",
                             fRecent[i].c_str(), pick, B_FOLLOW_LEFT | B_FOLLOW_TOP,
                             B_WILL_DRAW | B_NAVIGABLE));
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
    return true;
}
