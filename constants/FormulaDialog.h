#pragma once

#include "kit/interface/Window.h"

#include <string>
#include <vector>

class BLooper;
class BStringView;
class BTextView;

// The small window of "Formula...": a one-line text field for a formula in z (in w for an
// image; either letter is taken), which scrolls sideways as the formula grows, a note of what
// may be typed, a line for what is wrong with it, OK and Cancel, and a button for each of the
// last formulas mapped (a long one shown by an excerpt), which puts that formula back into the
// field. Its title names the window it maps for ("Formula for 2: W-->sqrt(W)"); one opened
// while others are open stands beside them rather than over them. Escape, Ctrl+W and the close box
// cancel it.
//
// OK parses the text. A formula that does not parse keeps the dialog open with its reason
// and column ("unknown function 'sinn' at column 1") and maps nothing; the field takes
// formulas as long as the parser does, so one too long is refused by the parser's words, which
// name the limit. One that parses is posted, parsed, as the map chosen in a kFormulaChosen
// message to the target (MapChoiceMessage), remembered, and the dialog closes. The target is
// addressed through the kit's registry of live loopers, so a window that has quit in the
// meantime just does not get it.
class FormulaDialog : public BWindow {
public:
    // Made in the thread of `target`, a plane window, whose title it reads.
    FormulaDialog(BLooper* target, bool ofDomain);
    ~FormulaDialog() override;

    void DispatchMessage(BMessage* message, BHandler* handler) override;
    void MessageReceived(BMessage* message) override;
    bool QuitRequested() override;

    // The last formulas mapped, newest first, shared by every window of the process.
    static std::vector<std::string> Recent();
    static void Remember(const std::string& formula);

    static constexpr int32 kRecentCount = 4;
    static constexpr const char* kTitlePrefix = "Formula for ";

    BTextView* field;
    BStringView* note;
    BStringView* problem;

private:
    void Accept();

    BLooper* fTarget;
    std::vector<std::string> fRecent;
};
