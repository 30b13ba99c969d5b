#pragma once

#include "kit/support/SupportDefs.h"

class BView;

// Gives every window of the program, those on the desktop now and those made later, the
// picture `picture` draws as its icon: the desktop shows it in title bars, the task bar and the
// window switcher. The view belongs to no window; it is drawn once, at its bounds' size in
// pixels, and may be deleted afterwards. B_BAD_VALUE when it cannot be drawn (see
// ViewPictureWriter::Draw).
status_t set_app_icon(BView* picture);
