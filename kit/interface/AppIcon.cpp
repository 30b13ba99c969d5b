/*
 * Draws a view into a frame and passes that to the display only if drawing succeeded.
 */
#include "kit/interface/AppIcon.h"

#include "kit/display/Display.h"
#include "kit/interface/ViewPictureWriter.h"

status_t set_app_icon(BView* picture)
{
    DisplayFrame icon;
    const status_t status = ViewPictureWriter::Draw(picture, &icon);
    if (status != B_OK)
        return status;
    Display::Current().SetIcon(icon);
    return B_OK;
}
