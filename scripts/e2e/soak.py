"""Opens three chained image windows from the domain window of a running Vordane and closes
them again, many times over, as a user would on a real desktop.

    soak.py SHOT_DIR ITERATIONS

Each round chooses z --> z^2 in the domain window, w --> sqrt(w) in its image window and
w --> w^2 in that one's, then closes the three with their close boxes, newest first in even
rounds and oldest first in odd ones. Windows are made and destroyed while frames and wake-ups
cross between the program's threads, which is where a race with the desktop shows. The first
round finds the menu bars' labels by looking at the screen; later rounds click where they were,
and each item is clicked where its menu came up. Exit
status 0 when every round went through and the program still runs.
"""

import os
import re
import shutil
import subprocess
import sys
import time

import drive
import xsession as x
from xsession import Failure

CHAIN = [('1: W = Z^2', drive.DOMAIN_BAR, drive.DOMAIN_TRANSFORMS, 'z --> z^2'),
         ('2: W-->sqrt(W)', drive.IMAGE_BAR, drive.IMAGE_TRANSFORMS, 'w --> sqrt(w)'),
         ('3: W-->W^2', drive.IMAGE_BAR, drive.IMAGE_TRANSFORMS, 'w --> w^2')]

IMAGE_TITLE = re.compile(r'^\d+: W')
# The background of the kit's menus.
MENU_BACKGROUND = (250, 250, 250)


def quick_click(px, py):
    # The pointer rests on the spot a moment before the click, as a hand's does, so that the
    # program has seen it arrive.
    x.run('xdotool', 'mousemove', '--sync', str(round(px)), str(round(py)))
    time.sleep(0.05)
    x.run('xdotool', 'click', '1')


def wait_gone(title, timeout=15.0):
    x.wait_for('the window "%s" to close' % title,
               lambda: not x.run_quiet('xdotool', 'search', '--onlyvisible', '--name',
                                       '^%s$' % title.replace('^', '\\^')),
               timeout, interval=0.05)


def screen_pixel(px, py):
    """The colour of one pixel of the screen."""
    rgb = subprocess.run(['import', '-window', 'root', '-crop', '1x1+%d+%d' % (px, py),
                          '-depth', '8', 'RGB:-'], check=True, capture_output=True).stdout
    return tuple(rgb[:3]) if len(rgb) >= 3 else None


def wait_window_quietly(title, timeout):
    try:
        return x.wait_window(title, timeout=timeout)
    except Failure:
        return None


def dump_threads():
    """Where every thread of the program stands, for a round that went wrong, when the caller
    gave the program's process id in VORDANE_APP_PID and gdb is at hand."""
    pid = os.environ.get('VORDANE_APP_PID')
    if not pid or not shutil.which('gdb'):
        return
    path = os.path.join(drive.SHOTS, 'soak-threads.txt')
    with open(path, 'w') as out:
        subprocess.run(['gdb', '-p', pid, '-batch', '-ex', 'thread apply all bt 30'],
                       stdout=out, stderr=subprocess.STDOUT, timeout=120)
    print('the threads of the program are in %s' % path, flush=True)


def settled(window, timeout=10.0):
    """The window as it stands once it stays put: the window manager may place a new window
    where it likes before the program moves it back to its frame, and a click aimed by the
    first place would land elsewhere."""
    deadline = time.monotonic() + timeout
    last = None
    while time.monotonic() < deadline:
        now = x.find_window(window.title)
        if now is not None and last is not None and (now.x, now.y) == (last.x, last.y):
            return now
        last = now
        time.sleep(0.25)
    raise Failure('the window "%s" did not stay in one place' % window.title)


def menu_shown():
    return x.run_quiet('xdotool', 'search', '--onlyvisible', '--name', '^Transform$')


