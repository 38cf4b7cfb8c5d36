"""executable_test.py PRODUCT SIBLING SMALL_GAME WITHOUT_HANDLES [TEST]...

WITHOUT_HANDLES starts a Windows program with no standard handles ("none" elsewhere).

A test that opens a window or a dialog has that word in its name, which reserves the screen for it.
"""
import bisect
import codecs
import concurrent.futures
import fcntl
import json
import os
import pathlib
import pty
import re
import select
import shutil
import socket
import stat
import struct
import subprocess
import sys
import tempfile
import termios
import threading
import time
import unittest
import zipfile

sys.path.insert(0, str(pathlib.Path(__file__).resolve().parents[2] / "support"))
import wall_clock  # noqa: E402

PRODUCT, SIBLING, SMALL_GAME, WITHOUT_HANDLES = map(pathlib.Path, sys.argv[1:5])
WINDOWS = PRODUCT.suffix == ".exe"
TITLE = "Gorvath 2: Brineholt"

# Entry points of tests/support/small_guest.
EXITS, WAITS_FOR_BLANKS, SAVES_SETTINGS = 0x100000, 0x100700, 0x100900
UNMAPPED = 0x50000000
FLOAT_ABSOLUTE_VALUE = 0x2D3810  # A routine of the real game that needs no data.

# How long a run of a few seconds, or one that ends in a box or a report, is waited for before the
# test calls it hung: far above what it takes on a loaded machine.
RUN_WAIT = wall_clock.seconds(60)
LONG_RUN_WAIT = wall_clock.seconds(120)


def native(argument):
    """An argument as the program would get it from its own system."""
    if WINDOWS and isinstance(argument, pathlib.Path):
        return "Z:" + str(argument).replace("/", "\\")
    return str(argument)


def tool(*command):
    return subprocess.run(command, check=True, capture_output=True, text=True).stdout


def wait_for(condition):
    deadline = time.monotonic() + LONG_RUN_WAIT
    while not (result := condition()):
        assert time.monotonic() < deadline, "it never happened"
        time.sleep(0.1)
    return result


def press_until_exit(process, title, key):
    """Answers the dialog with this title, as often as it takes. Tells whether it was shown."""
    shown = False

    def answered():
        nonlocal shown
        active = subprocess.run(["xdotool", "getactivewindow", "getwindowname"], capture_output=True)
        if active.stdout.decode().strip() == title:
            tool("xdotool", "key", key)
            shown = True
        return process.poll() is not None
    wait_for(answered)
    return shown


def functions_with_avx(executable, parts=4):
    """The labels of the functions in whose code an AVX instruction (a mnemonic in v) stands.
    The code is read in parts of about equal length that begin at functions, side by side, and
    grep passes on only the labels and those instructions."""
    symbols = tool("llvm-nm-19", "-n", "--defined-only", executable).splitlines()
    starts = sorted({int(address, 16) for address, kind, *_ in map(str.split, symbols)
                     if kind in "tT"})
    cuts = sorted({starts[bisect.bisect_left(starts, starts[0] + (starts[-1] - starts[0]) * n //
                                             parts)] for n in range(1, parts)} if starts else ())
    edges = [None, *cuts, None]

    def part(start, stop):
        bounds = [f"--{name}-address={address:#x}" for name, address in (("start", start),
                                                                         ("stop", stop)) if address]
        listing = subprocess.Popen(["llvm-objdump-19", "-dC", "--no-show-raw-insn",
                                    "--no-leading-addr", *bounds, executable],
                                   stdout=subprocess.PIPE)
        lines = subprocess.run(["grep", "-E", "^<|^[[:space:]]*v"], stdin=listing.stdout,
                               capture_output=True, text=True).stdout
        listing.stdout.close()
        assert listing.wait() == 0, f"llvm-objdump-19 failed on {executable}"
        found = set()
        for line in lines.splitlines():
            if line.startswith("<"):
                function = line.strip()
            else:
                found.add(function)
        return found

    with concurrent.futures.ThreadPoolExecutor(len(edges) - 1) as pool:
        return set().union(*pool.map(part, edges[:-1], edges[1:]))


