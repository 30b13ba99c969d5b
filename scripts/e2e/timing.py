"""Timing Vordane on a real desktop: when a window is first drawn, looked at through Xlib in
this process (an XGetImage of the window, a few milliseconds a look where `import` takes some
60 ms), and a click sent through XTest right when a clock starts. The end-to-end driver prints
what it measures with these; bench/desktop-timing.py measures the same many times and checks
the budgets.
"""

import ctypes
import ctypes.util
import re
import statistics
import time

import drive
import xsession as x

IMAGE_TITLE = re.compile(r'^\d+: W = Z\^2$')

# The first image window of z --> z^2 shows no part of the image at 25 pixels a unit (it lies
# at |w| >= 11.52), only the background and the grid. These pixels tell its drawn frame from
# what an undrawn window shows: black, or the screen below it. The third is where the domain
# window shows the domain's fill, so a window that shows the domain window through does not
# count either.
IMAGE_CHECKS = [('background', drive.area_pixel(40, 420, drive.UNIT), drive.BACKGROUND),
                ('background', drive.area_pixel(420, 40, drive.UNIT), drive.BACKGROUND),
                ('background', drive.area_pixel(325, 125, drive.UNIT), drive.BACKGROUND),
                ('real axis', (10, 225), (0, 0, 255)),
                ('imaginary axis', (225, 440), (0, 0, 255))]


class XWindowAttributes(ctypes.Structure):
    _fields_ = [('x', ctypes.c_int), ('y', ctypes.c_int), ('width', ctypes.c_int),
                ('height', ctypes.c_int), ('border_width', ctypes.c_int),
                ('depth', ctypes.c_int), ('visual', ctypes.c_void_p),
                ('root', ctypes.c_ulong), ('class', ctypes.c_int),
                ('bit_gravity', ctypes.c_int), ('win_gravity', ctypes.c_int),
                ('backing_store', ctypes.c_int), ('backing_planes', ctypes.c_ulong),
                ('backing_pixel', ctypes.c_ulong), ('save_under', ctypes.c_int),
                ('colormap', ctypes.c_ulong), ('map_installed', ctypes.c_int),
                ('map_state', ctypes.c_int), ('all_event_masks', ctypes.c_long),
                ('your_event_mask', ctypes.c_long), ('do_not_propagate_mask', ctypes.c_long),
                ('override_redirect', ctypes.c_int), ('screen', ctypes.c_void_p)]


IS_VIEWABLE = 2
ALL_PLANES = 0xffffffff
Z_PIXMAP = 2


