"""Drives a running Vordane on an X display as a user would, and checks what the screen shows.

    drive.py SHOT_DIR

The program must have been started on $DISPLAY; when VORDANE_E2E_GO names a pipe, the program
waits for a line on it, which the driver writes once it is ready to look, so that it can time
the first frame. Screenshots go to SHOT_DIR. Lines that start with "time:" give what the
session measured; budgets are checked by bench/desktop-timing.py, not here. Every check that
fails is reported and the session goes on where it can; a step that needs a window an earlier
step failed to open is skipped. Exit status 0 when every check held. The session ends with the
program still running: closing the domain window, and watching the program end, is the
caller's part.
"""

import math
import os
import sys
import time

import xsession as x
from xsession import Failure

DOMAIN_TITLE = 'Vordane, Z-plane'
SQUARE_TITLE = '1: W = Z^2'
ROOT_TITLE = '2: W-->sqrt(W)'

# Fixed colours of both kinds of view.
BACKGROUND = (222, 222, 200)
FILL = (220, 220, 0)
# The fill of the first extra branch copy (k = 2): ((8k - 36) mod 256, (-10k - 36) mod 256,
# 45k mod 256).
COPY_2 = ((8 * 2 - 36) % 256, (-10 * 2 - 36) % 256, (45 * 2) % 256)
# Colour table entries 1, 2, 3 and 5, which mark the lower left, lower right, upper right and
# upper left corners and their images. Each entry is the screen palette's nearest colour to the
# requested one; our palette holds these four exactly.
MARKERS = [('red (entry 1)', (255, 0, 0)), ('green (entry 2)', (0, 255, 0)),
           ('blue (entry 3)', (0, 0, 255)), ('purple (entry 5)', (181, 0, 181))]

# Both kinds of view start at 25 pixels a unit with z = 0 at the centre of their bounds; the
# view lies below a 20-pixel menu bar and fills the 451 by 471 window, so its bounds are
# (0, 0, 450, 450) and the centre is (225, 225).
MENU_BAR = 20
CENTRE = (225.0, 225.0)
UNIT = 25.0
# The initial domain: domainRect = (origin.x + 60, origin.y - 140, origin.x + 140,
# origin.y - 60) = (285, 85, 365, 165) pixels, the square from 2.4 + 2.4i to 5.6 + 5.6i.
DOMAIN = (285.0, 85.0, 365.0, 165.0)
DOMAIN_CORNERS = [complex(2.4, 2.4), complex(5.6, 2.4), complex(5.6, 5.6), complex(2.4, 5.6)]

failures = []


def ok(text):
    print('ok: ' + text, flush=True)


def measured(text):
    """A time the session measured. The log shows it; bench/desktop-timing.py checks budgets."""
    print('time: ' + text, flush=True)


def fail(text):
    failures.append(text)
    print('FAIL: ' + text, flush=True)


def close_to(actual, expected, tolerance=2):
    return actual is not None and all(abs(a - e) <= tolerance for a, e in zip(actual, expected))


# --- Geometry of the views ---------------------------------------------------------------------

def to_pixel(w, ppu=UNIT):
    """Where the complex number w lies in a view: (origin.x + re * ppu, origin.y - im * ppu)."""
    return CENTRE[0] + w.real * ppu, CENTRE[1] - w.imag * ppu


def grid_step(ppu):
    """The finest grid circle spacing in pixels, by the rule both views draw their grid with."""
    s0 = ppu * 40 / 25
    if round(s0 / 35) < 3:
        return s0
    s1 = s0 / 4
    return s1 / 4 if round(s1 / 30) >= 3 else s1


