/*
 * Pairs an owned message with a messenger and sends the one through the other on Invoke.
 */
#include "kit/app/Invoker.h"

#include "kit/app/Message.h"

BInvoker::BInvoker() : fMessage(nullptr) {}

BInvoker::BInvoker(BMessage* message, const BHandler* handler, const BLooper* looper)
    : fMessage(message)
{
    if (handler != nullptr || looper != nullptr)
        SetTarget(handler, looper);
}

BInvoker::BInvoker(BMessage* message, BMessenger target) : fMessage(message), fMessenger(target) {}

BInvoker::~BInvoker()
{
    delete fMessage;
}

status_t BInvoker::SetMessage(BMessage* message)
{
    // Setting the message already held must change nothing: deleting it first would leave fMessage
    // dangling.
    if (message != fMessage) {
        delete fMessage;
        fMessage = message;
    }
    return B_OK;
}

uint32 BInvoker::Command() const
{
    return fMessage != nullptr ? fMessage->what : 0;
}

status_t BInvoker::SetTarget(const BHandler* handler, const BLooper* looper)
{
    status_t result = B_OK;
    fMessenger = BMessenger(handler, looper, &result);
    // A failed lookup also drops the previous target, so a later Invoke cannot reach it by
    // mistake.
    if (result != B_OK)
        fMessenger = BMessenger();
    return result;
}

status_t BInvoker::SetTarget(BMessenger messenger)
{
    fMessenger = messenger;
    return B_OK;
}

BHandler* BInvoker::Target(BLooper** looper) const
{
    return fMessenger.Target(looper);
}

status_t BInvoker::Invoke(BMessage* message)
{
    // An argument replaces the invoker's own message for this call only; fMessage stays as it was,
    // and the argument is not adopted.
    if (message == nullptr)
        message = fMessage;
    if (message == nullptr)
        return B_BAD_VALUE;
    if (!fMessenger.IsValid())
        return B_BAD_PORT_ID;
    return fMessenger.SendMessage(message);
}