class Looker:
    """One Xlib connection that finds windows by title and reads their pixels, fast enough to
    poll for a frame: one tree walk and one XGetImage of a window take a few milliseconds.
    X errors (a window that goes while it is looked at) make a look fail instead of ending the
    process."""

    def __init__(self):
        self.x11 = x11 = ctypes.CDLL(ctypes.util.find_library('X11') or 'libX11.so.6')
        self.xtst = ctypes.CDLL(ctypes.util.find_library('Xtst') or 'libXtst.so.6')
        x11.XOpenDisplay.restype = ctypes.c_void_p
        x11.XOpenDisplay.argtypes = [ctypes.c_char_p]
        x11.XDefaultRootWindow.restype = ctypes.c_ulong
        x11.XDefaultRootWindow.argtypes = [ctypes.c_void_p]
        x11.XQueryTree.argtypes = [ctypes.c_void_p, ctypes.c_ulong,
                                   ctypes.POINTER(ctypes.c_ulong),
                                   ctypes.POINTER(ctypes.c_ulong),
                                   ctypes.POINTER(ctypes.POINTER(ctypes.c_ulong)),
                                   ctypes.POINTER(ctypes.c_uint)]
        x11.XFetchName.argtypes = [ctypes.c_void_p, ctypes.c_ulong,
                                   ctypes.POINTER(ctypes.c_char_p)]
        x11.XFree.argtypes = [ctypes.c_void_p]
        x11.XGetWindowAttributes.argtypes = [ctypes.c_void_p, ctypes.c_ulong,
                                             ctypes.POINTER(XWindowAttributes)]
        x11.XGetImage.restype = ctypes.c_void_p
        x11.XGetImage.argtypes = [ctypes.c_void_p, ctypes.c_ulong, ctypes.c_int, ctypes.c_int,
                                  ctypes.c_uint, ctypes.c_uint, ctypes.c_ulong, ctypes.c_int]
        x11.XGetPixel.restype = ctypes.c_ulong
        x11.XGetPixel.argtypes = [ctypes.c_void_p, ctypes.c_int, ctypes.c_int]
        x11.XDestroyImage.argtypes = [ctypes.c_void_p]
        x11.XFlush.argtypes = [ctypes.c_void_p]
        x11.XCloseDisplay.argtypes = [ctypes.c_void_p]
        self.xtst.XTestFakeButtonEvent.argtypes = [ctypes.c_void_p, ctypes.c_uint, ctypes.c_int,
                                                   ctypes.c_ulong]
        handler_type = ctypes.CFUNCTYPE(ctypes.c_int, ctypes.c_void_p, ctypes.c_void_p)
        self.errors = 0

        def on_error(display, event):
            self.errors += 1
            return 0
        self.handler = handler_type(on_error)  # kept, or ctypes would free the callback
        x11.XSetErrorHandler(self.handler)
        self.display = x11.XOpenDisplay(None)
        if not self.display:
            raise x.Failure('cannot open the X display')
        self.root = x11.XDefaultRootWindow(self.display)

    def _children(self, window):
        root, parent = ctypes.c_ulong(), ctypes.c_ulong()
        children = ctypes.POINTER(ctypes.c_ulong)()
        count = ctypes.c_uint()
        if not self.x11.XQueryTree(self.display, window, ctypes.byref(root), ctypes.byref(parent),
                                   ctypes.byref(children), ctypes.byref(count)):
            return []
        found = [children[i] for i in range(count.value)]
        if children:
            self.x11.XFree(children)
        return found

    def _title(self, window):
        name = ctypes.c_char_p()
        if not self.x11.XFetchName(self.display, window, ctypes.byref(name)) or not name.value:
            return None
        title = name.value.decode('utf-8', 'replace')
        self.x11.XFree(name)
        return title

    def viewable(self, window):
        attributes = XWindowAttributes()
        if not self.x11.XGetWindowAttributes(self.display, window, ctypes.byref(attributes)):
            return None
        return attributes if attributes.map_state == IS_VIEWABLE else None

    def titled(self):
        """Every window with a title, as (id, title), mapped or not."""
        found, pending = [], [self.root]
        while pending:
            window = pending.pop()
            title = self._title(window)
            if title is not None:
                found.append((window, title))
            pending.extend(self._children(window))
        return found

    def find(self, matches):
        """The first mapped window whose title `matches` accepts, or None."""
        for window, title in self.titled():
            if matches(title) and self.viewable(window) is not None:
                return window
        return None

    def pixels(self, window, points):
        """The colours of the window's pixels at `points` (window coordinates), or None when
        the window cannot be read."""
        attributes = self.viewable(window)
        if attributes is None:
            return None
        image = self.x11.XGetImage(self.display, window, 0, 0, attributes.width,
                                   attributes.height, ALL_PLANES, Z_PIXMAP)
        if not image:
            return None
        try:
            colours = []
            for px, py in points:
                if not (0 <= px < attributes.width and 0 <= py < attributes.height):
                    return None
                value = self.x11.XGetPixel(image, int(px), int(py))
                colours.append(((value >> 16) & 255, (value >> 8) & 255, value & 255))
            return colours
        finally:
            self.x11.XDestroyImage(image)

    def close(self):
        self.x11.XCloseDisplay(self.display)

    def click(self):
        """A press and release of the first button where the pointer is, sent at once."""
        self.xtst.XTestFakeButtonEvent(self.display, 1, 1, 0)
        self.xtst.XTestFakeButtonEvent(self.display, 1, 0, 0)
        self.x11.XFlush(self.display)