def grid_clearance(px, py, ppu):
    """How far the centre of view pixel (px, py) lies from the nearest grid line or circle.
    The grid's lines run through z = 0 at 0, 90, +-30 and +-60 degrees. Since a one-pixel line
    may sit on a pixel's edge or its middle, both placements are measured."""
    step = grid_step(ppu)
    best = float('inf')
    for shift in (0.0, 0.5):
        dx = px + 0.5 - (CENTRE[0] + shift)
        dy = py + 0.5 - (CENTRE[1] + shift)
        r = math.hypot(dx, dy)
        k = max(1, round(r / step))
        best = min(best, abs(r - k * step))
        for degrees in (0, 90, 30, -30, 60, -60):
            a = math.radians(degrees)
            best = min(best, abs(dx * math.sin(a) + dy * math.cos(a)))
    return best


def clearest(candidates, ppu):
    """Of the candidate view pixels, the one farthest from the grid, which is drawn last and
    would cover a sample."""
    return max(candidates, key=lambda p: grid_clearance(p[0], p[1], ppu))


def marker_pixel(px, py, ppu):
    """A pixel fully inside the marker square filled over (px - 1, py - 2, px + 2, py + 1)
    (inclusive edges, so it covers [px - 1, px + 3) by [py - 2, py + 2)), clear of the grid."""
    columns = range(math.ceil(px - 1), math.floor(px + 3))
    rows = range(math.ceil(py - 2), math.floor(py + 2))
    return clearest([(c, r) for c in columns for r in rows], ppu)


def area_pixel(px, py, ppu, reach=3):
    """A pixel near (px, py), well inside a filled area, clear of the grid."""
    c, r = math.floor(px), math.floor(py)
    return clearest([(c + i, r + j) for i in range(-reach, reach + 1)
                     for j in range(-reach, reach + 1)], ppu)


# --- Looking at the screen ---------------------------------------------------------------------

def view_point(window, p):
    """The screen position of view pixel p of a window with a menu bar."""
    return window.x + p[0], window.y + MENU_BAR + p[1]


def expect_pixels(shot_name, window, checks, timeout=10.0):
    """Waits until every (what, view pixel, colour) of `checks` shows on the screen in
    `window`; fails naming the pixels that never did. The last screenshot stays in the shot
    directory under shot_name."""
    path = os.path.join(SHOTS, shot_name + '.png')
    deadline = time.monotonic() + timeout
    while True:
        shot = x.Screenshot(path)
        wrong = []
        for what, p, colour in checks:
            sx, sy = view_point(window, p)
            actual = shot.pixel(sx, sy)
            if not close_to(actual, colour):
                wrong.append('%s at view pixel (%d, %d): %s, expected %s' %
                             (what, p[0], p[1], actual, colour))
        if not wrong:
            return shot
        if time.monotonic() > deadline:
            raise Failure('%s (see %s):\n    %s' % (shot_name, path, '\n    '.join(wrong)))
        time.sleep(0.3)


def expect_frame(window, frame, what, settle=5.0):
    """The content area of `window` against a frame (left, top, right, bottom) with inclusive
    edges, allowing two pixels where a window manager rounds. A window manager may first put a
    new window where it likes and the program then moves it back, so the frame is given a few
    seconds to settle. Gives the window as it stands last."""
    left, top, right, bottom = frame
    want = (left, top, right - left + 1, bottom - top + 1)
    deadline = time.monotonic() + settle
    while True:
        have = (window.x, window.y, window.width, window.height)
        if close_to(have, want) or time.monotonic() > deadline:
            break
        time.sleep(0.2)
        window = x.find_window(window.title) or window
    if close_to(have, want):
        ok('%s: content at (%d, %d), %d x %d' % ((what,) + have))
    else:
        fail('%s: content at (%d, %d), %d x %d; expected (%d, %d), %d x %d, from the frame %s' %
             ((what,) + have + want + (frame,)))
    return window


