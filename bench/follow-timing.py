#!/usr/bin/env python3
"""Times "Follow Domain" on a real desktop: the sdl display on an Xvfb screen with openbox, as
the end-to-end suite runs it, and checks the budget: exit status 1 when it is missed.

    bench/follow-timing.py [BUILD_DIR] [--steps N] [--budget MS]

BUILD_DIR (else $VORDANE_BUILD_DIR, else build/default under the repository) holds `vordane`.
The domain is mapped through a chain of three image windows, z --> log(z), then w --> sqrt(w)
from that window and w --> exp(w) from the next, and "Follow Domain" is turned on. The four
windows are put side by side, so that none covers another. Then the whole domain is dragged
with the button held, --steps steps (default 40) of a few pixels each, back and forth; every
press, move and release is sent through XTest from this process, the move right when the clock
starts. A step's time is from the move until the domain window shows the domain at its new
place and each of the three image windows shows a picture other than the one before the move,
the slowest of the four; the medians of each window and of the steps are printed, with min and
max. A window that has not shown a step 2 s after its move is counted as never showing it
(while the button is held) and that step as slower than any. A budget of --budget ms (default 8)
holds when the median step keeps it.

Windows are looked at through Xlib in this process, the part of each window where its picture
changes, one window after the other without a pause; a change counts at the end of the look
that saw it, so each figure is late by at most one round of looks, whose mean and longest time
are printed as the resolution. After each step the windows are given time to settle before the
next move, so each step is timed on its own.
"""

import argparse
import ctypes
import os
import re
import statistics
import sys
import time

# The end-to-end helpers are imported from the source tree, which gets no compiled files.
sys.dont_write_bytecode = True
ROOT = os.path.dirname(os.path.dirname(os.path.abspath(__file__)))
sys.path.insert(0, os.path.join(ROOT, 'scripts', 'e2e'))
import desktop  # noqa: E402
from desktop import quit_program, settled_domain_window, start_program  # noqa: E402
import drive  # noqa: E402
import timing  # noqa: E402
import xsession as x  # noqa: E402

# The chain, by the title pattern of each window and the item that makes it from the one
# before.
CHAIN = [(re.compile(r'^1: W = log\(Z\)$'), 'z --> log(z)'),
         (re.compile(r'^2: W-->sqrt\(W\)$'), 'w --> sqrt(w)'),
         (re.compile(r'^3: W-->exp\(W\)$'), 'w --> exp(w)')]
# Where each window's content goes, side by side on the 1280 x 1024 screen: the domain window
# stays where it starts.
PLACES = [(640, 40), (150, 550), (640, 550)]
# The part of an image view that the chain's pictures of the domain lie in, at 25 pixels a
# unit with 0 at (225, 225): (left, top, width, height) in view pixels.
IMAGE_BOX = (125, 100, 240, 200)
# The drag: a move of this many view pixels a step, to the right and down, then back.
STEP = (3, 2)
SETTLE = 0.25
# A window that has not shown a step this many seconds after the move never shows it while the
# button is held.
GIVE_UP = 2.0


class XImage(ctypes.Structure):
    _fields_ = [('width', ctypes.c_int), ('height', ctypes.c_int), ('xoffset', ctypes.c_int),
                ('format', ctypes.c_int), ('data', ctypes.c_void_p),
                ('byte_order', ctypes.c_int), ('bitmap_unit', ctypes.c_int),
                ('bitmap_bit_order', ctypes.c_int), ('bitmap_pad', ctypes.c_int),
                ('depth', ctypes.c_int), ('bytes_per_line', ctypes.c_int),
                ('bits_per_pixel', ctypes.c_int)]


class Grabber:
    """Reads a part of a window's pixels as bytes, through the looker's connection."""

    def __init__(self, looker):
        self.looker = looker
        self.x11 = looker.x11
        self.x11.XTestFakeMotionEvent = looker.xtst.XTestFakeMotionEvent
        looker.xtst.XTestFakeMotionEvent.argtypes = [ctypes.c_void_p, ctypes.c_int, ctypes.c_int,
                                                     ctypes.c_int, ctypes.c_ulong]

    def grab(self, window, box):
        """The pixels of `box` (left, top, width, height in window coordinates) as bytes, 4 a
        pixel, or None when the window cannot be read."""
        left, top, width, height = box
        image = self.x11.XGetImage(self.looker.display, window, left, top, width, height,
                                   timing.ALL_PLANES, timing.Z_PIXMAP)
        if not image:
            return None
        try:
            ximage = ctypes.cast(image, ctypes.POINTER(XImage)).contents
            return ctypes.string_at(ximage.data, ximage.bytes_per_line * ximage.height), \
                ximage.bytes_per_line
        finally:
            self.x11.XDestroyImage(image)

    def move(self, sx, sy):
        self.looker.xtst.XTestFakeMotionEvent(self.looker.display, -1, int(sx), int(sy), 0)
        self.x11.XFlush(self.looker.display)

    def button(self, down):
        self.looker.xtst.XTestFakeButtonEvent(self.looker.display, 1, 1 if down else 0, 0)
        self.x11.XFlush(self.looker.display)


def colour_at(grabbed, px, py):
    data, stride = grabbed
    offset = py * stride + px * 4
    return data[offset + 2], data[offset + 1], data[offset]


def make_chain(domain):
    """The three image windows of the chain, each made from the one before: their ids and
    their `xsession.Window`s."""
    source, bar, items = domain, drive.DOMAIN_BAR, drive.DOMAIN_TRANSFORMS
    windows = []
    for pattern, item in CHAIN:
        drive.choose(source, bar, 'Transform', items, item)
        found = x.wait_for('the window of "%s"' % item,
                           lambda: next((w for w in x.windows() if pattern.match(w.title)), None))
        windows.append(found)
        time.sleep(0.5)
        source, bar, items = found, drive.IMAGE_BAR, drive.IMAGE_TRANSFORMS
    return windows