class Poll:
    """Watches for a window and its first drawn frame, from a start time, and keeps the times
    between looks."""

    def __init__(self, looker, interval):
        self.looker, self.interval = looker, interval
        self.periods = []

    def until_drawn(self, start, matches, checks, timeout=20.0):
        """Seconds from `start` until a window that `matches` was first seen mapped and until it
        first showed every (what, view pixel, colour) of `checks`; gives (mapped, drawn, id)."""
        points = [(p[0], drive.MENU_BAR + p[1]) for _, p, _ in checks]
        window = mapped = last = None
        while True:
            if window is None:
                window = self.looker.find(matches)
            colours = self.looker.pixels(window, points) if window is not None else None
            if colours is None:
                window = None  # unmapped or gone meanwhile: look for it again
            seen = time.perf_counter()
            if last is not None:
                self.periods.append(seen - last)
            last = seen
            if colours is not None:
                if mapped is None:
                    mapped = seen - start
                if all(drive.close_to(c, want) for c, (_, _, want) in zip(colours, checks)):
                    return mapped, seen - start, window
            if seen - start > timeout:
                raise x.Failure('no drawn frame within %.0f s' % timeout)
            time.sleep(self.interval)

    def until_gone(self, window, timeout=10.0):
        deadline = time.monotonic() + timeout
        while self.looker.viewable(window) is not None:
            if time.monotonic() > deadline:
                raise x.Failure('window 0x%x did not close' % window)
            time.sleep(0.02)


def first_frame(poll, start):
    """Seconds from `start` (a time.perf_counter() value) until the domain window was first
    mapped and first drawn as at start-up; gives (mapped, drawn, window id)."""
    return poll.until_drawn(start, lambda title: title == drive.DOMAIN_TITLE,
                            drive.domain_checks())


def open_transform_menu(domain, attempts=3):
    """Opens the domain window's Transform menu and gives where its "z --> z^2" item is. On a
    busy machine a click on the bar now and then shows no menu within the driver's time; then
    Escape closes whatever did open and the bar is clicked again. This part is not timed."""
    for attempt in range(attempts):
        try:
            return drive.open_menu(domain, drive.DOMAIN_BAR, 'Transform',
                                   drive.DOMAIN_TRANSFORMS)['z --> z^2']
        except x.Failure:
            if attempt == attempts - 1:
                raise
            x.keys('Escape')
            time.sleep(0.5)


def transform_frame(poll, domain):
    """Chooses "z --> z^2" in the domain window (an `xsession.Window` where it has settled)
    with a click sent when the clock starts; gives the seconds until the new image window was
    first mapped and first drawn, and its id: (mapped, drawn, window id)."""
    item = open_transform_menu(domain)
    x.move(*item)
    before = {w for w, title in poll.looker.titled() if IMAGE_TITLE.match(title)}
    start = time.perf_counter()
    poll.looker.click()
    mapped, drawn, window = poll.until_drawn(
        start, lambda title: IMAGE_TITLE.match(title) is not None, IMAGE_CHECKS)
    if window in before:
        raise x.Failure('an image window of an earlier choice was still there')
    return mapped, drawn, window


def table_row(label, seconds, decimals=1, width=36):
    """A line of a timing table: how many samples, their median, least and largest in
    milliseconds, `decimals` places each; samples that never came (None) are counted apart."""
    ms = [v * 1000 for v in seconds if v is not None]
    never = len(seconds) - len(ms)
    if not ms:
        return '%-*s %5d %10s %8s %8s   never: %d' % (width, label, 0, '-', '-', '-', never)
    return '%-*s %5d %10.*f %8.*f %8.*f%s' % (width, label, len(ms), decimals,
                                               statistics.median(ms), decimals, min(ms),
                                               decimals, max(ms),
                                               '   never: %d' % never if never else '')