def bar_items(window):
    """The horizontal centres, in screen coordinates, of the labels on a window's menu bar,
    found as runs of dark pixels separated by gaps."""
    shot = x.Screenshot(os.path.join(SHOTS, 'menu-bar.png'))
    inked = []
    for i in range(window.width):
        column = [shot.pixel(window.x + i, window.y + j) for j in range(3, MENU_BAR - 3)]
        inked.append(any(p is not None and sum(p) < 450 for p in column))
    items, start, gap = [], None, 0
    for i, ink in enumerate(inked + [False] * 8):
        if ink:
            if start is None:
                start = i
            end, gap = i, 0
        elif start is not None:
            gap += 1
            if gap >= 6:
                items.append(window.x + (start + end) / 2)
                start = None
    return items


def open_menu(window, bar_labels, menu, item_labels):
    """Opens `menu` on the window's bar, by its place among the labels the user sees, and
    gives the screen position of each item's middle, by label."""
    def labels():
        found = bar_items(window)
        return found if len(found) == len(bar_labels) else None
    items = x.wait_for('the menu bar of "%s" to show %d labels' % (window.title, len(bar_labels)),
                       labels)
    x.click(items[bar_labels.index(menu)], window.y + MENU_BAR / 2)
    popup = x.wait_window(menu, timeout=5)
    pitch = popup.height / len(item_labels)
    if not 12 <= pitch <= 40:
        raise Failure('the "%s" menu is %d pixels high for %d items' %
                      (menu, popup.height, len(item_labels)))
    x.Screenshot(os.path.join(SHOTS, 'menu-%s.png' % menu.lower()))
    return {label: (popup.x + popup.width / 2, popup.y + (i + 0.5) * pitch)
            for i, label in enumerate(item_labels)}


def choose(window, bar_labels, menu, item_labels, item):
    """Opens `menu` on the window's bar and chooses `item`, both by their places among the
    labels the user sees, and waits for the menu to close."""
    x.click(*open_menu(window, bar_labels, menu, item_labels)[item])
    x.wait_window_gone(menu, timeout=5)


DOMAIN_BAR = ['File', 'Transform', 'Misc']
IMAGE_BAR = ['Transform', 'Misc']
# The Transform menus' items in their order (only the place of the chosen one matters).
DOMAIN_TRANSFORMS = ['z --> z^2', 'z --> z^3', 'z --> sqrt(z)', 'z --> cbrt(z)',
                     'z --> sqrt(z^2+c)', 'z --> sqrt((z-a)(z-b))', 'z --> z+sqrt(z^2-1)',
                     'z --> exp(z)', 'z --> log(z)', 'z --> sin(z)', 'z --> cos(z)',
                     'z --> tan(z)', 'z --> arc sin(z)', 'z --> arc cos(z)', 'z --> arc tan(z)',
                     'z --> z*', 'z --> c/z', 'z --> c/z*', 'z --> cz', 'z --> z+c',
                     'z --> z + c/z', 'z --> z*exp(2pi*i*a/b)', 'z --> (az+b)/(cz+d)',
                     'z --> -(dz-b)/(cz-a)', 'z --> sinh(z)', 'z --> cosh(z)', 'z --> tanh(z)',
                     'z --> arc sinh(z)', 'z --> arc cosh(z)', 'z --> arc tanh(z)',
                     'Formula\u2026']
# An image window's Transform menu has the same maps in the same order, in w, and the same
# last item.
IMAGE_TRANSFORMS = [label.replace('z', 'w') for label in DOMAIN_TRANSFORMS]
# The domain window's Misc menu.
DOMAIN_MISC = ['Use Circle Shape', 'Zoom level = 0', 'press = to zoom in', 'press - to zoom out',
               'click & drag rectangle', 'click in corners to resize',
               'use arrow keys to move rect slightly',
               'hold shift and/or option for finer movement', 'angles are in the range [0,2pi)',
               'Translate Domain', 'Follow Domain', 'Grid Lines', 'More Lines', 'Fewer Lines',
               'Axes', 'Print Palette', 'Save Picture\u2026', 'Show Data Window',
               'Show Debug Window', 'Keys and Mouse\u2026', 'About Vordane']


