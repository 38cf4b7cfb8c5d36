"""product_test.py PRODUCT MAKE_BOOT_DISC REHEARSAL [TEST]...

The program on the made-up boot disc. The product itself runs the game's start-up and, led by
presses, its menus to the first player's build menu; the rehearsal, which passes the routines on
the boot path that are not written yet, goes on to the boot sequence.
"""
import os
import pathlib
import re
import struct
import subprocess
import sys
import tempfile
import time
import unittest
import zipfile

PRODUCT, MAKE_BOOT_DISC, REHEARSAL = map(pathlib.Path, sys.argv[1:4])
# With BOOT_SPLASHES=first the splash test follows the first splash alone, from the ISO with the
# software GS: the sanitizers' builds take too long over both splashes in all three ways.
FIRST_SPLASH_ONLY = os.environ.get("BOOT_SPLASHES") == "first"
WINDOWS = PRODUCT.suffix == ".exe"
TITLE = "Gorvath 2: Brineholt"
# On the way that the presses below take (the start-up, the menus' loading, screen I's menu and
# its first player's build menu) every routine is written: the run is stopped once the build menu
# has loaded its pack and waits for input.
UNTIL_THE_BUILD_MENU = ("--virtual-time", "--until-frame", "1300")
# Screen I's menu takes the pads by frame 600 or so; the presses come well after. Down moves its
# cursor to the first player's build and cross opens it; each press is shorter than the pad's
# repeat, so that it counts once.
TO_THE_BUILD_MENU = ("--press", "down@900-902", "--press", "cross@960-965")


def native(argument):
    if WINDOWS and isinstance(argument, pathlib.Path):
        return "Z:" + str(argument).replace("/", "\\")
    return str(argument)


def wait_for(condition):
    deadline = time.monotonic() + 120
    while not (result := condition()):
        assert time.monotonic() < deadline, "it never happened"
        time.sleep(0.1)
    return result


def frame_pixels(path):
    """A frame dump's pixels as (red, green, blue) by (x, y)."""
    data = path.read_bytes()
    offset, = struct.unpack_from("<I", data, 10)
    width, height = struct.unpack_from("<ii", data, 18)
    def pixel(x, y):
        row = y if height < 0 else abs(height) - 1 - y
        start = offset + 4 * (row * width + x)
        blue, green, red = data[start:start + 3]
        return red, green, blue
    return pixel


# The splashes as the disc maker draws them, at full strength. Each field line shows on two rows
# of the frame, and each texel lands on its own pixel: the points lie on the first and last pixels
# of tiles and bands, where a picture one texel off would show.
def first_splash(x, y):
    index = x // 40 | (y // 32) << 4
    return (index & 15) * 16 + 8, (index >> 4) * 16 + 8, 0x40


def second_splash(x, y):
    index = (x + 2 * (y & ~1)) // 8 & 0xFF
    return index, 255 - index, index * 7 & 0xFF


TILE_EDGES = [(40 * column + dx, 32 * row + dy) for column in range(0, 16, 2) for row in range(14)
              for dx, dy in ((0, 0), (39, 31))]
BAND_EDGES = [(x, y) for y in (1, 301) for x in range(640) if (x + 2 * (y & ~1)) % 24 in (0, 7)]


def strength(pixel, picture, points):
    """The alpha (0 to 128) at which the GS added the picture to black at every point, or None.
    The software GS truncates the blend and the GPU rounds it, so each channel may be 1 off."""
    pairs = [pair for x, y in points for pair in zip(pixel(x, y), picture(x, y))]
    def error(alpha):
        return max(abs(shown - value * alpha / 128) for shown, value in pairs)
    alpha = min(range(129), key=error)
    return alpha if error(alpha) <= 1 else None


