"""A real desktop for the benchmarks that measure the program on one: an Xvfb screen with
openbox, as the end-to-end suite starts them, and the program started and ended on it."""

import contextlib
import io
import os
import subprocess

import drive
import xsession as x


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