class BrokenDisplay:
    """A display server that answers the connection's set-up and takes nothing after it: every
    later write of the client's fails as if the display had gone away that moment. The connection
    stays open, so that the client reads no end of it before it writes."""

    def __init__(self):
        self.listener = socket.socket(socket.AF_UNIX)
        for number in range(150, 250):  # the abstract name, which the client tries first
            try:
                self.listener.bind(f"\0/tmp/.X11-unix/X{number}")
                break
            except OSError:
                continue
        self.display = f":{number}"
        self.connections = []
        self.listener.listen()
        threading.Thread(target=self.serve, daemon=True).start()

    def close(self):
        self.listener.close()
        for connection in self.connections:
            connection.close()

    def serve(self):
        while True:
            try:
                connection, _ = self.listener.accept()
            except OSError:
                return
            self.connections.append(connection)
            _, _, _, name, data = struct.unpack("<cxHHHH2x", self.receive(connection, 12))
            self.receive(connection, -name % 4 + name + -data % 4 + data)
            connection.shutdown(socket.SHUT_RD)
            connection.sendall(self.set_up())

    @staticmethod
    def receive(connection, size):
        return connection.recv(size, socket.MSG_WAITALL) if size else b""

    @staticmethod
    def set_up():
        vendor = b"test"
        visual = struct.pack("<IBBHIII4x", 0x21, 4, 8, 256, 0xFF0000, 0xFF00, 0xFF)  # TrueColor
        screen = struct.pack("<IIIIIHHHHHHIBBBB", 0x100, 0x20, 0xFFFFFF, 0, 0, 800, 600, 200, 150,
                             1, 1, 0x21, 0, 0, 24, 1) + struct.pack("<BxH4x", 24, 1) + visual
        body = struct.pack("<IIIIHHBBBBBBBB4x", 1, 0x200000, 0x1FFFFF, 256, len(vendor), 65535, 1,
                           1, 0, 0, 32, 32, 8, 255) + vendor + struct.pack("<BBB5x", 24, 32, 32)
        return struct.pack("<BxHHH", 1, 11, 0, (len(body) + len(screen)) // 4) + body + screen


class Executable(unittest.TestCase):
    def setUp(self):
        scratch = tempfile.TemporaryDirectory(prefix="gv2bh-test.")
        self.addCleanup(scratch.cleanup)
        self.root = pathlib.Path(scratch.name)
        self.home = self.root / "home of ann"
        self.folder = self.home / "game folder"
        self.data = self.home / "セーブ data"
        self.folder.mkdir(parents=True)
        self.install(PRODUCT)

    def install(self, executable, name="gv2bh"):
        shutil.copy(executable, self.folder / (name + PRODUCT.suffix))

    def elf(self, entry, path=None):
        path = path or self.root / "boot.elf"
        path.write_bytes(struct.pack("<4s20xI24x", b"\x7fELF", entry))
        return path

    def disc(self, path, entry=UNMAPPED, boots="SLUS_299.06"):
        files = pathlib.Path(tempfile.mkdtemp(dir=self.root))
        (files / "SYSTEM.CNF").write_text(f"BOOT2 = cdrom0:\\{boots};1\r\n")
        self.elf(entry, files / boots)
        tool("xorriso", "-as", "mkisofs", "-o", path, files)
        return path

    def at_a_prompt(self, *arguments, error=True, **switches):
        """Starts the program as a player types it at a prompt: in a terminal of its own, and on
        Windows by way of cmd, which starts this windowed program without standard handles or a
        console, so that it takes cmd's, its parent's. Wine's cmd hands it its own console, so that
        it is started from cmd as Windows starts it. Without `error`, it has no standard error. Gives
        the exit code and the lines that the terminal showed."""
        terminal, program_side = pty.openpty()
        # Wide, so that no line is wrapped.
        fcntl.ioctl(program_side, termios.TIOCSWINSZ, struct.pack("HHHH", 50, 1000, 0, 0))
        process = self.start(*arguments, output=program_side, through_cmd=True, error=error,
                             **switches)
        os.close(program_side)
        shown = bytearray()
        deadline = time.monotonic() + LONG_RUN_WAIT
        # To its end: once the program, cmd and the console that draws for them have closed it.
        while time.monotonic() < deadline:
            if select.select([terminal], [], [], 1)[0]:
                try:
                    chunk = os.read(terminal, 1 << 16)
                except OSError:  # every writer is gone
                    break
                if not chunk:
                    break
                shown += chunk
        os.close(terminal)
        self.assertLess(time.monotonic(), deadline, "the terminal was never closed")
        # Without the codes with which a console shows or hides its cursor and moves it, where it
        # moves over blanks in place of writing spaces.
        text = re.sub(r"\x1b\[(\d*)C", lambda move: " " * int(move[1] or 1),
                      shown.decode(errors="replace"))
        text = re.sub(r"\x1b\[[0-9;?]*[A-Za-z]", "", text)
        return process.wait(timeout=RUN_WAIT), text.replace("\r", "").splitlines()

    def start(self, *arguments, output=None, handles=True, error=True, through_cmd=False,
              **switches):
        """A switch of None is taken out of the environment. The output goes to the file `output()`
        reads, or to the descriptor `output`. Without `handles` it is started as from the desktop:
        with no standard handles on Windows, with the standard descriptors closed elsewhere. Without
        `error`, standard error is closed (on Windows only through cmd)."""
        environment = {**os.environ, **{name: native(value) for name, value in switches.items()}}
        for name in [name for name, value in switches.items() if value is None]:
            del environment[name]
        # A player's start asks the release service for an update. Here it goes by way of a proxy
        # at a closed port of this machine, so that no test reaches or looks up an outside host.
        environment.update(https_proxy="http://127.0.0.1:9", http_proxy="http://127.0.0.1:9")
        if not WINDOWS:
            environment["HOME"] = str(self.home)
        command = [self.folder / PRODUCT.name, *map(native, arguments)]
        if WINDOWS and through_cmd:  # in its folder, as cmd takes a quoted first word apart
            command = ["wine", "cmd", "/c", native(WITHOUT_HANDLES),
                       *([] if error else ["--output-only"]), PRODUCT.name, *command[1:]]
        elif WINDOWS and handles:
            command = ["wine", *command]
        elif WINDOWS:
            command = ["wine", WITHOUT_HANDLES, native(command[0]), *command[1:]]
        closing = None if handles or WINDOWS else lambda: [os.close(fd) for fd in range(3)]
        if not error and not WINDOWS:
            closing = lambda: os.close(2)
        with open(self.root / "output", "w") as file:
            process = subprocess.Popen(command, env=environment,
                                       cwd=self.folder if through_cmd else self.root,
                                       stdin=None if output is None else output,
                                       stdout=file if output is None else output,
                                       stderr=subprocess.STDOUT, preexec_fn=closing)
        self.addCleanup(process.wait)
        self.addCleanup(process.kill)
        return process

    def exit_code(self, *arguments, **switches):
        return self.start(*arguments, **switches).wait()

    def output(self):
        return (self.root / "output").read_text()

    def log(self):
        return (self.data / "gv2bh.log").read_text()

    def archive(self):
        """The only crash report, once unzip accepts it, as texts by name."""
        def accepted():
            return [path for path in self.data.glob("crash reports/*.zip")
                    if subprocess.run(["unzip", "-t", path], capture_output=True).returncode == 0]
        (path,) = wait_for(accepted)
        self.assertRegex(path.name, r"^gv2bh-[\d.]+-\d{8}-\d{6}\.zip$")
        with zipfile.ZipFile(path) as archive:
            return {name: archive.read(name).decode() for name in archive.namelist()}

    def test_a_developer_gets_the_console_and_no_files(self):
        self.assertEqual(self.exit_code("--limit", "many"), 64)
        self.assertEqual(self.exit_code(self.elf(UNMAPPED)), 2)
        self.assertIn("stopped: a call to 0x50000000, which has no translated", self.output())
        self.assertEqual(self.exit_code(self.elf(FLOAT_ABSOLUTE_VALUE), PS2HOST_CORES="1"), 0)
        self.assertIn("[host] held to cores 0x1 (PS2HOST_CORES)", self.output())
        self.assertEqual(os.listdir(self.folder), [PRODUCT.name])

    def test_the_notes_of_a_start_are_in_the_log_and_not_on_the_players_terminal(self):
        notes = ["[host] SDK routine sceGsSyncPath runs on the host", *(
            f"[host] SDK routine sceMpeg{name} runs via native MPEG-2 video HLE"
            for name in ("Init", "Create", "Delete", "GetPicture", "GetPictureRAW8",
                         "SetDecodeMode", "IsEnd", "IsRefIErr", "Reset", "AddCallback"))]
        disc = self.disc(self.home / "game.iso")
        self.assertEqual(self.exit_code("--game", disc, "--data", self.data, DISPLAY=None), 2)
        (shown,) = self.output().splitlines()
        self.assertTrue(shown.startswith(f"[port] {TITLE} cannot start: "), shown)
        self.assertEqual(self.log().splitlines()[:len(notes)], notes)
        self.assertEqual(self.exit_code("--limit", "many"), 64)  # a developer's terminal is the log
        self.assertEqual(self.output().splitlines()[:len(notes)], notes)
        # A player's option without its path is the player's mistake, told alone, as it was typed.
        for option, path in (("--game", "the disc image's path"), ("--game=", "the disc image's path"),
                             ("--data", "the data directory's path")):
            self.assertEqual(self.exit_code(option), 64)
            told, usage = self.output().splitlines()
            self.assertEqual(told, f"{option} needs {path}")
            self.assertTrue(usage.startswith("usage: "), usage)

    def test_a_named_disc_is_refused_in_the_log(self):
        self.assertEqual(self.exit_code("--game", "absent.iso", PELORIN_DATA=self.data), 66)
        self.assertIn(native(self.folder / "absent.iso") + " cannot be used for", self.log())
        other = self.disc(self.home / "other.iso", boots="SLUS_000.00")
        self.assertEqual(self.exit_code("--game", other, "--data", self.data), 65)
        self.assertIn("(SLUS_299.06): boots SLUS_000.00 instead of SLUS_299.06\n", self.log())
        self.assertIn("is checked by that name alone", self.log())
        self.assertIn("absent.iso", (self.data / "gv2bh.prev.log").read_text())
        self.assertEqual((self.data / "gv2bh.log").read_bytes().endswith(b"\r\n"), WINDOWS)
        files = pathlib.Path(tempfile.mkdtemp(dir=self.root))
        (files / "SYSTEM.CNF").write_text("BOOT2 = cdrom0:\\\r\n")
        tool("xorriso", "-as", "mkisofs", "-o", self.home / "root.iso", files)
        self.assertEqual(self.exit_code("--game", self.home / "root.iso", "--data", self.data), 65)
        self.assertIn("(SLUS_299.06): boots the root directory instead of SLUS_299.06\n", self.log())

    def test_a_refused_disc_is_named_on_the_players_terminal_as_well_as_in_the_log(self):
        cut = self.home / "切れた disc.iso"  # which a console shows in its own characters
        cut.write_bytes(self.disc(self.root / "game.iso").read_bytes()[:40000])
        cannot = f" cannot be used for {TITLE} (SLUS-29906) (SLUS_299.06): "
        for image, code, reason in (
                (self.home / "absent.iso", 66, "cannot be read as a disc image ("),
                (cut, 65, "damaged or incomplete: SYSTEM.CNF does not lie inside the image")):
            line = "[port] " + native(image) + cannot + reason
            with self.subTest(image.name):
                shown_code, shown = self.at_a_prompt("--game", image, "--data", self.data)
                self.assertEqual(shown_code, code)
                self.assertEqual([text.startswith(line) for text in shown if text], [True], shown)
                self.assertEqual(self.log().count(line), 1)
                # Redirected streams: the line once, and none of the notes of the start-up.
                self.assertEqual(self.exit_code("--game", image, "--data", self.data), code)
                self.assertEqual([text.startswith(line) for text in self.output().splitlines()],
                                 [True], self.output())
                # From the desktop, with no standard handles: the log alone, whole.
                process = self.start("--game", image, "--data", self.data, handles=False)
                self.assertEqual(process.wait(timeout=RUN_WAIT), code)
                self.assertEqual(self.log().count(line), 1)
                if not WINDOWS:  # The log takes the descriptor of the closed standard error.
                    subprocess.run([self.folder / PRODUCT.name, "--game", image, "--data",
                                    self.data], stdout=subprocess.DEVNULL, timeout=RUN_WAIT,
                                   preexec_fn=lambda: os.close(2))
                    self.assertEqual(self.log().count(line), 1)

    def test_without_standard_error_the_player_is_told_on_standard_output(self):
        absent = self.home / "absent.iso"
        for arguments, code, line in (
                (["--game", absent, "--data", self.data], 66,
                 "[port] " + native(absent) + " cannot be used for "),
                (["--game"], 64, "--game needs the disc image's path")):
            with self.subTest(arguments[-1]):
                shown_code, shown = self.at_a_prompt(*arguments, error=False)
                self.assertEqual(shown_code, code)
                self.assertEqual(sum(text.startswith(line) for text in shown), 1, shown)

    @unittest.skipIf(WINDOWS, "pipes in the file system are the POSIX systems' own")
    def test_a_pipe_in_place_of_a_file_is_refused_at_once(self):
        self.data.mkdir()
        os.mkfifo(self.data / "pc_settings.ini")
        os.mkfifo(self.root / "pipe.iso")
        cue = self.root / "game.cue"
        cue.write_text('FILE "pipe.iso" BINARY\n  TRACK 01 MODE2/2352\n    INDEX 01 00:00:00\n')
        for image in self.root / "pipe.iso", cue:
            process = self.start("--game", image, "--data", self.data)
            self.assertEqual(process.wait(timeout=RUN_WAIT), 65)
            self.assertIn("not a regular file (a pipe or a device)", self.log())
        self.assertIn("[settings] Cannot read " + native(self.data / "pc_settings.ini"), self.log())

        self.install(SMALL_GAME)  # The search passes over a pipe in the data folder.
        os.mkfifo(self.data / "a.iso")
        disc = self.disc(self.folder / "game.iso", EXITS)
        self.start("--data", self.data, "--no-launcher").wait(timeout=RUN_WAIT)
        self.assertIn(f"[port] disc {native(disc)}\n", self.log())
        self.assertTrue(stat.S_ISFIFO(os.stat(self.data / "pc_settings.ini").st_mode))

    def test_a_disc_drive_or_another_device_named_as_the_disc_is_refused_by_what_it_is(self):
        # A drive holding the game's disc is a block device, whose size the system gives as 0: it
        # was read as an image without SYSTEM.CNF ("not a PlayStation 2 disc"). Only root may make
        # one. A pipe is refused as well, and on Windows a device by its own name, as it stands.
        # On a file system mounted without devices (nodev) root makes the node, which then opens
        # as no device ("Permission denied"): there the test has no drive.
        os.mkfifo(self.root / "pipe.iso")
        devices = [pathlib.Path("/dev/zero"), self.root / "pipe.iso"]
        drive = self.root / "drive.iso"
        try:
            os.mknod(drive, stat.S_IFBLK | 0o644, os.makedev(7, 0))
            os.close(os.open(drive, os.O_RDONLY | os.O_NONBLOCK))
            devices.append(drive)
        except OSError:
            drive.unlink(missing_ok=True)
        if WINDOWS:
            devices += [r"\\.\C:", r"\\.\PhysicalDrive0", r"\\.\CdRom0", r"\\.\pipe\x", "CON", "NUL"]
        for device in devices:
            with self.subTest(device):
                self.assertEqual(self.exit_code("--game", device, "--data", self.data), 65)
                self.assertIn(f"[port] {native(device)} cannot be used for {TITLE} (SLUS-29906) "
                              f"(SLUS_299.06): cannot be read as a disc image (cannot read "
                              f"{native(device)}: not a regular file (a pipe or a device))\n",
                              self.log())

    def test_a_link_that_leads_nowhere_is_no_disc(self):
        (self.home / "game.iso").symlink_to(self.home / "gone.iso")
        self.assertEqual(self.exit_code("--game", self.home / "game.iso", "--data", self.data), 66)
        self.assertIn(f"[port] {native(self.home / 'game.iso')} cannot be used for {TITLE} "
                      "(SLUS-29906) (SLUS_299.06): cannot be read as a disc image (cannot read ",
                      self.log())

    @unittest.skipIf(not WINDOWS, "drive letters, shares and the long forms are Windows' own")
    def test_every_path_that_windows_opens_names_the_disc_at_a_start_and_when_remembered(self):
        self.install(SMALL_GAME)
        disc = self.disc(self.home / "game.iso", EXITS)
        # Wine serves a share of a host as a folder of its prefix.
        prefix = pathlib.Path(os.environ.get("WINEPREFIX", pathlib.Path.home() / ".wine"))
        share = prefix / "dosdevices" / "unc" / "localhost" / self.root.name
        share.parent.mkdir(parents=True, exist_ok=True)
        share.symlink_to(self.home)
        self.addCleanup(share.unlink)
        shutil.copy(disc, self.home / "con.iso")  # a device's name only in a local folder
        drive = native(disc)
        # \??\ is the system's own name of the long form's prefix, as a junction's target is shown.
        for form in (drive, drive.replace("\\", "/"), "\\\\?\\" + drive, "\\??\\" + drive,
                     rf"\\localhost\{share.name}\game.iso", rf"\\localhost\{share.name}\con.iso",
                     rf"\\?\UNC\localhost\{share.name}\game.iso"):
            with self.subTest(form):
                self.assertEqual(self.exit_code("--game", form, "--data", self.data), 0)
                self.assertIn(f"[port] disc {form}\n", self.log())
                self.assertIn(f"disc={form}\n", (self.data / "pc_settings.ini").read_text())
                self.assertEqual(self.exit_code("--no-launcher", "--data", self.data), 0)
                self.assertIn(f"[port] disc {form}\n", self.log())

    def test_a_remembered_disc_that_cannot_be_used_is_named_before_another_is_taken(self):
        self.install(SMALL_GAME)
        self.data.mkdir()
        disc = self.disc(self.data / "game.iso", EXITS)
        for remembered, reason in ((native(self.home / "gone.iso"), "cannot be read as a disc image"),
                                   *([(r"\\.\C:", "cannot be read as a disc image (cannot read "
                                       r"\\.\C:: not a regular file (a pipe or a device))")]
                                     if WINDOWS else [])):
            with self.subTest(remembered):
                (self.data / "pc_settings.ini").write_text(f"disc={remembered}\n")
                self.assertEqual(self.exit_code("--no-launcher", "--data", self.data), 0)
                refused = (f"[port] the settings' disc image {remembered} cannot be used for "
                           f"{TITLE} (SLUS-29906) (SLUS_299.06): {reason}")
                self.assertIn(refused, self.log())
                self.assertLess(self.log().index(refused),
                                self.log().index(f"[port] disc {native(disc)}\n"))

    def test_a_mistyped_command_line_is_a_usage_error_and_no_report(self):
        disc = self.disc(self.home / "game.iso")
        for mistake in (["--nonsense"], ["--timeout"], ["--timeout", "0"], ["--until-frame", "0"],
                        ["--press", "start"], ["--setting", "vsync"], ["-x"], ["--game="],
                        ["--data="], ["--data", ""], ["--budget", "-5"], ["--frames-from", "-5"],
                        ["--key", "abc"], ["--mouse", ""], ["--setting-at", "a@50-10"],
                        ["--memcard", ""], ["--vu-bench", ""], ["--disc", ""],
                        ["--press", "triangel@5"], ["--vu-snapshot", "", "5", "1"],
                        ["--game", "", "--game", disc], ["--data", "", "--data", self.data],
                        ["--mouse", "18446744073709551616:0.5,0.5"], ["--mouse", " -5:0.5,0.5"],
                        ["--mouse", "5:18446744073709551616,0.5"], ["--mouse", "5:1e309,0.5"],
                        ["--mouse", "5:0.5,-5"], ["--press", "cross@5:-5"],
                        ["--press", "pad2x:cross@5"], ["--key", "0x78zz@5"],
                        ["--limit", " 5"], ["--watch", "0x10zz"]):
            self.assertEqual(self.exit_code("--game", disc, "--data", self.data, *mistake), 64,
                             mistake)
            self.assertIn("usage: ", self.output(), mistake)
            self.assertIn(mistake[0], self.output(), mistake)
        self.assertFalse((self.data / "crash reports").exists())
        self.assertEqual(self.exit_code(self.elf(FLOAT_ABSOLUTE_VALUE), "--dump-ram",
                                        self.root / "no/ram.bin"), 0)
        self.assertIn("EE RAM not written: cannot write " + native(self.root / "no/ram.bin"),
                      self.output())

    def test_the_vu_bench_refuses_a_memory_dump_in_one_line(self):
        ram = self.root / "ram.bin"
        self.assertEqual(self.exit_code(self.elf(FLOAT_ABSOLUTE_VALUE), "--dump-ram", ram), 0)
        self.assertEqual(ram.stat().st_size, 32 << 20)
        self.assertEqual(self.exit_code("--vu-bench", ram), 65)
        lines = self.output().splitlines()
        self.assertTrue(lines[-1].startswith(f"vu: {native(ram)} is no file of VU runs: "), lines)
        self.assertEqual([line for line in lines if line.startswith("vu: ")], lines[-1:])

    def test_a_data_folder_that_takes_no_log_is_named_on_the_console(self):
        self.home.joinpath("taken").write_text("a file where the folder should be")
        self.assertEqual(self.exit_code("--game", "absent.iso", "--data", self.home / "taken"), 66)
        self.assertIn("[port] no log can be written in " + native(self.home / "taken"),
                      self.output())
        self.assertEqual(self.output().count("cannot be used for"), 1)

    def test_a_data_folder_on_a_full_disk_is_named_on_the_console_once(self):
        # The log is a link to a device that is always full; a folder in the place of the previous
        # log keeps the link where it is.
        (self.data / "gv2bh.prev.log").mkdir(parents=True)
        (self.data / "gv2bh.log").symlink_to("/dev/full")
        self.assertEqual(self.exit_code("--game", "absent.iso", "--data", self.data), 66)
        self.assertIn(f"[port] the log in {native(self.data)} cannot be written (No space left on "
                      "device): messages go to the console only\n", self.output())
        self.assertEqual(self.output().count("cannot be written"), 1)
        self.assertEqual(self.output().count("absent.iso cannot be used for"), 1)

    def test_without_a_display_the_start_says_why_on_the_terminal_and_leaves_no_report(self):
        disc = self.disc(self.home / "game.iso")
        self.assertEqual(self.exit_code("--game", disc, "--data", self.data, DISPLAY=None), 2)
        self.assertIn(f"[port] {TITLE} cannot start: the game's window could not be opened (",
                      self.output())
        self.assertIn("[host] stopped: the game's window could not be opened (", self.log())
        self.assertFalse((self.data / "crash reports").exists())

    def left_by_an_update(self):
        """The staging folder of an update cut short while it unpacked, its mark in it."""
        staging = self.folder / "update"
        (staging / "new" / "GV2BH-PC-0.4").mkdir(parents=True)
        (staging / ".made-by-updater").write_text("")
        (staging / "new" / "GV2BH-PC-0.4" / "gv2bh.exe").write_text("new exe")
        return staging

    def start_without_a_display(self):
        disc = self.disc(self.home / "game.iso")
        self.assertEqual(self.exit_code("--game", disc, "--data", self.data, DISPLAY=None), 2)

    def test_a_start_removes_an_updates_leftovers_but_not_what_a_link_among_them_leads_to(self):
        cards = self.folder / "cards"
        cards.mkdir()
        (cards / "card0.ps2").write_text("the player's saves")
        staging = self.left_by_an_update()
        (staging / "new" / "GV2BH-PC-0.4" / "cards").symlink_to("../../../cards")
        self.start_without_a_display()
        self.assertEqual(os.listdir(cards), ["card0.ps2"])
        self.assertEqual((cards / "card0.ps2").read_text(), "the player's saves")
        if WINDOWS:  # Wine removes no host's link to a folder: the folder stays the updater's
            self.assertTrue((staging / ".made-by-updater").is_file())
        else:
            self.assertFalse(staging.exists())

    @unittest.skipIf(not WINDOWS, "elsewhere a program's current folder may be removed")
    def test_an_update_folder_that_a_prompt_is_open_in_goes_at_the_first_start_after(self):
        staging = self.left_by_an_update()
        prompt = subprocess.Popen(["wine", "cmd", "/c", "echo open& pause"], cwd=staging,
                                  stdin=subprocess.PIPE, stdout=subprocess.PIPE)
        self.addCleanup(prompt.communicate)
        self.addCleanup(prompt.kill)
        self.assertIn(b"open", prompt.stdout.readline())
        self.start_without_a_display()
        self.assertEqual(os.listdir(staging), [".made-by-updater"])
        prompt.communicate(b"\r\n", timeout=RUN_WAIT)
        self.start_without_a_display()
        self.assertFalse(staging.exists())

    @unittest.skipIf(WINDOWS, "a write to a closed pipe raises a signal on the POSIX systems alone")
    def test_a_terminal_that_goes_away_leaves_the_runs_own_exit_code(self):
        reader, writer = os.pipe()
        os.close(reader)
        self.addCleanup(os.close, writer)
        disc = self.disc(self.home / "game.iso")
        for arguments, code in ((["--limit", "many"], 64), ([self.elf(FLOAT_ABSOLUTE_VALUE)], 0),
                                (["--game", disc, "--data", self.data], 2)):
            process = self.start(*arguments, output=writer, DISPLAY=None)
            self.assertEqual(process.wait(timeout=RUN_WAIT), code, arguments)

    @unittest.skipIf(WINDOWS, "under Wine every program of the prefix draws on its desktop's display")
    def test_a_display_that_goes_away_during_the_run_ends_it_as_stopped(self):
        display = BrokenDisplay()
        self.addCleanup(display.close)
        self.install(SMALL_GAME)
        disc = self.disc(self.home / "game.iso", WAITS_FOR_BLANKS)
        for arguments in (["--window", self.elf(WAITS_FOR_BLANKS)],
                          ["--game", disc, "--data", self.data]):
            process = self.start(*arguments, DISPLAY=display.display, XAUTHORITY="/dev/null",
                                 WAYLAND_DISPLAY=None)
            self.assertEqual(process.wait(timeout=RUN_WAIT), 2, (arguments, self.output()))

    @unittest.skipIf(WINDOWS, "under Wine every program of the prefix draws on its desktop's display")
    def test_a_stopped_run_whose_display_goes_away_ends_with_the_runs_own_code(self):
        screen = subprocess.Popen(["Xvfb", "-displayfd", "1", "-screen", "0", "800x600x24"],
                                  stdout=subprocess.PIPE, stderr=subprocess.DEVNULL, text=True)
        self.addCleanup(screen.wait)
        self.addCleanup(screen.kill)
        display = ":" + screen.stdout.readline().strip()
        process = self.start("--game", self.disc(self.home / "game.iso"), "--data", self.data,
                             DISPLAY=display)
        self.archive()
        wait_for(lambda: subprocess.run(["xdotool", "search", "--name", TITLE],
                                        env={**os.environ, "DISPLAY": display},
                                        capture_output=True).returncode == 0)
        screen.kill()
        self.assertEqual(process.wait(timeout=RUN_WAIT), 2)

    def test_a_unicode_cue_sheet_opens_its_disc_in_the_window_and_a_chd_past_the_readers_limits_not(self):
        # As an editor saves a sheet as "Unicode": UTF-16 after its byte-order mark, here naming
        # its image by a name outside ASCII.
        self.install(SMALL_GAME)
        disc = self.disc(self.home / "Gorväth ディスク.bin", EXITS)
        sheet = self.home / "game.cue"
        sheet.write_bytes(codecs.BOM_UTF16_LE + (f'FILE "{disc.name}" BINARY\r\n'
                                                 "  TRACK 01 MODE1/2048\r\n"
                                                 "    INDEX 01 00:00:00\r\n").encode("utf-16-le"))
        self.assertEqual(self.exit_code("--game", sheet, "--data", self.data), 0, self.output())
        self.assertIn("exited with code 5", self.log())

        # CHD headers alone, of versions 3 and 4 that ask for 2^28 hunks of CD frames in sparse
        # files of 5 GiB that hold their maps, and of version 5 with hunks of 1 GiB. The older ones
        # took 6 GB and seconds before libchdr found their maps empty; they hold more than any disc.
        def header(version, length, *fields):
            data = bytearray(length)
            data[:8] = b"MComprHD"
            struct.pack_into(">II", data, 8, length, version)
            for at, form, value in fields:
                struct.pack_into(form, data, at, value)
            return data
        hunks, cd_hunk = 1 << 28, 8 * 2448
        larger = (f"the CHD holds {hunks * cd_hunk} bytes, more than the 8547991552 of the "
                  "largest disc (a dual-layer DVD)")
        cases = (("v3.chd", header(3, 120, (24, ">I", hunks), (28, ">Q", hunks * cd_hunk),
                                   (76, ">I", cd_hunk)), larger),
                 ("v4.chd", header(4, 108, (24, ">I", hunks), (28, ">Q", hunks * cd_hunk),
                                   (44, ">I", cd_hunk)), larger),
                 ("v5.chd", header(5, 124, (32, ">Q", 400 * 2048), (56, ">I", 1 << 30)),
                  "the CHD's hunk size, 1073741824 bytes, is larger than the 16777216 that this "
                  "reader takes"))
        self.data.mkdir(exist_ok=True)
        for name, data, reason in cases:
            with self.subTest(name):
                image = self.data / name
                with open(image, "wb") as file:
                    file.write(data)
                    file.truncate(5 << 30)
                self.assertEqual(self.exit_code("--game", image, "--data", self.data), 65)
                self.assertIn(f"(SLUS_299.06): cannot be read as a disc image ({reason})\n",
                              self.log())
                self.assertEqual(self.exit_code("--disc", image), 2)
                self.assertIn(f"stopped: cannot open the disc image {native(image)} ({reason})\n",
                              self.output())
        # The search of a data folder passes over them to the disc beside them.
        searched = self.home / "searched"
        searched.mkdir()
        for name, _, _ in cases:
            (self.data / name).rename(searched / name)
        shutil.copy(disc, searched / "game.iso")
        self.assertEqual(self.exit_code("--data", searched, "--no-launcher"), 0)
        self.assertIn(f"[port] disc {native(searched / 'game.iso')}\n",
                      (searched / "gv2bh.log").read_text())

    def test_a_disc_without_its_boot_file_is_refused_and_leaves_no_report(self):
        files = pathlib.Path(tempfile.mkdtemp(dir=self.root))
        (files / "SYSTEM.CNF").write_text("BOOT2 = cdrom0:\\SLUS_299.06;1\r\n")
        tool("xorriso", "-as", "mkisofs", "-o", self.home / "no boot.iso", files)
        self.assertEqual(self.exit_code("--game", self.home / "no boot.iso", "--data", self.data), 65)
        self.assertIn("boot file missing: SLUS_299.06 is not on the disc", self.log())
        self.assertFalse((self.data / "crash reports").exists())

    def test_a_disc_is_found_and_remembered_for_the_window(self):
        self.install(SMALL_GAME)
        self.assertEqual(self.exit_code("--data", self.data), 0)  # the launcher is closed
        self.assertIn("[launcher] data in " + native(self.data), self.log())
        self.assertNotIn("host report", self.log())

        disc = self.disc(self.folder / "ゲーム.ISO", EXITS)
        self.assertEqual(self.exit_code("--data", self.data, "--no-launcher"), 0)
        self.assertIn(f"disc={native(disc)}\n", (self.data / "pc_settings.ini").read_text())
        self.assertEqual(self.exit_code("--data", self.data, "--peek", "100"), 0)
        for expected in "disc candidate " + native(disc), "exited with code 5", "memory at 0x00000100":
            self.assertIn(expected, self.log())

    def test_a_stopped_run_leaves_a_report_and_a_dialog(self):
        for name, age in ("old", 7200), ("new", 60), ("less new", 120):
            capture = self.data / "captures" / name
            capture.mkdir(parents=True)
            for file, size in ("画面.bmp", 4), ("trace.txt", 4), ("large.bin", (16 << 20) + 1):
                (capture / file).write_bytes(bytes(size))
            os.utime(capture, (time.time() - age,) * 2)
        arguments = "--game", self.disc(self.home / "game.iso"), "--data", self.data
        self.assertEqual(self.exit_code(*arguments, PELORIN="1"), 2)
        self.assertFalse((self.data / "crash reports").exists())

        process = self.start(*arguments)
        files = self.archive()
        press_until_exit(process, TITLE, "Escape")
        self.assertEqual(process.returncode, 2)
        self.assertEqual(list(files), ["report.txt", "gv2bh.log", "gv2bh.prev.log",
                                       "pc_settings.ini", "capture/new/画面.bmp"])
        self.assertIn("\r\nWhat happened: it stopped with an error (code 2)\r\n", files["report.txt"])
        self.assertIn("=== host report ===", files["gv2bh.log"])
        if not WINDOWS:  # Wine sets USERPROFILE itself.
            self.assertIn("disc=%USERPROFILE%/game.iso", files["pc_settings.ini"])

    def test_a_window_started_without_standard_handles_writes_its_whole_log(self):
        """As the desktop, a shortcut or `start` start the game on Windows."""
        self.install(SMALL_GAME)
        disc = self.disc(self.home / "game.iso", WAITS_FOR_BLANKS)
        other = self.disc(self.home / "other.iso", boots="SLUS_000.00")
        for arguments, code, line in (
                ([], 0, "[launcher] data in " + native(self.data)),  # closed, as no disc is found
                (["--game", disc, "--until-frame", 30], 0, "stopped: frame 30 reached"),
                (["--game", other], 65, "boots SLUS_000.00 instead of SLUS_299.06\n")):
            process = self.start(*arguments, "--data", self.data, handles=False)
            self.assertEqual(process.wait(timeout=LONG_RUN_WAIT), code, arguments)
            self.assertIn(line, self.log())
        # A mistake in the shortcut's command line, which no terminal shows, is told in a box.
        for mistake in (["--game", disc, "--nonsense"], ["--data="], ["--nonsense"]):
            process = self.start(*mistake, handles=False)
            self.assertTrue(press_until_exit(process, TITLE, "Return"), mistake)
            self.assertEqual(process.returncode, 64, mistake)

        self.start("--game", disc, "--data", self.data, handles=False, PS2HOST_TEST_CRASH=2).wait()
        files = self.archive()
        self.assertIn("[report] a test's crash in 2 s", files["gv2bh.log"])
        self.assertRegex(files["gv2bh.log"], r"\[crash\] exception 0x\w{8} at \w{16} on thread")

    def test_a_players_time_limit_ends_the_window_without_a_report_or_dialog(self):
        self.install(SMALL_GAME)
        disc = self.disc(self.home / "game.iso", WAITS_FOR_BLANKS)
        process = self.start("--game", disc, "--data", self.data, "--timeout", 2)
        self.assertEqual(process.wait(timeout=LONG_RUN_WAIT), 2)
        self.assertIn("stopped: the time limit", self.log())
        self.assertFalse((self.data / "crash reports").exists())

    def test_a_crash_beside_the_window_leaves_a_report_with_its_stack(self):
        self.install(SMALL_GAME)
        disc = self.disc(self.home / "game.iso", WAITS_FOR_BLANKS)
        self.assertNotEqual(self.exit_code("--game", disc, "--data", self.data, PS2HOST_TEST_CRASH=2), 0)
        files = self.archive()
        self.assertIn("What happened: it crashed", files["report.txt"])
        self.assertRegex(files["gv2bh.log"], r"\[crash\] exception 0x\w{8} at \w{16} on thread \d+ "
                         r"\(write 0x0\)\s+((?!\[crash\]).*\n)*"  # Other threads go on writing.
                         r"\[crash\]   gv2bh(.exe)?\+0x\w+ ps2host::.*CrashTestThread"
                         + (":0" if WINDOWS else r"  .*crash_handler.cpp:\d+"))

    def test_a_window_that_stops_answering_reaches_the_freeze_watchdog(self):
        self.install(SMALL_GAME)
        disc = self.disc(self.home / "game.iso", WAITS_FOR_BLANKS)
        process = self.start("--game", disc, "--data", self.data, PS2HOST_TEST_HANG="1:15")
        log = self.data / "gv2bh.log"
        wait_for(lambda: log.exists() and "[freeze] the game answers" in log.read_text())
        process.kill()
        files = self.archive()
        self.assertIn("\r\nWhat happened: it stopped responding (no answer for 10 s",
                      files["report.txt"])
        log = self.log()
        self.assertRegex(log, r"\[freeze\] the game has not answered for 1\d\.\d s\n")
        # Other threads may write in between, while the stack's names are looked up.
        self.assertRegex(log, r"\[freeze\]   the window's thread: .*RunHangTest <- ps2host::\w+ <- ")
        self.assertRegex(log, r"\[freeze\]   the renderer's thread: .*ps2gpu::\w+")
        self.assertRegex(log, r"\[freeze\] the game answers again, after \d+\.\d s\n")
        self.assertIn("[freeze] the game has not answered", files["gv2bh.log"])

    def test_a_profiled_run_writes_a_trace_and_a_sample_report(self):
        self.install(SMALL_GAME)
        trace = self.root / "トレース.json"
        self.assertEqual(self.exit_code(self.elf(WAITS_FOR_BLANKS), "--until-frame", 30, "--sample",
                                        "--timeout", wall_clock.whole_seconds(200),
                                        PS2HOST_PROFILE=trace), 0)
        self.assertIn("stopped: frame 30 reached (--until-frame)", self.output())
        self.assertIn("100.0%  0x00100700", self.output())
        events = json.loads(trace.read_text())["traceEvents"]
        self.assertEqual([event["args"]["value"] for event in events if event["name"] == "frame"],
                         list(range(1, 31)))

    def test_a_process_killed_while_it_saves_leaves_whole_settings(self):
        self.install(SMALL_GAME)
        self.data.mkdir()
        settings = self.data / "pc_settings.ini"
        for attempt in range(8):
            settings.write_text("kept=yes\n")
            process = self.start(self.elf(SAVES_SETTINGS), "--memcard", self.data / "memcard")
            wait_for(lambda: "long=" in settings.read_text())
            time.sleep(attempt / 300)
            process.kill()
            process.wait()
            self.assertRegex(settings.read_text(), r"\A#.*\nkept=yes\nlong=(\w)\1{99999}\n\Z")

    def test_a_report_child_does_not_wait_for_a_parent_that_is_gone(self):
        self.assertEqual(self.exit_code("--crash-report", 4194300, self.data / "gv2bh.log",
                                        PS2HOST_TEST_CRASH=""), 0)
        self.assertEqual(list(self.archive()), ["report.txt"])

    def test_without_avx2_the_sibling_runs_in_its_place(self):
        # Each within a time: a sibling that does not start shows a box, which no one answers here.
        def exit_code(*arguments, **switches):
            return self.start(*arguments, **switches).wait(timeout=LONG_RUN_WAIT)
        self.install(SIBLING, "gv2bh-sse4")
        self.assertEqual(exit_code("--game=absent", "--data", self.data, PS2HOST_TEST_NO_AVX2="0"),
                         66)
        self.assertEqual(os.listdir(self.data), ["gv2bh-sse4.log"])
        self.assertIn("absent cannot be used for", self.output())
        self.assertEqual(exit_code("--nonsense", PS2HOST_TEST_NO_AVX2="1"), 64)
        self.assertIn("unknown option --nonsense", self.output())

        (self.folder / SIBLING.name).write_bytes(b"")
        self.assertEqual(exit_code("--nonsense", PS2HOST_TEST_NO_AVX2=""), 64)

    def test_without_avx2_the_siblings_lines_reach_the_prompts_console(self):
        """Typed at a prompt, the sibling tells the player what the program itself would, there."""
        self.install(SIBLING, "gv2bh-sse4")
        absent = self.home / "absent.iso"
        for arguments, code, line in (
                (["--game", absent, "--data", self.data], 66,
                 "[port] " + native(absent) + " cannot be used for "),
                (["--nonsense"], 64, "unknown option --nonsense")):
            with self.subTest(arguments[0]):
                shown_code, shown = self.at_a_prompt(*arguments, PS2HOST_TEST_NO_AVX2="1")
                self.assertEqual(shown_code, code)
                self.assertEqual(sum(text.startswith(line) for text in shown), 1, shown)

    def test_without_avx2_or_a_sibling_a_dialog_says_so(self):
        process = self.start(PS2HOST_TEST_NO_AVX2="1")
        press_until_exit(process, "Processor not supported", "Return")
        self.assertEqual(process.returncode, 70)
        # A damaged sibling is named the same way: an empty or cut copy, or a text file in its
        # place. A copy cut past its header is not started, to end with a signal once its image
        # cannot be mapped.
        sibling = self.folder / ("gv2bh-sse4" + PRODUCT.suffix)
        whole = SIBLING.read_bytes()
        for name, content in (("empty", b""), ("4 KB", whole[:4096]), ("1 MB", whole[:1 << 20]),
                              ("text", b"not a program\n")):
            with self.subTest(name):
                sibling.write_bytes(content)
                sibling.chmod(0o755)
                process = self.start(PS2HOST_TEST_NO_AVX2="1")
                shown = press_until_exit(process, "Processor not supported", "Return")
                self.assertEqual(process.returncode, 71)
                if WINDOWS:
                    self.assertTrue(shown)
                else:
                    self.assertEqual(self.output(), f"{sibling}: Exec format error\n")

    @unittest.skipIf(WINDOWS, "pipes in the file system and scripts are the POSIX systems' own")
    def test_without_avx2_a_pipe_or_a_script_in_the_siblings_place_is_left_to_the_system(self):
        sibling = self.folder / "gv2bh-sse4"
        os.mkfifo(sibling, 0o755)  # which no one writes to
        process = self.start(PS2HOST_TEST_NO_AVX2="1")
        self.assertEqual(process.wait(timeout=RUN_WAIT), 71)
        self.assertEqual(self.output(), f"{sibling}: Permission denied\n")
        sibling.unlink()
        sibling.write_text("#!/bin/sh\necho \"started as $0 $*\"\nexit 65\n")
        sibling.chmod(0o755)
        self.assertEqual(self.exit_code("--game", "x.iso", PS2HOST_TEST_NO_AVX2="1"), 65)
        self.assertEqual(self.output(), f"started as {sibling} --game x.iso\n")

    @unittest.skipIf(WINDOWS, "Windows says it in a box")
    def test_without_avx2_the_reason_reaches_standard_output_or_a_reader_that_has_gone(self):
        """Without standard error, the check says why on standard output; with a pipe whose reader
        has gone, it still ends with its own code."""
        sibling = self.folder / "gv2bh-sse4"
        for name, code, reason in ((None, 70, "Processor not supported\n\nThis build needs"),
                                   ("text", 71, f"{sibling}: Exec format error\n")):
            with self.subTest(name or "no sibling"):
                if name:
                    sibling.write_text("not a program\n")
                    sibling.chmod(0o755)
                process = self.start(PS2HOST_TEST_NO_AVX2="1", error=False)
                self.assertEqual(process.wait(timeout=RUN_WAIT), code)
                self.assertTrue(self.output().startswith(reason), self.output())
                reader, writer = os.pipe()
                os.close(reader)
                with os.fdopen(writer) as gone:
                    ended = subprocess.run([self.folder / PRODUCT.name], stdout=gone, stderr=gone,
                                           env={**os.environ, "PS2HOST_TEST_NO_AVX2": "1"},
                                           timeout=RUN_WAIT)
                self.assertEqual(ended.returncode, code)

    def test_avx_is_only_where_it_has_been_checked_for(self):
        ours = re.compile(r"\b(ps2host|ps2gpu|lifted|platform|gv2|std)::|<main>")
        guarded = re.compile("avx", re.IGNORECASE)
        with concurrent.futures.ThreadPoolExecutor(2) as pool:
            in_sibling, in_product = pool.map(functions_with_avx, (SIBLING, PRODUCT))
        self.assertEqual([name for name in in_sibling
                          if ours.search(name) and not guarded.search(name)], [])
        self.assertTrue(any(map(ours.search, in_product)))
        self.assertEqual([name for name in in_product if re.search("Processor.*Start|Sibling", name)], [])


unittest.main(argv=sys.argv[:1] + sys.argv[5:])
