#!/usr/bin/env python3
"""Measures what an image window costs in memory on a real desktop: the sdl display on an Xvfb
screen with openbox, as the end-to-end suite runs it. Exit status 1 when the budget is missed.

    bench/desktop-memory.py [BUILD_DIR] [--steps N]

BUILD_DIR (else $VORDANE_BUILD_DIR, else build/default under the repository) holds `vordane`.
As a user would, it chooses z --> sqrt(z) in the domain window's Transform menu and then
w --> sqrt(w) in the newest image window's, --steps image windows in all (default 12). After
each, once the program's resident memory has stopped changing, it prints how far the memory
has grown since before the first choice and that growth shared among the image windows open
("all in"), and the growth since the first image window shared among those opened after it
("each further"): the first also brings what the program loads once, for any image window (the
image window's fonts, its menus' window and thread, the allocator's arenas for new threads).
Everything the process holds counts: its heap, its stacks, and the desktop's shared-memory
window buffers mapped into it (given apart as "shared").

An image window may cost at most 3 MB beyond its record's points: after the last step both
figures must keep that. The records of this chain hold about 0.1 MB together
(bench_image_windows, which makes the same chain on the headless display, counts them); they
are not taken off here, so the figures checked are a little above the windows' own cost.
"""

import argparse
import os
import re
import sys
import time

# The end-to-end helpers are imported from the source tree, which gets no compiled files.
sys.dont_write_bytecode = True
ROOT = os.path.dirname(os.path.dirname(os.path.abspath(__file__)))
sys.path.insert(0, os.path.join(ROOT, 'scripts', 'e2e'))
import desktop  # noqa: E402
from desktop import quit_program, settled_domain_window, start_program  # noqa: E402
import drive  # noqa: E402
import soak  # noqa: E402
import xsession as x  # noqa: E402

BUDGET = 3 * 1024 * 1024


def memory(pid):
    """The process's resident bytes in all, and of them those in shared memory."""
    fields = {}
    with open('/proc/%d/status' % pid) as status:
        for line in status:
            name, _, value = line.partition(':')
            if name in ('VmRSS', 'RssShmem'):
                fields[name] = int(value.split()[0]) * 1024
    return fields.get('VmRSS', 0), fields.get('RssShmem', 0)


def settled_memory(pid, timeout=5.0):
    """The resident memory once two looks half a second apart agree within 64 kB."""
    deadline = time.monotonic() + timeout
    last = memory(pid)
    while time.monotonic() < deadline:
        time.sleep(0.5)
        now = memory(pid)
        if abs(now[0] - last[0]) <= 64 * 1024:
            return now
        last = now
    return last


def new_image_window(number, timeout=15.0):
    title = re.compile(r'^%d: W' % number)
    return x.wait_for('image window %d' % number,
                      lambda: next((w for w in x.windows() if title.match(w.title)), None),
                      timeout)


def megabytes(count):
    return count / (1024 * 1024)


def main():
    parser = argparse.ArgumentParser(description=__doc__.split('\n\n')[0])
    desktop.add_build_argument(parser)
    parser.add_argument('--steps', type=int, default=12)
    args = parser.parse_args()
    args.steps = max(1, args.steps)
    program = desktop.built_program(args.build, 'desktop-memory')

    with desktop.session('desktop-memory') as (home, log):
        process = start_program(program, home, log)
        domain = settled_domain_window()
        start, start_shared = settled_memory(process.pid)
        print('before the first choice: resident %.1f MB (shared %.1f MB)' %
              (megabytes(start), megabytes(start_shared)))
        source = domain
        chooser = soak.Chooser(drive.DOMAIN_BAR, drive.DOMAIN_TRANSFORMS, 'z --> sqrt(z)')
        for step in range(1, args.steps + 1):
            chooser.choose(source)
            source = soak.settled(new_image_window(step))
            resident, shared = settled_memory(process.pid)
            all_in = (resident - start) / step
            if step == 1:
                first = resident
            further = (resident - first) / (step - 1) if step > 1 else None
            print('%2d image windows: resident +%6.1f MB (shared +%5.1f MB); a window '
                  '%5.2f MB all in%s' % (step, megabytes(resident - start),
                                         megabytes(shared - start_shared),
                                         megabytes(all_in),
                                         ', %5.2f MB each further' % megabytes(further)
                                         if further is not None else ''), flush=True)
            chooser = soak.Chooser(drive.IMAGE_BAR, drive.IMAGE_TRANSFORMS, 'w --> sqrt(w)')
        quit_program(process, int(domain.wid, 16))

    missed = 0
    for label, value in (('all in', all_in), ('each further', further)):
        if value is None:
            continue
        verdict = 'within' if value <= BUDGET else 'MISSED'
        missed += value > BUDGET
        print('%s %-12s %.2f MB a window, budget 3 MB' % (verdict, label, megabytes(value)))
    return 1 if missed else 0


if __name__ == '__main__':
    sys.exit(main())
