/*
 * Adds the two picture items to a menu, flips the choice that a command names, and sets the check
 * marks from the choices.
 */
#include "PictureItems.h"

#include "MessageCodes.h"

#include "Menu.h"
#include "MenuItem.h"
#include "Message.h"

void PictureItems::Add(BMenu* misc)
{
    misc->AddItem(new BMenuItem("Axes", new BMessage(kAxesCommand)));
    misc->AddItem(new BMenuItem("Print Palette", new BMessage(kPrintPaletteCommand)));
}

// Changes only the choices; the check marks stay as they were until Mark is called.
bool PictureItems::Take(uint32 command, Choices* choices)
{
    if (command == kAxesCommand)
        choices->axes = !choices->axes;
    else if (command == kPrintPaletteCommand)
        choices->printPalette = !choices->printPalette;
    else
        return false;
    return true;
}

void PictureItems::Mark(BMenu* misc, const Choices& choices)
{
    if (misc == nullptr)
        return;
    // An item that the menu lacks is skipped.
    if (BMenuItem* item = misc->FindItem(kAxesCommand))
        item->SetMarked(choices.axes);
    if (BMenuItem* item = misc->FindItem(kPrintPaletteCommand))
        item->SetMarked(choices.printPalette);
}