def place(windows):
    """Moves the image windows to their places and gives them as they then stand."""
    placed = []
    for window, (left, top) in zip(windows, PLACES):
        x.run('xdotool', 'windowmove', '--sync', window.wid, str(left), str(top))
        time.sleep(0.3)
        placed.append(x.find_window(window.title))
    return placed


def time_steps(grabber, domain, images, steps):
    """Drags the domain `steps` steps with the button held; gives, for each step, the seconds
    from the move to each of the four windows showing it (domain first), and the rounds'
    lengths."""
    looker = grabber.looker
    domain_id = int(domain.wid, 16)
    image_ids = [int(w.wid, 16) for w in images]
    L, T, R, B = drive.DOMAIN
    box = lambda left, top, width, height: (left, top + drive.MENU_BAR, width, height)  # noqa
    image_box = box(*IMAGE_BOX)
    # The domain moves by at most a few steps from where it starts; this part of the view
    # holds it throughout.
    reach = 40
    domain_box = box(int(L) - reach, int(T) - reach, int(R - L) + 2 * reach,
                     int(B - T) + 2 * reach)
    press = ((L + R) / 2, (T + B) / 2)
    grabber.move(*drive.view_point(domain, press))
    time.sleep(0.3)
    grabber.button(True)
    time.sleep(0.5)
    results, rounds = [], []
    offset = [0, 0]
    try:
        for step in range(steps):
            # Out for ten steps, back for ten.
            sign = 1 if (step // 10) % 2 == 0 else -1
            offset = [offset[0] + sign * STEP[0], offset[1] + sign * STEP[1]]
            before = [grabber.grab(w, image_box) for w in image_ids]
            if any(b is None for b in before):
                raise x.Failure('an image window could not be read')
            # Forward, the pixel inside the new lower right corner that the domain did not
            # cover before fills; back, the pixel just outside it, which it covered, clears.
            inside = -1 if sign > 0 else 1
            probe = (int(R + offset[0] + inside - (L - reach)),
                     int(B + offset[1] + inside - (T - reach)))
            wanted = drive.FILL if sign > 0 else drive.BACKGROUND
            start = time.perf_counter()
            grabber.move(*drive.view_point(domain, (press[0] + offset[0],
                                                     press[1] + offset[1])))
            seen = [None] * 4
            last = start
            while None in seen:
                if seen[0] is None:
                    grabbed = grabber.grab(domain_id, domain_box)
                    if grabbed and drive.close_to(colour_at(grabbed, *probe), wanted):
                        seen[0] = time.perf_counter() - start
                for i, window in enumerate(image_ids):
                    if seen[i + 1] is None:
                        grabbed = grabber.grab(window, image_box)
                        if grabbed and grabbed[0] != before[i][0]:
                            seen[i + 1] = time.perf_counter() - start
                now = time.perf_counter()
                rounds.append(now - last)
                last = now
                if now - start > GIVE_UP:
                    break  # what has not shown by now is counted as never shown
            results.append(seen)
            time.sleep(SETTLE)
    finally:
        grabber.move(*drive.view_point(domain, press))
        time.sleep(0.2)
        grabber.button(False)
        time.sleep(0.3)
        del looker
    return results, rounds


def main():
    parser = argparse.ArgumentParser(description=__doc__.split('\n\n')[0])
    desktop.add_build_argument(parser)
    parser.add_argument('--steps', type=int, default=40)
    parser.add_argument('--budget', type=float, default=8.0,
                        help='milliseconds the median step may take (default 8)')
    args = parser.parse_args()
    args.build = os.path.abspath(args.build)
    program = desktop.built_program(args.build, 'follow-timing')

    with desktop.session('follow-timing') as (home, log):
        looker = timing.Looker()
        grabber = Grabber(looker)
        process = start_program(program, home, log)
        try:
            _, _, domain_id = timing.first_frame(timing.Poll(looker, 0.002),
                                                 time.perf_counter())
            domain = settled_domain_window()
            images = place(make_chain(domain))
            drive.choose(domain, drive.DOMAIN_BAR, 'Misc', drive.DOMAIN_MISC, 'Follow Domain')
            time.sleep(0.5)
            results, rounds = time_steps(grabber, domain, images, args.steps)
        finally:
            quit_program(process, domain_id)
            looker.close()  # before the X server goes

    print('%s on %d cores, load average %s' % (args.build, os.cpu_count(),
                                                ' '.join(open('/proc/loadavg').read().split()[:3])))
    print()
    print('%-36s %5s %10s %8s %8s' % ('move ->', 'steps', 'median ms', 'min ms', 'max ms'))
    names = ['domain window'] + ['"%s"' % pattern.pattern.strip('^$').replace('\\', '')
                                 for pattern, _ in CHAIN]
    for i, name in enumerate(names):
        print(timing.table_row('  ' + name + ' shows it', [r[i] for r in results]))
    steps = [None if None in r else max(r) for r in results]
    print(timing.table_row('  all four show it', steps))
    print('looking: a round of the four windows every %.1f ms on average, %.1f ms at most' %
          (statistics.mean(rounds) * 1000, max(rounds) * 1000))
    print()
    # A step that never showed counts as the slowest.
    median = statistics.median([float('inf') if v is None else v for v in steps]) * 1000
    verdict = 'within' if median <= args.budget else 'MISSED'
    print('%s move -> all four windows show it   median %4.1f ms, budget %4.1f ms' %
          (verdict, median, args.budget))
    return 0 if median <= args.budget else 1


if __name__ == '__main__':
    sys.exit(main())