def rectangle_marker_checks(rect, prefix):
    """The markers the domain view draws at the corners of a rectangle (L, T, R, B): entry 1
    over (L - 1, B - 2, L + 2, B + 1), 2 over (R - 2, B - 2, R + 1, B + 1), 3 over
    (R - 2, T - 1, R + 1, T + 2) and 5 over (L - 1, T - 1, L + 2, T + 2)."""
    L, T, R, B = rect
    squares = [(L - 1, B - 2), (R - 2, B - 2), (R - 2, T - 1), (L - 1, T - 1)]
    return [('%s%s marker' % (prefix, name),
             clearest([(left + i, top + j) for i in range(4) for j in range(4)], UNIT), colour)
            for (name, colour), (left, top) in zip(MARKERS, squares)]


def corner_checks(corners, ppu, prefix=''):
    checks = []
    for (name, colour), w in zip(MARKERS, corners):
        px, py = to_pixel(w, ppu)
        checks.append(('%s%s marker of %s' % (prefix, name, w), marker_pixel(px, py, ppu),
                       colour))
    return checks


# --- The session -------------------------------------------------------------------------------

def start_up():
    """The three windows of start-up, where they belong."""
    screen_w, screen_h = x.screen_size()
    right, bottom = screen_w - 1, screen_h - 1
    # The log window: left 6, top = screen bottom - 166, bottom = screen bottom - 6, right 900
    # when the screen reaches beyond 906, else screen right - 6.
    debug = (6, bottom - 166, 900 if right > 906 else right - 6, bottom - 6)
    frames = {'Data': (6, 550, 250, 800), 'Debug': debug, DOMAIN_TITLE: (150, 60, 600, 530)}
    found = {title: x.wait_window(title) for title in frames}
    for title, frame in frames.items():
        found[title] = expect_frame(found[title], frame, 'window "%s"' % title)
    return found


def domain_checks():
    """What the domain view shows at start-up, as (what, view pixel, colour): the initial
    domain filled, over the background, with a marker at each corner."""
    L, T, R, B = DOMAIN
    checks = [('domain fill', area_pixel((L + R) / 2, (T + B) / 2, UNIT), FILL),
              ('background', area_pixel(100, 380, UNIT), BACKGROUND)]
    return checks + rectangle_marker_checks(DOMAIN, 'domain ')


def domain_drawing(found):
    """The initial domain drawn in the domain view."""
    expect_pixels('01-start', found[DOMAIN_TITLE], domain_checks())
    ok('the domain view shows the initial square, filled, with its four corner markers')


def first_frame(poll, go):
    """Starts the program, which waits for a line on the pipe `go`, and prints how long after
    that its domain window was first drawn."""
    with open(go, 'w') as pipe:
        start = time.perf_counter()
        pipe.write('go\n')
    mapped, drawn, _ = timing.first_frame(poll, start)
    measured('the domain window was first drawn %.0f ms after the program started (mapped at '
             '%.0f ms)' % (drawn * 1000, mapped * 1000))


def map_square(domain, poll):
    """z --> z^2 from the domain window: a new window beside the domain window, whose image,
    once zoomed out far enough to hold it, is filled and carries the corner images. How long
    the new window took to be drawn is printed for the log."""
    mapped, drawn, _ = timing.transform_frame(poll, domain)
    x.wait_window_gone('Transform', timeout=5)
    measured('"%s" was first drawn %.0f ms after the click on "z --> z^2" (mapped at %.0f ms)' %
             (SQUARE_TITLE, drawn * 1000, mapped * 1000))
    image = x.wait_window(SQUARE_TITLE)
    # The domain window's frame moved right by its width plus 40.
    image = expect_frame(image, (640, 60, 1090, 530), 'window "%s"' % SQUARE_TITLE)

    # The square's image lies at |w| >= 2.4^2 * 2 = 11.52, beyond the 9 units the view shows
    # at 25 pixels a unit; nine steps of "-" (x 0.8 each) bring its top corner, 62.72i, inside.
    x.activate(image, *view_point(image, (40, 420)))  # a click in an image view does nothing
    x.keys(*['minus'] * 9)
    ppu = UNIT
    for _ in range(9):
        ppu *= 0.8
    corners = [z * z for z in DOMAIN_CORNERS]
    # Points of the image well inside it: the squares of points at least 0.8 from the domain's
    # edges.
    inner = [complex(4.4, 3.6), complex(3.4, 4.6), complex(4.6, 3.2)]
    checks = [('fill at %s' % (z * z), area_pixel(*to_pixel(z * z, ppu), ppu), FILL)
              for z in inner]
    checks += corner_checks(corners, ppu)
    expect_pixels('02-square', image, checks)
    ok('"%s" shows the filled image and the four corner images in the marker colours' %
       SQUARE_TITLE)
    return image


