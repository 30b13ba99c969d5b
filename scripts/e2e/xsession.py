"""Acting on an X display as a user would, and looking at it: the windows on the screen with
their titles and content geometry, the mouse and the keyboard through xdotool, screenshots
through ImageMagick's import, and closing a window the way a window manager does.

Needs xdotool, xwininfo (x11-utils) and import (imagemagick); uses only the standard library.
"""

import ctypes
import ctypes.util
import re
import struct
import subprocess
import time
import zlib


class Failure(Exception):
    """A check that did not hold."""


def run(*args):
    return subprocess.run(args, check=True, capture_output=True, text=True).stdout


def run_quiet(*args):
    """The output of a command that may fail (xdotool search finding nothing, say), or ''."""
    return subprocess.run(args, capture_output=True, text=True).stdout


class Window:
    """A client window: its id, title and content area in screen coordinates."""

    def __init__(self, wid, title, x, y, width, height):
        self.wid, self.title = wid, title
        self.x, self.y, self.width, self.height = x, y, width, height

    def __repr__(self):
        return '"%s" at (%d, %d), %d x %d' % (self.title, self.x, self.y, self.width,
                                             self.height)


# One line of `xwininfo -root -tree`: id, "name", (class), size+relative, +absolute.
TREE_LINE = re.compile(r'^\s*(0x[0-9a-f]+) "(.*)": \(.*\)\s+(\d+)x(\d+)[+-]-?\d+[+-]-?\d+'
                       r'\s+\+(-?\d+)\+(-?\d+)\s*$')


def window_tree():
    """The output of `xwininfo -root -tree`. xwininfo gives up when a window goes while it walks
    the tree, as windows do while the program and the window manager start, so a failed walk is
    tried again."""
    for attempt in range(20):
        try:
            return run('xwininfo', '-root', '-tree')
        except subprocess.CalledProcessError:
            if attempt == 19:
                raise
            time.sleep(0.05)


def windows():
    """Every mapped window that has a title, with its content geometry."""
    found = []
    for line in window_tree().splitlines():
        m = TREE_LINE.match(line)
        if not m:
            continue
        wid = m.group(1)
        try:
            state = run('xwininfo', '-id', wid)
        except subprocess.CalledProcessError:
            continue  # gone meanwhile
        if 'Map State: IsViewable' not in state:
            continue
        found.append(Window(wid, m.group(2), int(m.group(5)), int(m.group(6)), int(m.group(3)),
                            int(m.group(4))))
    return found


def wait_for(what, probe, timeout=15.0, interval=0.2):
    """Polls probe() until it gives something true; a Failure naming `what` after timeout."""
    deadline = time.monotonic() + timeout
    while True:
        result = probe()
        if result:
            return result
        if time.monotonic() > deadline:
            raise Failure('timed out waiting for ' + what)
        time.sleep(interval)


def find_window(title):
    matches = [w for w in windows() if w.title == title]
    return matches[0] if len(matches) == 1 else None


def wait_window(title, timeout=15.0):
    return wait_for('a window titled "%s"' % title, lambda: find_window(title), timeout)


def wait_window_gone(title, timeout=15.0):
    wait_for('the window "%s" to close' % title, lambda: find_window(title) is None, timeout)


def screen_size():
    out = run('xwininfo', '-root')
    width = int(re.search(r'Width: (\d+)', out).group(1))
    height = int(re.search(r'Height: (\d+)', out).group(1))
    return width, height


# Mouse and keyboard, in screen coordinates. Every step pauses a little, as a hand would, so
# that the program's tracking loops (which poll the mouse every tenth of a second) see it.

def move(x, y):
    run('xdotool', 'mousemove', '--sync', str(round(x)), str(round(y)))
    time.sleep(0.15)


def click(x, y):
    move(x, y)
    run('xdotool', 'click', '1')
    time.sleep(0.25)


def drag(x0, y0, x1, y1, steps=8):
    move(x0, y0)
    run('xdotool', 'mousedown', '1')
    time.sleep(0.3)
    for i in range(1, steps + 1):
        run('xdotool', 'mousemove', str(round(x0 + (x1 - x0) * i / steps)),
            str(round(y0 + (y1 - y0) * i / steps)))
        time.sleep(0.12)
    time.sleep(0.3)
    run('xdotool', 'mouseup', '1')
    time.sleep(0.3)


def active_window():
    """The id of the window that has the keyboard, as the window manager says."""
    try:
        return int(run('xdotool', 'getactivewindow').strip())
    except (subprocess.CalledProcessError, ValueError):
        return None