class Product(unittest.TestCase):
    def setUp(self):
        scratch = tempfile.TemporaryDirectory(prefix="gv2bh-boot.")
        self.addCleanup(scratch.cleanup)
        self.root = pathlib.Path(scratch.name)
        self.folder = self.root / "game"
        self.folder.mkdir()
        for program in PRODUCT, REHEARSAL:
            (self.folder / program.name).write_bytes(program.read_bytes())
            (self.folder / program.name).chmod(0o755)
        subprocess.run(["wine"] * WINDOWS + [MAKE_BOOT_DISC, native(self.root)], check=True,
                       capture_output=True)

    def start(self, *arguments, program=PRODUCT):
        # The update check goes by way of a closed port of this machine, so no outside host is asked.
        environment = {"https_proxy": "http://127.0.0.1:9", "http_proxy": "http://127.0.0.1:9"}
        if not WINDOWS:
            environment["HOME"] = str(self.root)
        if program == REHEARSAL and "--timeout" not in arguments:
            # The rehearsal's runs are long for the sanitizers' builds.
            arguments = (*arguments, "--timeout", "240")
        command = ["wine"] * WINDOWS + [self.folder / program.name, *map(native, arguments)]
        with open(self.root / "output", "w") as output:
            process = subprocess.Popen(command, env={**os.environ, **environment}, cwd=self.root,
                                       stdout=output, stderr=subprocess.STDOUT)
        self.addCleanup(process.wait)
        self.addCleanup(process.kill)
        return process

    def archive(self, data):
        """The only crash report, once unzip accepts it, as texts by name."""
        def accepted():
            return [path for path in data.glob("crash reports/*.zip")
                    if subprocess.run(["unzip", "-t", path], capture_output=True).returncode == 0]
        (path,) = wait_for(accepted)
        with zipfile.ZipFile(path) as archive:
            return {name: archive.read(name).decode() for name in archive.namelist()}

    @staticmethod
    def press_once(process, key, title=TITLE):
        """Presses the key if a window of that title is in front; true once the process ends."""
        active = subprocess.run(["xdotool", "getactivewindow", "getwindowname"], capture_output=True)
        if title in active.stdout.decode():
            # Held for a moment, so that a window that reads the keyboard once a frame sees it.
            subprocess.run(["xdotool", "keydown", key])
            time.sleep(0.1)
            subprocess.run(["xdotool", "keyup", key])
        return process.poll() is not None

    def press_until_exit(self, process, key):
        wait_for(lambda: self.press_once(process, key))

    def assert_stopped_in_the_build_menu(self, log):
        # Through the IOP's reboot and its modules, which the host stands in for.
        self.assertIn("IOP: rebooted with cdrom0:\\IOPRP00.IMG;1: loadfile 2050", log)
        self.assertIn("IOP: module cdrom0:\\M\\CORE12.IRX;1 loaded as 13", log)
        # The build menu's logic, its pack loader and its windows' highlight.
        for routine in ("0x002396D0 F_002396D0", "0x001F6540 LoadMenuPackAsync",
                        "0x001C9528 SetWindowsHighlightFollow"):
            self.assertIn(f"[call] {routine}", log)
        self.assertIn("=== host report ===", log)
        self.assertIn("stopped: frame 1300 reached (--until-frame)", log)
        self.assertRegex(log, r"guest call stack where it stopped \(innermost last\):\s+"
                         r"0x00100008 Crt0\s+0x001000E8 GameMain\s+0x00200398 MenuModeExitLoop\s")

    def assert_first_splash_fades_in_holds_and_fades_out(self, directory):
        """Over the frames 60 to 300 that the run dumped into the directory, every 30th."""
        first = {n: strength(frame_pixels(directory / f"frame_{n:06d}.bmp"), first_splash,
                             TILE_EDGES) for n in range(60, 301, 30)}
        self.assertTrue(0 < first[60] < first[90] < 128, first)
        self.assertEqual([first[n] for n in range(120, 241, 30)], [128] * 5, first)
        self.assertTrue(128 > first[270] > first[300], first)

    def test_the_start_up_runs_to_the_first_players_build_menu(self):
        for image in "boot.iso", "boot.chd":
            with self.subTest(image):
                data = self.root / ("data of " + image)
                process = self.start("--game", self.root / image, "--data", data,
                                     *TO_THE_BUILD_MENU, *UNTIL_THE_BUILD_MENU)
                self.assertEqual(process.wait(), 0)
                self.assertFalse(any(data.glob("crash reports/*.zip")))
                self.assert_stopped_in_the_build_menu((data / "gv2bh.log").read_text())

    def test_the_launchers_sortie_starts_the_disc_it_finds_to_the_same_menu(self):
        data = self.root / "data"
        data.mkdir()
        (data / "boot.chd").write_bytes((self.root / "boot.chd").read_bytes())
        process = self.start("--data", data, *TO_THE_BUILD_MENU, *UNTIL_THE_BUILD_MENU)
        def started():
            # Another test's window may have taken the focus since the launcher opened: the
            # window manager gives the keyboard back to the launcher before Enter, which on its
            # first page is SORTIE.
            subprocess.run(["xdotool", "search", "--onlyvisible", "--name", "Launcher",
                            "windowactivate"], capture_output=True)
            return self.press_once(process, "Return", "Launcher")
        wait_for(started)
        self.assertEqual(process.returncode, 0)
        log = (data / "gv2bh.log").read_text()
        self.assertRegex(log, r"\[port\] disc candidate .*[/\\]data[/\\]boot\.chd\r?\n")
        # In the game's window, which draws with Vulkan.
        self.assertIn("instead of the software GS", log)
        self.assert_stopped_in_the_build_menu(log)

    def test_the_launchers_sortie_runs_the_boot_to_the_first_splash_in_the_frames(self):
        # The launcher finds the disc in the data folder, and the options after it reach the run
        # that SORTIE starts. The built-in HD textures would smooth the splash's tile edges.
        data = self.root / "data"
        data.mkdir()
        (data / "boot.iso").write_bytes((self.root / "boot.iso").read_bytes())
        directory = self.root / "frames"
        directory.mkdir()
        process = self.start("--data", data, "--setting", "hd_textures=off", "--virtual-time",
                             "--fast-disc", "--until-frame", "300", "--frames", directory,
                             "--frames-from", "60", "--frames-every", "30", program=REHEARSAL)
        # Enter on the launcher's first page is SORTIE.
        wait_for(lambda: self.press_once(process, "Return", "Launcher")
                 or any(directory.glob("*.bmp")))
        self.assertEqual(process.wait(), 0)
        log = (data / (REHEARSAL.stem + ".log")).read_text()
        self.assertRegex(log, r"\[port\] disc candidate .*[/\\]data[/\\]boot\.iso\r?\n")
        self.assertIn("stopped: frame 300 reached (--until-frame)", log)
        # In the game's window, which draws with Vulkan.
        self.assertIn("instead of the software GS", log)
        self.assert_first_splash_fades_in_holds_and_fades_out(directory)

    def test_the_rehearsal_reads_the_archive_and_runs_the_boot_sequence(self):
        # The archive of the boot's pictures, where the boot sequence finds it: image 7's offset,
        # then the header of image 0, the second splash, and its first pixels.
        boot_images = 0x9DA500 + 0x100000
        for image in "boot.iso", "boot.chd":
            with self.subTest(image):
                process = self.start("--disc", self.root / image, "--virtual-time", "--fast-disc",
                                     "--until-frame", "120", "--peek", hex(boot_images + 0x80),
                                     program=REHEARSAL)
                self.assertEqual(process.wait(), 0)
                output = (self.root / "output").read_text()
                self.assertIn("CD: read 1580 sectors at 50 to 0x00ADA500", output)
                self.assertRegex(output, r"memory at 0x00ADA580:\s+"
                                 r"\+00  00295970  00000000  00000000  00000000\s+"
                                 r"\+10  00000400  00000200  00000013  00080000\s+"
                                 r"\+20  00000000  00000000  00000000  00000000\s+"
                                 r"\+30  00000000  00000000  01010101  01010101")
                # At frame 120 the first splash is showing.
                self.assertIn("stopped: frame 120 reached (--until-frame)", output)
                self.assertRegex(output, r"guest call stack where it stopped \(innermost last\):\s+"
                                 r"0x00100008 Crt0\s+0x001000E8 GameMain\s+"
                                 r"0x00105108 BootSequence\n")

    def test_the_splashes_fade_in_hold_and_fade_out_in_the_frames(self):
        runs = ("boot.iso", []), ("boot.chd", []), ("boot.iso", ["--gpu"])
        for image, renderer in runs[:1] if FIRST_SPLASH_ONLY else runs:
            with self.subTest(image=image, renderer=renderer):
                directory = self.root / ("frames of " + image + "".join(renderer))
                directory.mkdir()
                until = "300" if FIRST_SPLASH_ONLY else "580"
                process = self.start("--disc", self.root / image, *renderer, "--virtual-time",
                                     "--fast-disc", "--until-frame", until, "--frames", directory,
                                     "--frames-from", "30", "--frames-every", "30",
                                     program=REHEARSAL)
                self.assertEqual(process.wait(), 0)
                frame = lambda n: frame_pixels(directory / f"frame_{n:06d}.bmp")
                # Each fades in over its first 60 frames, holds, and fades out over its last 60.
                self.assert_first_splash_fades_in_holds_and_fades_out(directory)
                if FIRST_SPLASH_ONLY:
                    continue
                second = {n: strength(frame(n), second_splash, BAND_EDGES)
                          for n in range(330, 571, 30)}
                self.assertTrue(0 < second[330] < 128, second)
                self.assertEqual([second[n] for n in range(390, 511, 30)], [128] * 5, second)
                self.assertTrue(128 > second[540] > second[570], second)

    def test_the_settings_overlay_opens_over_the_running_game(self):
        # F9, by its virtual key, while the first splash shows in the game's window.
        for renderer in [], ["--gpu"]:
            with self.subTest(renderer=renderer):
                process = self.start("--disc", self.root / "boot.iso", "--window", *renderer,
                                     "--virtual-time", "--fast-disc", "--key", "0x78@150-160",
                                     "--until-frame", "220", program=REHEARSAL)
                self.assertEqual(process.wait(), 0)
                output = (self.root / "output").read_text()
                self.assertIn("[settings] open", output)
                self.assertRegex(output, r"guest call stack where it stopped \(innermost last\):\s+"
                                 r"0x00100008 Crt0\s+0x001000E8 GameMain\s+"
                                 r"0x00105108 BootSequence\n")

    def test_closing_the_window_ends_the_run_with_exit_code_0(self):
        process = self.start("--disc", self.root / "boot.iso", "--window", "--fast-disc",
                             "--timeout", "120", program=REHEARSAL)
        self.press_until_exit(process, "alt+F4")  # the window manager closes the active window
        self.assertEqual(process.returncode, 0)
        output = (self.root / "output").read_text()
        self.assertIn("[window] closed", output)
        self.assertNotIn("time limit", output)

    def test_f11_switches_the_games_window_to_fullscreen_and_back(self):
        # Beside the executable, where a run without a data folder keeps its settings.
        settings = self.folder / "pc_settings.ini"
        process = self.start("--disc", self.root / "boot.iso", "--window", "--fast-disc",
                             "--timeout", "120", program=REHEARSAL)
        for wanted in "on", "off":
            def switched():
                self.assertFalse(self.press_once(process, "F11"), "the run ended")
                deadline = time.monotonic() + 5
                while time.monotonic() < deadline:
                    if settings.exists() and f"fullscreen={wanted}" in settings.read_text():
                        return True
                    time.sleep(0.1)
                return False
            wait_for(switched)
        self.press_until_exit(process, "alt+F4")
        self.assertEqual(process.returncode, 0)

    def test_two_rehearsals_in_virtual_time_give_the_same_frames(self):
        frames = []
        for run in "first", "second":
            directory = self.root / run
            directory.mkdir()
            process = self.start("--disc", self.root / "boot.iso", "--virtual-time", "--fast-disc",
                                 "--until-frame", "100", "--frames", directory, "--frames-from",
                                 "60", "--frames-every", "4", program=REHEARSAL)
            self.assertEqual(process.wait(), 0)
            frames.append({path.name: path.read_bytes() for path in directory.glob("*.bmp")})
        self.assertEqual(len(frames[0]), 11)
        self.assertEqual(frames[0].keys(), frames[1].keys())
        for name in frames[0]:
            self.assertTrue(frames[0][name] == frames[1][name], name)


unittest.main(argv=sys.argv[:1] + sys.argv[4:])