def map_root(square):
    """w --> sqrt(w) from the first image window: the square comes back, with its other branch
    at -w as a copy, in a window 60 right of and 20 below its source."""
    choose(square, IMAGE_BAR, 'Transform', IMAGE_TRANSFORMS, 'w --> sqrt(w)')
    image = x.wait_window(ROOT_TITLE)
    image = expect_frame(image, (square.x + 60, square.y + 20, square.x + 60 + square.width - 1,
                         square.y + 20 + square.height - 1),
                 'window "%s" (60 right of and 20 below its source)' % ROOT_TITLE)
    # The principal root of the squared domain is the domain itself (arguments in [0, 2pi)
    # halve to [0, pi)), drawn at 25 pixels a unit again; copy 2 is its negative.
    checks = [('fill at 4+4i', area_pixel(*to_pixel(complex(4, 4)), UNIT), FILL),
              ('copy fill at -4-4i', area_pixel(*to_pixel(complex(-4, -4)), UNIT), COPY_2)]
    checks += corner_checks(DOMAIN_CORNERS, UNIT)
    checks += corner_checks([-z for z in DOMAIN_CORNERS], UNIT, 'copy ')
    expect_pixels('03-root', image, checks)
    ok('"%s" shows the domain again and its negative copy, with the corner images' %
       ROOT_TITLE)
    return image


def held_drag(found, root):
    """With "Follow Domain" on, drags the whole domain in six steps with the button held, as
    XTEST (remote desktops, input tools) drives it: at every step the domain is drawn under the
    pointer, and the image two steps down the chain (the principal root of the square, which is
    the domain itself) shows it there too, before the button is let go. Then the domain goes
    back where it was and the switch is turned off again."""
    domain = found[DOMAIN_TITLE]
    choose(domain, DOMAIN_BAR, 'Misc', DOMAIN_MISC, 'Follow Domain')
    L, T, R, B = DOMAIN
    press = ((L + R) / 2, (T + B) / 2)
    x.move(*view_point(domain, press))
    x.run('xdotool', 'mousedown', '1')
    time.sleep(0.3)
    try:
        for i in range(1, 7):
            dx, dy = 10 * i, 8 * i
            x.run('xdotool', 'mousemove', *[str(round(c)) for c in
                                              view_point(domain, (press[0] + dx, press[1] + dy))])
            # A point only the moved domain covers, and one only the domain at the press did.
            new = ('fill where the domain is now', area_pixel(R + dx - 5, B + dy - 5, UNIT), FILL)
            old = ('no fill where it was', area_pixel(L + 4, T + 4, UNIT), BACKGROUND)
            expect_pixels('08-held-%d' % i, domain, [new, old], timeout=3)
            expect_pixels('08-held-%d-root' % i, root, [
                ('fill where the domain is now', new[1], FILL),
                ('no fill where it was', old[1], BACKGROUND)], timeout=3)
    finally:
        x.run('xdotool', 'mousemove', *[str(round(c)) for c in view_point(domain, press)])
        time.sleep(0.3)
        x.run('xdotool', 'mouseup', '1')
        time.sleep(0.3)
    expect_pixels('08-held-back', domain, domain_checks())
    choose(domain, DOMAIN_BAR, 'Misc', DOMAIN_MISC, 'Follow Domain')
    ok('a held drag in six steps showed the domain under the pointer at every step, and the '
       'image following it moved with it')