def activate(window, x, y):
    """Clicks at (x, y) in the window and waits until the window manager has made it the
    active window, so that keys typed next go to it."""
    click(x, y)
    wait_for('"%s" to become the active window' % window.title,
             lambda: active_window() == int(window.wid, 16), timeout=5)


def keys(*names):
    run('xdotool', 'key', '--delay', '80', *names)
    time.sleep(0.2)


def type_text(text):
    run('xdotool', 'type', '--delay', '80', text)
    time.sleep(0.2)


def close_window(wid):
    """Asks the window to close as a window manager's close box does: a WM_DELETE_WINDOW
    client message. (`xdotool windowclose` would destroy the window behind the program's
    back instead.) Gives the wall-clock time at which the message went out, in seconds."""
    x11 = ctypes.CDLL(ctypes.util.find_library('X11') or 'libX11.so.6')
    x11.XOpenDisplay.restype = ctypes.c_void_p
    x11.XOpenDisplay.argtypes = [ctypes.c_char_p]
    x11.XInternAtom.restype = ctypes.c_ulong
    x11.XInternAtom.argtypes = [ctypes.c_void_p, ctypes.c_char_p, ctypes.c_int]
    x11.XSendEvent.argtypes = [ctypes.c_void_p, ctypes.c_ulong, ctypes.c_int, ctypes.c_long,
                               ctypes.c_void_p]
    x11.XFlush.argtypes = [ctypes.c_void_p]
    x11.XCloseDisplay.argtypes = [ctypes.c_void_p]

    class ClientMessage(ctypes.Structure):
        _fields_ = [('type', ctypes.c_int), ('serial', ctypes.c_ulong),
                    ('send_event', ctypes.c_int), ('display', ctypes.c_void_p),
                    ('window', ctypes.c_ulong), ('message_type', ctypes.c_ulong),
                    ('format', ctypes.c_int), ('l', ctypes.c_long * 5)]

    class Event(ctypes.Union):
        _fields_ = [('xclient', ClientMessage), ('pad', ctypes.c_long * 24)]

    display = x11.XOpenDisplay(None)
    if not display:
        raise Failure('cannot open the X display to close a window')
    try:
        event = Event()
        message = event.xclient
        message.type = 33  # ClientMessage
        message.window = int(wid, 16)
        message.message_type = x11.XInternAtom(display, b'WM_PROTOCOLS', 0)
        message.format = 32
        message.l[0] = x11.XInternAtom(display, b'WM_DELETE_WINDOW', 0)
        message.l[1] = 0  # CurrentTime
        if not x11.XSendEvent(display, message.window, 0, 0, ctypes.byref(event)):
            raise Failure('XSendEvent refused the close message')
        x11.XFlush(display)
        return time.time()
    finally:
        x11.XCloseDisplay(display)


class Screenshot:
    """The whole screen as RGB pixels, also saved as a PNG for people to look at."""

    def __init__(self, path):
        width, height = screen_size()
        self.rgb = subprocess.run(['import', '-window', 'root', '-depth', '8', 'RGB:-'],
                                  check=True, capture_output=True).stdout
        if len(self.rgb) != width * height * 3:
            raise Failure('a screenshot of %d bytes for a %d x %d screen' %
                          (len(self.rgb), width, height))
        self.width, self.height, self.path = width, height, path
        write_png(path, width, height, self.rgb)

    def pixel(self, x, y):
        x, y = int(x), int(y)
        if not (0 <= x < self.width and 0 <= y < self.height):
            return None
        i = (y * self.width + x) * 3
        return tuple(self.rgb[i:i + 3])


def write_png(path, width, height, rgb):
    stride = width * 3
    rows = b''.join(b'\0' + rgb[y * stride:(y + 1) * stride] for y in range(height))

    def chunk(kind, body):
        return (struct.pack('>I', len(body)) + kind + body +
                struct.pack('>I', zlib.crc32(kind + body) & 0xffffffff))

    with open(path, 'wb') as f:
        f.write(b'\x89PNG\r\n\x1a\n')
        f.write(chunk(b'IHDR', struct.pack('>IIBBBBB', width, height, 8, 2, 0, 0, 0)))
        f.write(chunk(b'IDAT', zlib.compress(rows, 6)))
        f.write(chunk(b'IEND', b''))


if __name__ == '__main__':
    # xsession.py close TITLE: asks the one mapped window of that title to close, and prints
    # when the request went out, in microseconds of the wall clock (as bash's EPOCHREALTIME).
    import sys
    if len(sys.argv) != 3 or sys.argv[1] != 'close':
        sys.exit('usage: xsession.py close TITLE')
    target = find_window(sys.argv[2])
    if target is None:
        sys.exit('no window titled "%s"' % sys.argv[2])
    print(int(close_window(target.wid) * 1e6))
