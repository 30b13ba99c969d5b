#include "common/ReturningWindow.h"

#include "common/MessageCodes.h"

#include "kit/app/Message.h"

bool ReturningWindow::QuitRequested()
{
    if (!IsHidden())
        Hide();
    return false;
}

void ReturningWindow::MessageReceived(BMessage* message)
{
    if (message->what != kShowAgain) {
        BWindow::MessageReceived(message);
        return;
    }
    // Shows nest, so only a hidden window is shown; one already on the screen comes to the
    // front.
    if (IsHidden())
        Show();
    else
        Activate();
}

void ReturningWindow::ShowAgain(BWindow* window)
{
    if (window != nullptr)
        window->PostMessage(kShowAgain);
}
