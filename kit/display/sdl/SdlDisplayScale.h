#pragma once

// The scale the desktop asks programs to draw at: Xft.dpi of the X server's resource database
// over 96 (DisplayScale::FromDpi), or 1 when SDL does not show windows through X11 or the
// database names no Xft.dpi. Call it after SDL's video has started.
float DesktopScale();