class Chooser:
    """Chooses one item of a window's Transform menu: remembers where the bar label lies in
    the window once it has seen it, and clicks the item where the menu came up."""

    def __init__(self, bar, items, item):
        self.bar, self.items, self.item = bar, items, item
        self.label = None
        self.place = None

    def choose(self, window, evidence=None):
        window = settled(window)
        if self.label is None:
            def labels():
                found = drive.bar_items(window)
                return found if len(found) == len(self.bar) else None
            found = x.wait_for('the menu bar of "%s"' % window.title, labels)
            self.label = (found[self.bar.index('Transform')] - window.x, drive.MENU_BAR / 2)
        for opening in range(4):
            quick_click(window.x + self.label[0], window.y + self.label[1])
            popup = x.wait_window('Transform', timeout=10)
            pitch = popup.height / len(self.items)
            index = self.items.index(self.item)
            # The item and a spot of the menu's own background right of its label, on the
            # screen, wherever the menu came up.
            item = (popup.x + popup.width / 2, popup.y + (index + 0.5) * pitch)
            probe = (popup.x + popup.width - 3, item[1])
            where = (popup.x - window.x, popup.y - window.y)
            if self.place is None:
                self.place = where
            elif where != self.place:
                print('note: the Transform menu of "%s" came up at (%d, %d), not at (%d, %d)' %
                      (window.title, popup.x, popup.y, window.x + self.place[0],
                       window.y + self.place[1]), flush=True)
            if self.menu_seen(probe):
                break
            # The menu's window is on the screen but the user sees none. The user closes it,
            # brings the window to the front with a click into it (a click in a view changes
            # nothing), and opens the menu once more.
            print('note: the Transform menu of "%s" was mapped but not seen' % window.title,
                  flush=True)
            quick_click(window.x + self.label[0], window.y + self.label[1])
            try:
                wait_gone('Transform', timeout=3)
            except Failure:
                x.keys('Escape')
                wait_gone('Transform', timeout=5)
            try:
                x.activate(window, window.x + 40, window.y + window.height - 30)
            except Failure:
                pass
            time.sleep(0.5)
        if evidence:
            x.Screenshot(evidence)
            print('note: clicking the item at (%d, %d), the window at (%d, %d)' %
                  (item[0], item[1], window.x, window.y), flush=True)
        # A click that finds no item there is clicked again, as a user would.
        for attempt in range(5):
            time.sleep(0.1)
            quick_click(*item)
            try:
                wait_gone('Transform', timeout=3)
                return
            except Failure:
                if attempt == 4:
                    raise

    @staticmethod
    def menu_seen(probe, timeout=3.0):
        """Whether the menu shows on the screen where its window is."""
        deadline = time.monotonic() + timeout
        while True:
            if drive.close_to(screen_pixel(*probe), MENU_BACKGROUND, 3):
                return True
            if time.monotonic() > deadline:
                return False
            time.sleep(0.1)


def main():
    drive.SHOTS = sys.argv[1]
    rounds = int(sys.argv[2])
    domain = x.wait_window(drive.DOMAIN_TITLE)
    # Image windows left from an earlier session would share the titles the rounds wait for.
    for window in x.windows():
        if IMAGE_TITLE.match(window.title):
            x.close_window(window.wid)
            wait_gone(window.title)
    choosers = [Chooser(bar, items, item) for _, bar, items, item in CHAIN]
    started = time.monotonic()
    for n in range(rounds):
        try:
            source = domain
            opened = []
            for (title, _, _, _), chooser in zip(CHAIN, choosers):
                chooser.choose(source)
                made = wait_window_quietly(title, 8)
                for _ in range(2):
                    if made is not None:
                        break
                    # The menu closed, but no window came: say so, and choose once more.
                    print('note: round %d: "%s" did not open; the windows were %s' %
                          (n + 1, title, [w.title for w in x.windows()]), flush=True)
                    x.Screenshot(os.path.join(drive.SHOTS, 'soak-missed-%d.png' % (n + 1)))
                    chooser.choose(source, os.path.join(drive.SHOTS, 'soak-menu-%d.png' % (n + 1)))
                    made = wait_window_quietly(title, 15)
                if made is None:
                    raise Failure('"%s" did not open' % title)
                source = made
                opened.append(source)
            for window in (reversed(opened) if n % 2 == 0 else opened):
                x.close_window(window.wid)
                wait_gone(window.title)
        except (Failure, x.subprocess.CalledProcessError) as problem:
            print('FAIL: soak round %d of %d: %s; the windows were %s' %
                  (n + 1, rounds, problem, [w.title for w in x.windows()]), flush=True)
            x.Screenshot(os.path.join(drive.SHOTS, 'soak-failed.png'))
            dump_threads()
            return 1
    print('ok: %d rounds of three chained image windows opened and closed, in %.0f s' %
          (rounds, time.monotonic() - started), flush=True)
    return 0


if __name__ == '__main__':
    sys.exit(main())
