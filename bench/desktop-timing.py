#!/usr/bin/env python3
"""Times Vordane on a real desktop: the sdl display on an Xvfb screen with openbox, as the
end-to-end suite runs it, and checks the budgets: exit status 1 when one is missed.

    bench/desktop-timing.py [BUILD_DIR] [--runs N] [--poll MS]

BUILD_DIR (else $VORDANE_BUILD_DIR, else build/default under the repository) holds `vordane`.
Three times, each measured --runs times (default 5), given as median, min and max:

  (a) start-up: from starting `vordane` to the domain window's first drawn frame, that is, to
      the first look at the window in which its view shows the initial domain (the fill, the
      background and the four corner markers, as the end-to-end test checks them); budget
      150 ms;
  (b) Transform: from the click on "z --> z^2" in the domain window's Transform menu to the new
      image window's first drawn frame (its view's background and axes where they belong);
      budget 50 ms;
  (d) quit: from closing the domain window as a close box does, with every window shown (the
      three of start-up, an image window and "Keys and Mouse"), until the process has ended;
      budget 200 ms.

A budget holds when the median keeps it: the machine may be shared, and one slow run says
more about the other work on it than about the program. For (a) and (b) the time the window
was first mapped is given too. Windows are looked at through Xlib in this process
(scripts/e2e/timing.py) as often as --poll allows; the mean and the longest time between two
looks are printed as the resolution. A frame counts at the end of the look that saw it, so
each figure is late by at most one poll period. The timed click is sent through XTest from this
process, right when the clock starts; the menu is opened with xdotool as the end-to-end driver
does.

When BUILD_DIR holds bench_transform_window, (c) gives the same Transform on the headless
display, click to drawn frame, from that benchmark (it looks every 2 ms), for comparison.
"""

import argparse
import json
import os
import statistics
import subprocess
import sys
import time

# The end-to-end helpers are imported from the source tree, which gets no compiled files.
sys.dont_write_bytecode = True
ROOT = os.path.dirname(os.path.dirname(os.path.abspath(__file__)))
sys.path.insert(0, os.path.join(ROOT, 'scripts', 'e2e'))
import desktop  # noqa: E402
from desktop import quit_program, settled_domain_window, start_program, stop  # noqa: E402
import drive  # noqa: E402
import timing  # noqa: E402
import xsession as x  # noqa: E402


def time_start_up(program, home, log, poll, runs):
    times = []
    for run in range(runs + 1):
        start = time.perf_counter()
        process = start_program(program, home, log)
        mapped, drawn, window = timing.first_frame(poll, start)
        quit_program(process, window)
        if run > 0:  # the first start warms the caches of the disk and of fontconfig
            times.append((mapped, drawn))
        time.sleep(0.3)
    return times


def time_transform(program, home, log, poll, runs):
    process = start_program(program, home, log)
    _, _, domain_id = timing.first_frame(poll, time.perf_counter())
    try:
        domain = settled_domain_window()
        times = []
        for run in range(runs + 1):
            mapped, drawn, window = timing.transform_frame(poll, domain)
            if run > 0:  # the first map loads what the first image window needs
                times.append((mapped, drawn))
            x.close_window(hex(window))
            poll.until_gone(window)
            time.sleep(0.3)
        return times
    finally:
        quit_program(process, domain_id)


def show_every_window(poll, domain):
    """Shows every kind of window a session has besides the three of start-up: an image window
    and the "Keys and Mouse" window (F1). Answers the titles of the windows then mapped."""
    timing.transform_frame(poll, domain)
    x.activate(domain, *drive.view_point(domain, (100, 380)))
    x.keys('F1')
    x.wait_window('Keys and Mouse', timeout=5)
    return sorted({title for window, title in poll.looker.titled()
                   if poll.looker.viewable(window) is not None and title in QUIT_WINDOWS})


# The windows that are to be on the screen when the domain window is closed.
QUIT_WINDOWS = {drive.DOMAIN_TITLE, 'Data', 'Debug', drive.SQUARE_TITLE, 'Keys and Mouse'}


def time_quit(program, home, log, poll, runs):
    """Seconds from closing the domain window, with every window shown, until the process has
    ended, for each run."""
    times = []
    for run in range(runs):
        process = start_program(program, home, log)
        try:
            _, _, domain_id = timing.first_frame(poll, time.perf_counter())
            shown = show_every_window(poll, settled_domain_window())
            if set(shown) != QUIT_WINDOWS:
                raise x.Failure('only %s were shown' % ', '.join(shown))
            time.sleep(0.3)
            start = time.perf_counter()
            x.close_window(hex(domain_id))
            process.wait(10)
            times.append(time.perf_counter() - start)
        finally:
            stop(process)
        time.sleep(0.3)
    return times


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
    return timing.table_row(label, values, decimals=0, width=38)


def main():
    parser = argparse.ArgumentParser(description=__doc__.split('\n\n')[0])
    desktop.add_build_argument(parser)
    parser.add_argument('--runs', type=int, default=5)
    parser.add_argument('--poll', type=float, default=2.0,
                        help='milliseconds to wait between two looks (default 2)')
    args = parser.parse_args()
    args.build = os.path.abspath(args.build)
    program = desktop.built_program(args.build, 'desktop-timing')

    with desktop.session('desktop-timing') as (home, log):
        poll = timing.Poll(timing.Looker(), args.poll / 1000)
        try:
            start_up = time_start_up(program, home, log, poll, args.runs)
            transform = time_transform(program, home, log, poll, args.runs)
            quitting = time_quit(program, home, log, poll, args.runs)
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
    print(table_row('(d) close -> process ended', quitting))
    periods = [p * 1000 for p in poll.periods]
    print('polling: a look every %.1f ms on average, %.1f ms at most (%d looks)' %
          (statistics.mean(periods), max(periods), len(periods)))
    if headless is not None:
        print(table_row('(c) the same on the headless display', headless))

    print()
    missed = 0
    for label, values, budget in (('start -> domain frame drawn', [d for _, d in start_up],
                                   BUDGETS['start']),
                                  ('click -> image frame drawn', [d for _, d in transform],
                                   BUDGETS['transform']),
                                  ('close -> process ended', quitting, BUDGETS['quit'])):
        median = statistics.median(values)
        verdict = 'within' if median <= budget else 'MISSED'
        missed += median > budget
        print('%s %-30s median %4.0f ms, budget %4.0f ms' % (verdict, label, median * 1000,
                                                              budget * 1000))
    return 1 if missed else 0


# The budgets, in seconds, that the median of each figure must keep.
BUDGETS = {'start': 0.150, 'transform': 0.050, 'quit': 0.200}


if __name__ == '__main__':
    sys.exit(main())