def enter_constant(found):
    """Types 3 into the real part of a and presses Enter: the field is rewritten from the
    stored constant in the fields' own form, so it then shows exactly what the real part of b
    (3 at start) shows."""
    data = found['Data']
    # Fields (left, top, right, bottom) in the constants view, which fills the window.
    areal, breal = (10, 100, 60, 115), (10, 120, 60, 135)

    def field(shot, frame):
        left, top, right, bottom = frame
        return [shot.pixel(data.x + i, data.y + j)
                for j in range(top, bottom + 1) for i in range(left, right + 1)]

    # A click at the right end of the field puts the caret after the text.
    x.activate(data, data.x + areal[2] - 4, data.y + (areal[1] + areal[3]) / 2)
    x.keys(*['BackSpace'] * 12)
    x.type_text('3')
    typed = x.Screenshot(os.path.join(SHOTS, '04-typed.png'))
    if field(typed, areal) == field(typed, breal):
        raise Failure('the field "areal" looked like "breal" before Enter was pressed')
    x.keys('Return')
    # Another window takes the focus, so that no caret is drawn in the field.
    domain = found[DOMAIN_TITLE]
    x.activate(domain, *view_point(domain, (40, 420)))  # outside the domain: changes nothing

    def rewritten():
        shot = x.Screenshot(os.path.join(SHOTS, '05-entered.png'))
        return field(shot, areal) == field(shot, breal)
    x.wait_for('the field "areal" to show 3 in the form of "breal" (see 05-entered.png)',
               rewritten, timeout=10)
    ok('3 and Enter in the field "areal" stored the constant and rewrote the field as "%8.4f"')


def drag_corner(found):
    """Drags the domain's lower right corner from (365, 165) to (395, 205): the domain becomes
    (285, 85, 395, 205), its markers move with the corners, and the old corner lies inside."""
    domain = found[DOMAIN_TITLE]
    x.drag(*view_point(domain, (363, 163)), *view_point(domain, (395, 205)))
    checks = [('fill at the old corner', area_pixel(364, 164, UNIT, reach=1), FILL),
              ('fill in the added part', area_pixel(388, 196, UNIT), FILL)]
    checks += rectangle_marker_checks((285, 85, 395, 205), '')
    expect_pixels('06-dragged', domain, checks)
    ok('dragging the lower right corner resized the domain to (285, 85, 395, 205)')


def domain_active(found):
    """After start-up the domain window has the keys, so that "=" works straight away."""
    domain = found[DOMAIN_TITLE]
    x.wait_for('"%s" to be the active window after start-up' % DOMAIN_TITLE,
               lambda: x.active_window() == int(domain.wid, 16), timeout=5)
    ok('the domain window is the active window after start-up')


def first_move_kept(found):
    """The user's first drag of a window by its title bar moves it for good."""
    data = found['Data']
    x.drag(data.x + 100, data.y - 10, data.x + 140, data.y + 20)
    time.sleep(1.5)
    moved = x.find_window('Data')
    if moved is None or not close_to((moved.x, moved.y), (data.x + 40, data.y + 30)):
        raise Failure('the Data window did not stay where it was dragged: %s, expected (%d, %d)' %
                      (moved, data.x + 40, data.y + 30))
    found['Data'] = moved
    ok('the first drag of the Data window moved it to (%d, %d) for good' % (moved.x, moved.y))


def set_field(data, frame, text):
    """Replaces the text of a field of the constants window by typing."""
    left, top, right, bottom = frame
    x.activate(data, data.x + right - 4, data.y + (top + bottom) / 2)
    x.keys(*['BackSpace'] * 12)
    x.type_text(text)


