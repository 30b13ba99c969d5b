"""A real desktop for the benchmarks that measure the program on one: an Xvfb screen with
openbox, as the end-to-end suite starts them, and the program started and ended on it."""

import contextlib
import io
import os
import shutil
import subprocess
import sys
import tempfile

import drive
import xsession as x

ROOT = os.path.dirname(os.path.dirname(os.path.dirname(os.path.abspath(__file__))))


def add_build_argument(parser):
    """BUILD_DIR, the folder that holds `vordane`: else $VORDANE_BUILD_DIR, else build/default
    under the repository."""
    parser.add_argument('build', nargs='?', default=os.environ.get(
        'VORDANE_BUILD_DIR', os.path.join(ROOT, 'build', 'default')))


def built_program(build, who):
    """The `vordane` in the folder `build`, once it and the desktop's tools are at hand; else
    the benchmark `who` exits saying what is missing."""
    program = os.path.join(os.path.abspath(build), 'vordane')
    if not os.access(program, os.X_OK):
        sys.exit('%s: %s is not built' % (who, program))
    for tool in ('Xvfb', 'openbox', 'xdotool', 'xprop', 'xwininfo', 'import'):
        if shutil.which(tool) is None:
            sys.exit('%s: %s is missing (./test.sh installs it)' % (who, tool))
    return program


@contextlib.contextmanager
def session(who):
    """A home of its own and a log for the program, in a temporary folder where the end-to-end
    helpers also leave their screenshots, and the desktop, for as long as the `with` block
    runs: gives (home, log)."""
    with tempfile.TemporaryDirectory(prefix='vordane-%s.' % who) as tmp:
        home = os.path.join(tmp, 'home')
        os.makedirs(home)
        drive.SHOTS = tmp
        with Desktop(home), open(os.path.join(tmp, 'vordane.log'), 'w') as log:
            yield home, log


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


def settled_domain_window():
    """The domain window once it stands where it belongs: menus are found by their place on
    the screen."""
    with contextlib.redirect_stdout(io.StringIO()):
        domain = drive.expect_frame(x.wait_window(drive.DOMAIN_TITLE), (150, 60, 600, 530),
                                    'the domain window')
    if drive.failures:
        raise x.Failure(drive.failures[-1])
    return domain


