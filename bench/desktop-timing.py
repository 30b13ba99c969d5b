#!/usr/bin/env python3
"""Times Vordane on a real desktop: the sdl display on an Xvfb screen with openbox, as the
end-to-end suite runs it. It measures and prints; it checks no budget.

    bench/desktop-timing.py [BUILD_DIR] [--runs N] [--poll MS]

BUILD_DIR (else $VORDANE_BUILD_DIR, else build/default under the repository) holds `vordane`.
Two latencies, each measured --runs times (default 5), given as median, min and max:

  (a) start-up: from starting `vordane` to the domain window's first drawn frame, that is, to
      the first look at the window in which its view shows the initial domain (the fill, the
      background and the four corner markers, as the end-to-end test checks them);
  (b) Transform: from the click on "z --> z^2" in the domain window's Transform menu to the new
      image window's first drawn frame (its view's background and axes where they belong).

For each, the time the window was first mapped is given too. The window is looked at through
Xlib in this process (an XGetImage of the window, a few milliseconds a look where `import`
takes some 60 ms), as often as --poll allows; the mean and the longest time between
two looks are printed as the resolution. A frame counts at the end of the look that saw it, so
each figure is late by at most one poll period. The timed click is sent through XTest from this
process, right when the clock starts; the menu is opened with xdotool as the end-to-end driver
does.

When BUILD_DIR holds bench_transform_window, (c) gives the same Transform on the headless
display, click to drawn frame, from that benchmark (it looks every 2 ms), for comparison.
"""

import argparse
import contextlib
import ctypes
import ctypes.util
import io
import json
import os
import re
import shutil
import statistics
import subprocess
import sys
import tempfile
import time

# The end-to-end helpers are imported from the source tree, which gets no compiled files.
sys.dont_write_bytecode = True
ROOT = os.path.dirname(os.path.dirname(os.path.abspath(__file__)))
sys.path.insert(0, os.path.join(ROOT, 'scripts', 'e2e'))
import drive  # noqa: E402
import xsession as x  # noqa: E402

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


class Desktop:
    """An Xvfb screen of 1280 x 1024 with openbox, as the end-to-end suite starts them, for as
    long as the `with` block runs; DISPLAY names it meanwhile."""

    def __init__(self, home):
        self.home = home
        self.processes = []

    def __enter__(self):
        try:
            self._start()
        except BaseException:
            self.__exit__(None, None, None)
            raise
        return self

    def _start(self):
        read, write = os.pipe()
        self.processes.append(subprocess.Popen(
            ['Xvfb', '-displayfd', str(write), '-screen', '0', '1280x1024x24', '-nolisten', 'tcp',
             '-noreset'], pass_fds=(write,), stdout=subprocess.DEVNULL,
            stderr=subprocess.DEVNULL))
        os.close(write)
        with os.fdopen(read) as numbers:
            number = numbers.readline().strip()
        if not number:
            raise x.Failure('Xvfb did not start')
        os.environ['DISPLAY'] = ':' + number
        os.environ.pop('WAYLAND_DISPLAY', None)
        self.processes.append(subprocess.Popen(
            ['openbox', '--sm-disable'], env=dict(os.environ, HOME=self.home,
                                                  XDG_CONFIG_HOME=os.path.join(self.home,
                                                                               '.config')),
            stdout=subprocess.DEVNULL, stderr=subprocess.DEVNULL))
        x.wait_for('openbox to take over the screen',
                   lambda: 'window id' in subprocess.run(
                       ['xprop', '-root', '_NET_SUPPORTING_WM_CHECK'], capture_output=True,
                       text=True).stdout, timeout=10, interval=0.1)

    def __exit__(self, *problem):
        for process in reversed(self.processes):
            stop(process)


def stop(process, grace=2.0):
    """Ends a process this script started: TERM, then KILL after `grace` seconds."""
    if process.poll() is None:
        process.terminate()
        try:
            process.wait(grace)
        except subprocess.TimeoutExpired:
            process.kill()
            process.wait()


def start_program(program, home, log):
    return subprocess.Popen([program], env=dict(os.environ, HOME=home, SDL_VIDEODRIVER='x11'),
                            stdout=log, stderr=subprocess.STDOUT)


def quit_program(process, window):
    """Closes the domain window as a close box does, which ends the program."""
    x.close_window(hex(window))
    try:
        process.wait(5)
    except subprocess.TimeoutExpired:
        stop(process)


def time_start_up(program, home, log, poll, runs):
    times = []
    for run in range(runs + 1):
        start = time.perf_counter()
        process = start_program(program, home, log)
        mapped, drawn, window = poll.until_drawn(start, lambda t: t == drive.DOMAIN_TITLE,
                                                 drive.domain_checks())
        quit_program(process, window)
        if run > 0:  # the first start warms the caches of the disk and of fontconfig
            times.append((mapped, drawn))
        time.sleep(0.3)
    return times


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