def modal_alert(found):
    """With c = d = 0, "z --> (az+b)/(cz+d)" alerts "0-divide": a dialog window, the transient
    of the domain window, which it blocks until answered."""
    data, domain = found['Data'], found[DOMAIN_TITLE]
    creal, dimag = (10, 140, 60, 155), (70, 160, 120, 175)
    set_field(data, creal, '0')
    set_field(data, dimag, '0')
    x.keys('Return')
    choose(domain, DOMAIN_BAR, 'Transform', DOMAIN_TRANSFORMS, 'z --> (az+b)/(cz+d)')
    alert = x.wait_window('0-divide', timeout=5)
    props = x.run('xprop', '-id', alert.wid, 'WM_TRANSIENT_FOR', '_NET_WM_WINDOW_TYPE')
    x.Screenshot(os.path.join(SHOTS, '07-alert.png'))
    transient = [int(word, 16) for word in props.split() if word.startswith('0x')]
    problems = []
    if transient != [int(domain.wid, 16)]:
        problems.append('WM_TRANSIENT_FOR is not the domain window (%s): %s' % (domain.wid, props))
    if '_NET_WM_WINDOW_TYPE_DIALOG' not in props:
        problems.append('the window type is not a dialog: %s' % props)
    # Answered, the alert goes, and c and d are set back for whatever comes after.
    x.wait_for('the alert to have the keys', lambda: x.active_window() == int(alert.wid, 16),
               timeout=5)
    x.keys('Return')
    x.wait_window_gone('0-divide', timeout=5)
    set_field(data, creal, '1')
    set_field(data, dimag, '1')
    x.keys('Return')
    if problems:
        raise Failure('; '.join(problems))
    ok('the "0-divide" alert is a dialog window, the transient of the domain window')


def window_icon(found):
    """The windows carry Vordane's icon, which the desktop reads from _NET_WM_ICON."""
    problems = []
    for title in (DOMAIN_TITLE, 'Data', 'Debug'):
        props = x.run('xprop', '-id', found[title].wid, '_NET_WM_ICON')
        if 'Icon (128 x 128)' not in props:
            problems.append('"%s" has no 128 x 128 icon: %s' % (title, props[:80]))
    if problems:
        raise Failure('; '.join(problems))
    ok('the domain, Data and Debug windows carry the 128 x 128 icon')


def main():
    global SHOTS, timing
    SHOTS = sys.argv[1]
    os.makedirs(SHOTS, exist_ok=True)

    def step(name, action, *args):
        try:
            return action(*args)
        except (Failure, x.subprocess.CalledProcessError) as problem:
            fail('%s: %s' % (name, problem))
            return None

    # The timing helpers use this module's: they must find this very module (its shot folder,
    # its failures), not load a second copy of the file, and only once it is whole.
    sys.modules.setdefault('drive', sys.modules[__name__])
    import timing
    poll = timing.Poll(timing.Looker(), 0.002)
    try:
        return session(step, poll)
    finally:
        poll.looker.close()


def session(step, poll):
    go = os.environ.get('VORDANE_E2E_GO')
    if go:
        step('first frame', first_frame, poll, go)
    found = step('start-up', start_up)
    if found is None:
        return 1
    step('active window', domain_active, found)
    step('icon', window_icon, found)
    step('domain drawing', domain_drawing, found)
    square = step('z --> z^2', map_square, found[DOMAIN_TITLE], poll)
    root = None
    if square is not None:
        root = step('w --> sqrt(w)', map_root, square)
    else:
        fail('w --> sqrt(w): skipped, there is no "%s" window' % SQUARE_TITLE)
    if root is not None:
        step('held drag', held_drag, found, root)
    else:
        fail('held drag: skipped, there is no "%s" window' % ROOT_TITLE)
    step('constants', enter_constant, found)
    step('corner drag', drag_corner, found)
    step('first move', first_move_kept, found)
    step('modal alert', modal_alert, found)
    return 1 if failures else 0


if __name__ == '__main__':
    sys.exit(main())