def time_transform(program, home, log, poll, runs):
    process = start_program(program, home, log)
    try:
        _, _, domain_id = poll.until_drawn(time.perf_counter(),
                                           lambda t: t == drive.DOMAIN_TITLE,
                                           drive.domain_checks())
        # The menu is found by its place on the screen, so the window must have settled where
        # it belongs first.
        with contextlib.redirect_stdout(io.StringIO()):
            domain = drive.expect_frame(x.wait_window(drive.DOMAIN_TITLE), (150, 60, 600, 530),
                                        'the domain window')
        if drive.failures:
            raise x.Failure(drive.failures[-1])
        times = []
        for run in range(runs + 1):
            item = open_transform_menu(domain)
            x.move(*item)
            before = {w for w, title in poll.looker.titled() if IMAGE_TITLE.match(title)}
            start = time.perf_counter()
            poll.looker.click()
            mapped, drawn, window = poll.until_drawn(
                start, lambda t: IMAGE_TITLE.match(t) is not None, IMAGE_CHECKS)
            if window in before:
                raise x.Failure('an image window of an earlier run was still there')
            if run > 0:  # the first map loads what the first image window needs
                times.append((mapped, drawn))
            x.close_window(hex(window))
            poll.until_gone(window)
            time.sleep(0.3)
        return times
    finally:
        quit_program(process, domain_id)


def headless_transform(build):
    """The headless benchmark's times for the same Transform in seconds, one a choice, or None
    when it is not built."""
    program = os.path.join(build, 'bench_transform_window')
    if not os.access(program, os.X_OK):
        return None
    env = {k: v for k, v in os.environ.items() if k not in ('DISPLAY', 'WAYLAND_DISPLAY')}
    out = subprocess.run([program, '--benchmark_format=json'], capture_output=True, text=True,
                         check=True, env=env).stdout
    runs = json.loads(out)['benchmarks']
    return [r['real_time'] / 1000 for r in runs if r.get('run_type') == 'iteration']


def table_row(label, values):
    ms = [v * 1000 for v in values]
    return '%-38s %5d %10.0f %8.0f %8.0f' % (label, len(ms), statistics.median(ms), min(ms),
                                             max(ms))


def main():
    parser = argparse.ArgumentParser(description=__doc__.split('\n\n')[0])
    parser.add_argument('build', nargs='?', default=os.environ.get(
        'VORDANE_BUILD_DIR', os.path.join(ROOT, 'build', 'default')))
    parser.add_argument('--runs', type=int, default=5)
    parser.add_argument('--poll', type=float, default=2.0,
                        help='milliseconds to wait between two looks (default 2)')
    args = parser.parse_args()
    args.build = os.path.abspath(args.build)
    program = os.path.join(args.build, 'vordane')
    if not os.access(program, os.X_OK):
        sys.exit('desktop-timing: %s is not built' % program)
    for tool in ('Xvfb', 'openbox', 'xdotool', 'xprop', 'xwininfo', 'import'):
        if shutil.which(tool) is None:
            sys.exit('desktop-timing: %s is missing (./test.sh installs it)' % tool)

    with tempfile.TemporaryDirectory(prefix='vordane-desktop-timing.') as tmp:
        home = os.path.join(tmp, 'home')
        os.makedirs(home)
        drive.SHOTS = tmp
        with Desktop(home), open(os.path.join(tmp, 'vordane.log'), 'w') as log:
            poll = Poll(Looker(), args.poll / 1000)
            try:
                start_up = time_start_up(program, home, log, poll, args.runs)
                transform = time_transform(program, home, log, poll, args.runs)
            finally:
                poll.looker.close()  # before the X server goes
        headless = headless_transform(args.build)

    print('%s on %d cores, load average %s' % (args.build, os.cpu_count(),
                                                ' '.join(open('/proc/loadavg').read().split()[:3])))
    print()
    print('%-38s %5s %10s %8s %8s' % ('', 'runs', 'median ms', 'min ms', 'max ms'))
    print(table_row('(a) start -> domain window mapped', [m for m, _ in start_up]))
    print(table_row('    start -> domain frame drawn', [d for _, d in start_up]))
    print(table_row('(b) click -> image window mapped', [m for m, _ in transform]))
    print(table_row('    click -> image frame drawn', [d for _, d in transform]))
    periods = [p * 1000 for p in poll.periods]
    print('polling: a look every %.1f ms on average, %.1f ms at most (%d looks)' %
          (statistics.mean(periods), max(periods), len(periods)))
    if headless is not None:
        print(table_row('(c) the same on the headless display', headless))

if __name__ == '__main__':
    main()
