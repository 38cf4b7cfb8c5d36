"""product_test.py PRODUCT MAKE_BOOT_DISC [TEST]...

The program on the made-up boot disc. It runs the game's start-up into its first menu, screen I's;
led by presses, into the first player's build menu, or out of the first menu into the boot
sequence and its two splashes.
"""
import concurrent.futures
import hashlib
import math
import os
import pathlib
import random
import re
import shlex
import shutil
import signal
import struct
import subprocess
import sys
import tempfile
import threading
import time
import unittest
import zipfile

sys.path.insert(0, str(pathlib.Path(__file__).resolve().parents[2] / "support"))
import wall_clock  # noqa: E402

PRODUCT, MAKE_BOOT_DISC = map(pathlib.Path, sys.argv[1:3])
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
# Up takes screen I's cursor round to its last choice, which asks whether to leave; left moves the
# question's cursor to its first answer, which leaves. A hundred frames later the menus return to
# the main function, whose boot sequence begins at frame 1140 with the two splashes.
LEAVE_THE_FIRST_MENU = ("--press", "up@920-922", "--press", "cross@980-985",
                        "--press", "left@1040-1042", "--press", "cross@1080-1085")
SPLASHES_FROM = 1140
# The first movie follows the second splash; the made-up disc holds no movies, so the runs stop
# before it.
SPLASHES_UNTIL = SPLASHES_FROM + 580
# The menus' frame counter, the first word that --peek shows from here.
MENU_FRAME_COUNTER = 0x4D9924
# The built-in HD textures' upscaler works where the GPU draws in a run that has a settings file
# (one with a data or card folder, or in real time), and takes most of such a run's processor time
# on the software Vulkan device. The journeys whose checks do not concern the upscaled textures
# run without it. Two keep it, natively and under Wine: the movies' journey, whose way in the
# game's window goes through the build menu, the garage, screen I's question, both splashes, both
# movies and the start menu, and the run that its time limit stops in real time. The mission and
# the versus match are drawn by the GPU only in runs of the disc in virtual time, which have no
# settings file, so no journey upscales them.
WITHOUT_HD_TEXTURES = ("--setting", "hd_textures=off")


def native(argument):
    if WINDOWS and isinstance(argument, pathlib.Path):
        return "Z:" + str(argument).replace("/", "\\")
    return str(argument)


def further_screens():
    """The variables of each further screen that the test was given, in order: the files that
    scripts/on-screen.sh names in GV2_SCREEN_ENV_1 and on, each of lines of shell exports."""
    screens = []
    while path := os.environ.get(f"GV2_SCREEN_ENV_{len(screens) + 1}"):
        variables = {}
        for line in pathlib.Path(path).read_text().splitlines():
            words = shlex.split(line)
            if words and words[0] == "export":
                variables.update(word.split("=", 1) for word in words[1:])
        screens.append(variables)
    return screens


# A run's own time limit, unless it sets one: far above what a run to its last frame takes on a
# loaded machine or in the sanitizers' builds, so that it only stops a run that hangs.
RUN_LIMIT = wall_clock.whole_seconds(600)


def wait_for(condition):
    # Beyond a run's own time limit, which stops a run that hangs with its report, and inside the
    # test's: a run that is only slow, on a machine that runs other games beside it, is not a
    # failure.
    deadline = time.monotonic() + wall_clock.seconds(720)
    while not (result := condition()):
        assert time.monotonic() < deadline, "it never happened"
        time.sleep(0.1)
    return result


def text_if_present(path):
    """A file's text, or "" while it is absent: a run moves the last one's log aside as it starts."""
    try:
        return path.read_text()
    except FileNotFoundError:
        return ""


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


def worst_difference(first, second, rows):
    """The largest difference of a channel between two frame dumps, as bytes, over the rows and
    the pixels 0 to 639 of each: blue, green and red, not the fourth byte."""
    def row(data, y):
        offset, = struct.unpack_from("<I", data, 10)
        width, height = struct.unpack_from("<ii", data, 18)
        start = offset + 4 * (y if height < 0 else abs(height) - 1 - y) * width
        pixels = data[start:start + 4 * 640]
        assert len(pixels) == 4 * 640, f"row {y} lies past the dump's end"
        return pixels
    worst = 0
    for y in rows:
        a, b = row(first, y), row(second, y)
        if a != b:
            worst = max(worst, *(max(map(abs, map(int.__sub__, a[channel::4], b[channel::4])))
                                 for channel in range(3)))
    return worst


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


# The made-up movies as the disc maker writes them: each macroblock one colour, in bands two
# macroblocks wide of eight shades that move a macroblock a picture, right in the first movie and
# down in the second; across the bands the red difference steps from macroblock to macroblock.
FIRST_MOVIE = {"pictures": 40, "across": True, "cb": 150, "cr": 110}
SECOND_MOVIE = {"pictures": 60, "across": False, "cb": 100, "cr": 150}


def movie_colour(movie, picture, column, row):
    along, other = (column, row) if movie["across"] else (row, column)
    band = (along + 64 * 16 - picture) // 2 % 8
    y, cb, cr = 32 + 24 * band, movie["cb"], other * 4 % 64 + movie["cr"]
    luma = 1.164 * (y - 16)
    return tuple(max(0, min(255, round(value))) for value in (
        luma + 1.596 * (cr - 128), luma - 0.392 * (cb - 128) - 0.813 * (cr - 128),
        luma + 2.017 * (cb - 128)))


MACROBLOCK_CENTRES = [(16 * column + 8, 16 * row + 8) for column in range(0, 40, 3)
                      for row in range(0, 28, 3)]


def movie_picture(pixel, movie):
    """The picture of the movie, counted over the bands' period of 16, that the frame shows
    within a step of the colour conversion at every point, or None."""
    def error(picture):
        return max(abs(shown - value) for x, y in MACROBLOCK_CENTRES for shown, value in
                   zip(pixel(x, y), movie_colour(movie, picture, x // 16, y // 16)))
    picture = min(range(16), key=error)
    return picture if error(picture) <= 2 else None


class Product(unittest.TestCase):
    def setUp(self):
        scratch = tempfile.TemporaryDirectory(prefix="gv2bh-boot.")
        self.addCleanup(scratch.cleanup)
        self.root = pathlib.Path(scratch.name)
        self.folder = self.root / "game"
        self.folder.mkdir()
        (self.folder / PRODUCT.name).write_bytes(PRODUCT.read_bytes())
        (self.folder / PRODUCT.name).chmod(0o755)
        subprocess.run(["wine"] * WINDOWS + [MAKE_BOOT_DISC, native(self.root)], check=True,
                       capture_output=True)

    # The runs of a journey into the mission go side by side, and on a loaded machine each takes
    # longer than alone: a limit well inside that journey's own of half an hour and more.
    SIDE_BY_SIDE_LIMIT = ("--timeout", str(wall_clock.whole_seconds(1200)))

    def start(self, *arguments, without=(), log="output", variables=None, screen=None,
              within=()):
        """`without` names variables taken out of the environment, `variables` those set in it;
        `screen` holds those of the screen to run on, the current one's if None; `within` is a
        command that runs the product's, given as its arguments."""
        # The update check goes by way of a closed port of this machine, so no outside host is asked.
        environment = {"https_proxy": "http://127.0.0.1:9", "http_proxy": "http://127.0.0.1:9",
                       **(screen or {}), **(variables or {})}
        # The software Vulkan device starts a drawing thread for each processor, and the journeys
        # run many games at once: four draw the same frames for less of the processors' time, as
        # the threads hand each other less work. A value in the environment stands.
        environment.setdefault("LP_NUM_THREADS", os.environ.get("LP_NUM_THREADS", "4"))
        if not WINDOWS:
            environment["HOME"] = str(self.root)
        if "--timeout" not in arguments and "--game" not in arguments:
            arguments = (*arguments, "--timeout", str(RUN_LIMIT))
        command = [*within, *["wine"] * WINDOWS, self.folder / PRODUCT.name,
                   *map(native, arguments)]
        with open(self.root / log, "w") as output:
            environment = {name: value for name, value in {**os.environ, **environment}.items()
                           if name not in without}
            process = subprocess.Popen(command, env=environment, cwd=self.root, stdout=output,
                                       stderr=subprocess.STDOUT)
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
    def press(key, title=TITLE):
        """Presses the key if a window of that title is in front."""
        active = subprocess.run(["xdotool", "getactivewindow", "getwindowname"], capture_output=True)
        if title in active.stdout.decode():
            # Held for a moment, so that a window that reads the keyboard once a frame sees it.
            subprocess.run(["xdotool", "keydown", key])
            time.sleep(0.1)
            subprocess.run(["xdotool", "keyup", key])

    @classmethod
    def press_once(cls, process, key, title=TITLE):
        """Presses the key if a window of that title is in front; true once the process ends."""
        cls.press(key, title)
        return process.poll() is not None

    @staticmethod
    def peak_memory(process, meanwhile=lambda: None):
        """Waits for the process, calling `meanwhile` until it ends, and gives the most memory that
        it held, in bytes."""
        def reaped():
            meanwhile()
            pid, status, usage = os.wait4(process.pid, os.WNOHANG)
            return pid and (status, usage)
        status, usage = wait_for(reaped)
        process.returncode = os.waitstatus_to_exitcode(status)
        return usage.ru_maxrss * 1024  # kibibytes on Linux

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

    def assert_stopped_in_the_first_menu(self, log):
        # Screen I's task runs in the menus' loop, and the boot sequence has not begun.
        self.assertIn("[call] 0x00234040 MenuScreenITask", log)
        self.assertNotIn("BootSequence", log)
        self.assertRegex(log, r"guest call stack where it stopped \(innermost last\):\s+"
                         r"0x00100008 Crt0\s+0x001000E8 GameMain\s+0x00200398 MenuModeExitLoop\s")

    def assert_stopped_in_the_boot_sequence(self, log):
        self.assertRegex(log, r"guest call stack where it stopped \(innermost last\):\s+"
                         r"0x00100008 Crt0\s+0x001000E8 GameMain\s+0x00105108 BootSequence\n")

    def splash_frame(self, directory, n):
        """Frame n of the boot sequence (0 at its start) that the run dumped into the directory."""
        return frame_pixels(directory / f"frame_{SPLASHES_FROM + n:06d}.bmp")

    def assert_first_splash_fades_in_holds_and_fades_out(self, directory):
        """Over the frames 60 to 300 of the boot sequence, every 30th."""
        first = {n: strength(self.splash_frame(directory, n), first_splash, TILE_EDGES)
                 for n in range(60, 301, 30)}
        self.assertTrue(0 < first[60] < first[90] < 128, first)
        self.assertEqual([first[n] for n in range(120, 241, 30)], [128] * 5, first)
        self.assertTrue(128 > first[270] > first[300], first)

    def assert_second_splash_fades_in_holds_and_fades_out(self, directory):
        """Over the frames 330 to 570 of the boot sequence, every 30th."""
        second = {n: strength(self.splash_frame(directory, n), second_splash, BAND_EDGES)
                  for n in range(330, 571, 30)}
        self.assertTrue(0 < second[330] < 128, second)
        self.assertEqual([second[n] for n in range(390, 511, 30)], [128] * 5, second)
        self.assertTrue(128 > second[540] > second[570], second)

    def test_the_start_up_runs_to_the_first_players_build_menu(self):
        for image in "boot.iso", "boot.chd":
            with self.subTest(image):
                data = self.root / ("data of " + image)
                # The checks are of the log: the upscaler would only lengthen the run.
                process = self.start("--game", self.root / image, "--data", data,
                                     *WITHOUT_HD_TEXTURES, *TO_THE_BUILD_MENU,
                                     *UNTIL_THE_BUILD_MENU)
                self.assertEqual(process.wait(), 0)
                self.assertFalse(any(data.glob("crash reports/*.zip")))
                self.assert_stopped_in_the_build_menu((data / "gv2bh.log").read_text())

    def test_without_a_window_the_start_up_runs_to_the_first_players_build_menu(self):
        # The same way drawn by the software GS alone, as a run of the disc opens no window: short
        # enough for the sanitizers' builds, which leave out the runs in the game's window.
        for image in "boot.iso", "boot.chd":
            with self.subTest(image):
                process = self.start("--disc", self.root / image, *TO_THE_BUILD_MENU,
                                     *UNTIL_THE_BUILD_MENU)
                self.assertEqual(process.wait(), 0)
                self.assert_stopped_in_the_build_menu((self.root / "output").read_text())

    def test_without_a_display_a_players_start_says_why_on_the_terminal_alone(self):
        data = self.root / "data"
        process = self.start("--game", self.root / "boot.iso", "--data", data,
                             without=("DISPLAY", "WAYLAND_DISPLAY"))
        self.assertEqual(process.wait(), 2)
        self.assertIn(f"[port] {TITLE} cannot start: the game's window could not be opened (",
                      (self.root / "output").read_text())
        self.assertFalse((data / "crash reports").exists())

    def test_a_cut_image_is_refused_by_the_developers_start_for_the_players_reason(self):
        data = self.root / "data"
        for image in "boot.iso", "boot.chd":
            whole = (self.root / image).read_bytes()
            for share in 1, 50, 99:
                with self.subTest(image=image, share=share):
                    cut = self.root / f"{share} % of {image}"
                    cut.write_bytes(whole[:len(whole) * share // 100])
                    self.assertEqual(self.start("--game", cut, "--data", data).wait(), 65)
                    refusal = (data / "gv2bh.log").read_text().splitlines()[-1]
                    reason = refusal.split(" (SLUS_299.06): ", 1)[1]
                    self.assertEqual(self.start("--disc", cut).wait(), 2)
                    unreadable = "cannot be read as a disc image ("
                    if reason.startswith(unreadable):
                        # The reader cannot open it: the stop names the image and the reader's
                        # reason, as the player's start does.
                        stopped = (f"stopped: cannot open the disc image {native(cut)} ("
                                   + reason.removeprefix(unreadable))
                    else:
                        stopped = ("stopped: the disc image has no executable to boot (SYSTEM.CNF): "
                                   + reason)
                    self.assertIn(stopped + "\n", (self.root / "output").read_text())

    def test_the_launchers_sortie_starts_the_disc_it_finds_to_the_same_menu(self):
        data = self.root / "data"
        data.mkdir()
        (data / "boot.chd").write_bytes((self.root / "boot.chd").read_bytes())
        # The checks are of the log: the upscaler would only lengthen the run.
        process = self.start("--data", data, *WITHOUT_HD_TEXTURES, *TO_THE_BUILD_MENU,
                             *UNTIL_THE_BUILD_MENU)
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
        # The launcher found it in the data folder, and remembers it.
        self.assertRegex((data / "pc_settings.ini").read_text(),
                         r"disc=.*[/\\]data[/\\]boot\.chd\r?\n")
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
        process = self.start("--data", data, *WITHOUT_HD_TEXTURES, "--virtual-time",
                             "--fast-disc", *LEAVE_THE_FIRST_MENU, "--until-frame",
                             str(SPLASHES_FROM + 300), "--frames", directory, "--frames-from",
                             str(SPLASHES_FROM + 60), "--frames-every", "30")
        # Enter on the launcher's first page is SORTIE.
        wait_for(lambda: self.press_once(process, "Return", "Launcher")
                 or any(directory.glob("*.bmp")))
        self.assertEqual(process.wait(), 0)
        log = (data / (PRODUCT.stem + ".log")).read_text()
        self.assertRegex((data / "pc_settings.ini").read_text(),
                         r"disc=.*[/\\]data[/\\]boot\.iso\r?\n")
        self.assertIn(f"stopped: frame {SPLASHES_FROM + 300} reached (--until-frame)", log)
        # In the game's window, which draws with Vulkan.
        self.assertIn("instead of the software GS", log)
        self.assert_first_splash_fades_in_holds_and_fades_out(directory)

    def test_leaving_the_first_menu_reads_the_archive_and_runs_the_boot_sequence(self):
        # The archive of the boot's pictures, where the boot sequence finds it: image 7's offset,
        # then the header of image 0, the second splash, and its first pixels.
        boot_images = 0x9DA500 + 0x100000
        for image in "boot.iso", "boot.chd":
            with self.subTest(image):
                process = self.start("--disc", self.root / image, "--virtual-time", "--fast-disc",
                                     *LEAVE_THE_FIRST_MENU, "--until-frame",
                                     str(SPLASHES_FROM + 120), "--peek", hex(boot_images + 0x80))
                self.assertEqual(process.wait(), 0)
                output = (self.root / "output").read_text()
                # The menus' leave question was answered: they end with result 3.
                self.assertIn("[call] 0x00234E50 MenuScreenIDialogCallback", output)
                self.assertIn("CD: read 1580 sectors at 50 to 0x00ADA500", output)
                self.assertRegex(output, r"memory at 0x00ADA580:\s+"
                                 r"\+00  00295970  00000000  00000000  00000000\s+"
                                 r"\+10  00000400  00000200  00000013  00080000\s+"
                                 r"\+20  00000000  00000000  00000000  00000000\s+"
                                 r"\+30  00000000  00000000  01010101  01010101")
                # At the boot sequence's frame 120 the first splash is showing.
                self.assertIn(f"stopped: frame {SPLASHES_FROM + 120} reached (--until-frame)",
                              output)
                self.assert_stopped_in_the_boot_sequence(output)

    def test_the_splashes_fade_in_hold_and_fade_out_in_the_frames(self):
        # The runs are independent, and go side by side.
        started = []
        for image, renderer in ("boot.iso", []), ("boot.chd", []), ("boot.iso", ["--gpu"]):
            directory = self.root / ("frames of " + image + "".join(renderer))
            directory.mkdir()
            started.append((image, renderer, directory, self.start(
                "--disc", self.root / image, *renderer, "--virtual-time", "--fast-disc",
                *LEAVE_THE_FIRST_MENU, "--until-frame", str(SPLASHES_UNTIL), "--frames", directory,
                "--frames-from", str(SPLASHES_FROM + 30), "--frames-every", "30",
                log=f"output {directory.name}")))
        for image, renderer, directory, process in started:
            with self.subTest(image=image, renderer=renderer):
                self.assertEqual(process.wait(), 0)
                # Each fades in over its first 60 frames, holds, and fades out over its last 60.
                self.assert_first_splash_fades_in_holds_and_fades_out(directory)
                self.assert_second_splash_fades_in_holds_and_fades_out(directory)

    def test_without_input_the_product_waits_in_its_first_menu(self):
        # In virtual time to a frame long after screen I's menu has taken the pads, as a player
        # starts it, with a data folder for its crash reports.
        data = self.root / "data"
        # The checks are of the log: the upscaler would only lengthen the run.
        process = self.start("--game", self.root / "boot.iso", "--data", data,
                             *WITHOUT_HD_TEXTURES, "--virtual-time", "--fast-disc",
                             "--until-frame", "900")
        self.assertEqual(process.wait(), 0)
        log = (data / "gv2bh.log").read_text()
        self.assertIn("stopped: frame 900 reached (--until-frame)", log)
        self.assert_stopped_in_the_first_menu(log)
        self.assertFalse(any(data.glob("crash reports/*.zip")))

    def test_a_disc_whose_system_cnf_is_recorded_as_4_gb_waits_in_its_first_menu_as_the_plain_one(
            self):
        # SYSTEM.CNF's record claims 4,000,000,000 bytes, which a sparse image holds: zeros after
        # its lines. The start's check, the launcher's and the boot read its first lines alone, so
        # a start takes the plain disc's memory, not that of the file as recorded.
        iso = bytearray((self.root / "boot.iso").read_bytes())
        record = iso.rfind(b"SYSTEM.CNF;1") - 33
        first, = struct.unpack_from("<I", iso, record + 2)
        recorded = 4_000_000_000
        struct.pack_into("<I", iso, record + 10, recorded)
        struct.pack_into(">I", iso, record + 14, recorded)
        found = self.root / "found"  # where the launcher finds it
        found.mkdir()
        huge = found / "huge cnf.iso"
        with open(huge, "wb") as image:
            image.write(iso)
            image.truncate((first + (recorded + 2047) // 2048) * 2048)

        # The checks are of the log: the upscaler would only lengthen the run.
        to_the_first_menu = (*WITHOUT_HD_TEXTURES, "--virtual-time", "--fast-disc",
                             "--until-frame", "900")
        peak = {}
        for name, image, data in (("plain", self.root / "boot.iso", self.root / "plain"),
                                  ("named", huge, self.root / "named"),
                                  ("launcher", None, found)):
            with self.subTest(name):
                if image:
                    process = self.start("--game", image, "--data", data, *to_the_first_menu)
                    peak[name] = self.peak_memory(process)
                else:
                    # Enter on the launcher's first page is SORTIE: the window manager gives the
                    # keyboard back to the launcher first, should another test's window have it.
                    process = self.start("--data", data, *to_the_first_menu)
                    peak[name] = self.peak_memory(process, lambda: (subprocess.run(
                        ["xdotool", "search", "--onlyvisible", "--name", "Launcher",
                         "windowactivate"], capture_output=True), self.press("Return", "Launcher")))
                self.assertEqual(process.returncode, 0)
                log = (data / "gv2bh.log").read_text()
                self.assertIn("stopped: frame 900 reached (--until-frame)", log)
                self.assert_stopped_in_the_first_menu(log)
                self.assertFalse(any(data.glob("crash reports/*.zip")))
        # The launcher started the disc that it found, not the plain one in the working folder.
        self.assertRegex((found / "pc_settings.ini").read_text(), r"disc=.*huge cnf\.iso\r?\n")
        # Read whole, it took 4 GB more.
        for name in "named", "launcher":
            self.assertLess(peak[name], peak["plain"] + (256 << 20), (name, peak))

    def test_the_first_menu_and_the_build_menu_are_drawn_alike_by_both_renderers(self):
        # Screen I's first menu (frame 800: four rows, the first lit in orange, and the two panels
        # below) and the first player's build menu (frame 1300: five rows down the left, the first
        # lit, and the bottom bar), in the menus' teal over black.
        teal, dark_teal, lit, black = (5, 125, 150), (2, 99, 119), (240, 110, 15), (0, 0, 0)
        shown = {800: ((320, 84, lit), (320, 120, teal), (320, 192, teal), (30, 32, teal),
                       (100, 380, dark_teal), (450, 380, dark_teal), (100, 300, black)),
                 1300: ((100, 68, lit), (100, 100, teal), (100, 196, teal), (260, 32, teal),
                        (300, 416, teal), (400, 32, black), (400, 300, black))}
        frames, started = {}, []
        for renderer in [], ["--gpu"]:
            directory = self.root / ("frames" + "".join(renderer))
            directory.mkdir()
            output = self.root / f"output {directory.name}"
            started.append((renderer, directory, output, self.start(
                "--disc", self.root / "boot.iso", *renderer, *TO_THE_BUILD_MENU,
                *UNTIL_THE_BUILD_MENU, "--fast-disc", "--frames", directory, "--frames-from", "800",
                "--frames-every", "100", log=output.name)))
        for renderer, directory, output, process in started:
            with self.subTest(renderer=renderer):
                self.assertEqual(process.wait(), 0)
                self.assert_stopped_in_the_build_menu(output.read_text())
                for n, points in shown.items():
                    path = directory / f"frame_{n:06d}.bmp"
                    pixel = frame_pixels(path)
                    self.assertEqual([pixel(x, y) for x, y, _ in points],
                                     [colour for _, _, colour in points], n)
                    frames[n, bool(renderer)] = path.read_bytes()
        # The software GS truncates a blend and the GPU rounds it: no channel of any pixel lies
        # further apart than that.
        for n in shown:
            worst = worst_difference(frames[n, False], frames[n, True], range(0, 448, 2))
            self.assertLessEqual(worst, 2, n)

    def test_the_time_limit_stops_the_waiting_product_and_its_window_at_once(self):
        # In real time the run waits in the first menu's frames until its time limit, which stops
        # the guest: a stop that the host report names, with exit code 2. The
        # GPU of the game's window draws slower than the game runs here, and stays only a few
        # frames behind it: the report comes moments after the limit, with no hang of the host.
        # The first menu waits from frame 600 or so, 10 s in real time, which the start-up reaches
        # in 3 s on an idle machine: the limit leaves it many times that on a loaded one, and the
        # test sees the first menu called before the limit comes.
        limit = wall_clock.whole_seconds(60)
        process = self.start("--disc", self.root / "boot.iso", "--window", "--gpu", "--fast-disc",
                             "--timeout", str(limit))
        output = self.root / "output"
        self.wait_while_running(process, lambda: "MenuScreenITask" in text_if_present(output))
        self.assertIsNone(process.poll(), "the run ended before the first menu:\n"
                          + text_if_present(output)[-3000:])
        self.assertEqual(process.wait(), 2)
        output = output.read_text()
        # The limit may find the game in one of its loops, or waiting for the GS side or the IOP.
        self.assertRegex(output, r"stopped: the time limit, (in the loop at 0x[0-9A-F]{8}|"
                         r"between threads \(no thread was in a loop\))\n")
        self.assertNotIn("stuck", output)
        if "between threads" in output:
            # No thread ran, so the report has no stack of where it stopped: the main thread's
            # own, in the thread list, shows that it waits in the first menu.
            self.assertIn("[call] 0x00234040 MenuScreenITask", output)
            self.assertNotIn("BootSequence", output)
            self.assertRegex(output, r"\n  thread 1: [^\n]*\n\s+0x00100008 Crt0\s+"
                             r"0x001000E8 GameMain\s+0x00200398 MenuModeExitLoop\s")
        else:
            self.assert_stopped_in_the_first_menu(output)
        # Within the 20 s of grace that the stuck watchdog gives a host after the limit: the GS
        # side did not draw a ring's worth of frames before the run could end.
        self.assertLess(float(re.search(r"\ntime: ([0-9.]+) s;", output).group(1)), limit + 20)
        self.assertFalse(any(self.root.glob("**/crash reports/*.zip")))

    def recorded_archive(self, first_sector, size, tail=b""):
        """The made-up ISO with its data archive's record moved to another extent, and `tail` after
        the image's last sector."""
        image = bytearray((self.root / "boot.iso").read_bytes())
        record = image.rfind(b"DATA.BIN;1") - 33
        struct.pack_into("<I", image, record + 2, first_sector)
        struct.pack_into(">I", image, record + 6, first_sector)
        struct.pack_into("<I", image, record + 10, size)
        struct.pack_into(">I", image, record + 14, size)
        return bytes(image) + tail

    def test_a_disc_image_that_lacks_the_games_data_says_so_in_a_dialog_and_leaves_no_report(self):
        iso = (self.root / "boot.iso").read_bytes()
        sectors = len(iso) // 2048
        record = iso.rfind(b"DATA.BIN;1") - 33
        archive, size = struct.unpack_from("<I", iso, record + 2)[0], struct.unpack_from(
            "<I", iso, record + 10)[0]
        data = self.root / "data"

        # Cut CHDs are refused at the start as cut ISOs are. The CHD's map is a 32-bit number of
        # its place in the file, counted in hunks, for each hunk: the first that the cut leaves
        # incomplete is named.
        chd = (self.root / "boot.chd").read_bytes()
        hunk_bytes, = struct.unpack_from(">I", chd, 56)
        map_offset, = struct.unpack_from(">Q", chd, 40)
        hunks = (struct.unpack_from(">Q", chd, 32)[0] + hunk_bytes - 1) // hunk_bytes
        places = struct.unpack_from(f">{hunks}I", chd, map_offset)
        for percent in 1, 50, 99:
            with self.subTest(percent=percent):
                cut = len(chd) * percent // 100
                lacking = next(n for n, place in enumerate(places)
                               if (place + 1) * hunk_bytes > cut)
                (self.root / "cut.chd").write_bytes(chd[:cut])
                (self.root / "cut.iso").write_bytes(iso[:len(iso) * percent // 100])
                self.assertEqual(self.start("--game", self.root / "cut.chd", "--data", data).wait(),
                                 65)
                self.assertIn(f"the CHD is damaged or incomplete: hunk {lacking} of {hunks} cannot "
                              "be read", (data / "gv2bh.log").read_text())
                self.assertEqual(self.start("--game", self.root / "cut.iso", "--data", data).wait(),
                                 65)
                self.assertIn("damaged or incomplete: ", (data / "gv2bh.log").read_text())

        # An archive that lies past the image's end is refused at the start, by its name.
        (self.root / "past.iso").write_bytes(self.recorded_archive(sectors, size))
        self.assertEqual(self.start("--game", self.root / "past.iso", "--data", data).wait(), 65)
        log = (data / "gv2bh.log").read_text()
        self.assertIn("damaged or incomplete: DATA.BIN does not lie inside the image", log)
        self.assertNotIn("host report", log)

        # Recorded at a tenth of its size, at the end of an image that holds only that tenth, it
        # passes the start's check; the menus' first read past its end stops the run.
        tenth = size // 10
        tail = iso[archive * 2048:(archive + (tenth + 2047) // 2048) * 2048]
        (self.root / "short.iso").write_bytes(self.recorded_archive(sectors, tenth, tail))
        # The checks are of the log: the upscaler would only lengthen the run.
        process = self.start("--game", self.root / "short.iso", "--data", data,
                             *WITHOUT_HD_TEXTURES, "--fast-disc")
        wait_for(lambda: "=== host report ===" in text_if_present(data / "gv2bh.log"))
        self.press_until_exit(process, "Escape")  # the dialog's only answer
        self.assertEqual(process.returncode, 65)
        log = (data / "gv2bh.log").read_text()
        last = sectors + (tenth + 2047) // 2048
        self.assertRegex(log, r"CD: read \d+ sectors at \d+ to 0x[0-9A-F]{8} \(pattern 0, "
                         r"ends 0x00000000\) - past the disc's end\n")
        self.assertRegex(log, r"\nstopped: the disc image is damaged or incomplete: a read of "
                         rf"sectors \d+ to \d+ runs past the image's end \(it holds {last} "
                         r"sectors\)\n")
        self.assertNotIn("likely cause", log)
        self.assertFalse((data / "crash reports").exists())

    def test_a_disc_lacking_the_archive_or_a_loadable_boot_file_is_refused_before_the_run(self):
        iso = (self.root / "boot.iso").read_bytes()

        def record(name):
            """The place of a file's directory record, its first sector and its size."""
            place = iso.rfind(name.encode() + b";1") - 33
            return (place, *struct.unpack_from("<I", iso, place + 2),
                    *struct.unpack_from("<I", iso, place + 10))

        def sized(image, place, size):
            struct.pack_into("<I", image, place + 10, size)
            struct.pack_into(">I", image, place + 14, size)
            return image

        boot, first, size = record("SLUS_299.06")
        noise = bytearray(iso)
        noise[first * 2048:first * 2048 + size] = random.Random(3).randbytes(size)
        no_archive = bytearray(iso)
        place = record("DATA.BIN")[0]
        no_archive[place + 33:place + 43] = b"DATX.BIN;1"
        data = self.root / "data"
        for name, image, reason in (
                ("noise.iso", noise, "SLUS_299.06 is not an ELF file"),
                ("cut header.iso", sized(bytearray(iso), boot, 40), "SLUS_299.06 is not an ELF file"),
                ("no archive.iso", no_archive, "the data archive DATA.BIN is not on the disc")):
            with self.subTest(name):
                (self.root / name).write_bytes(image)
                self.assertEqual(self.start("--game", self.root / name, "--data", data).wait(), 65)
                log = (data / "gv2bh.log").read_text()
                self.assertIn(f"{name} cannot be used for {TITLE} (SLUS-29906) (SLUS_299.06): "
                              f"damaged or incomplete: {reason}\n", log)
                self.assertNotIn("host report", log)
                self.assertFalse((data / "crash reports").exists())

    def test_the_settings_overlay_opens_over_the_running_game(self):
        # F9, by its virtual key, while the first menu loads in the game's window.
        for renderer in [], ["--gpu"]:
            with self.subTest(renderer=renderer):
                process = self.start("--disc", self.root / "boot.iso", "--window", *renderer,
                                     "--virtual-time", "--fast-disc", "--key", "0x78@150-160",
                                     "--until-frame", "220")
                self.assertEqual(process.wait(), 0)
                output = (self.root / "output").read_text()
                self.assertIn("[settings] open", output)
                self.assert_stopped_in_the_first_menu(output)

    def test_closing_the_window_ends_the_run_with_exit_code_0(self):
        process = self.start("--disc", self.root / "boot.iso", "--window", "--fast-disc",
                             "--timeout", str(wall_clock.whole_seconds(300)))
        self.press_until_exit(process, "alt+F4")  # the window manager closes the active window
        self.assertEqual(process.returncode, 0)
        output = (self.root / "output").read_text()
        self.assertIn("[window] closed", output)
        self.assertNotIn("time limit", output)

    def test_f11_switches_the_games_window_to_fullscreen_and_back(self):
        # Beside the executable, where a run without a data folder keeps its settings.
        settings = self.folder / "pc_settings.ini"
        process = self.start("--disc", self.root / "boot.iso", "--window", "--fast-disc",
                             "--timeout", str(wall_clock.whole_seconds(300)))
        for wanted in "on", "off":
            def switched():
                self.assertFalse(self.press_once(process, "F11"), "the run ended")
                deadline = time.monotonic() + wall_clock.seconds(5)
                while time.monotonic() < deadline:
                    if settings.exists() and f"fullscreen={wanted}" in settings.read_text():
                        return True
                    time.sleep(0.1)
                return False
            wait_for(switched)
        self.press_until_exit(process, "alt+F4")
        self.assertEqual(process.returncode, 0)

    def start_to_the_build_menu(self, name, *arguments):
        """Starts a run to the build menu in virtual time. Calling the result waits for it: its
        frames by name, and its log."""
        directory = self.root / name
        directory.mkdir()
        output = self.root / f"output {name}"
        process = self.start("--disc", self.root / "boot.iso", "--virtual-time", "--fast-disc",
                             *TO_THE_BUILD_MENU, *UNTIL_THE_BUILD_MENU, *arguments, "--frames",
                             directory, "--frames-from", "0", "--frames-every", "100",
                             "--peek", hex(MENU_FRAME_COUNTER), log=output.name)
        def finish():
            self.assertEqual(process.wait(), 0)
            log = output.read_text()
            self.assert_stopped_in_the_build_menu(log)
            return {path.name: path.read_bytes() for path in directory.glob("*.bmp")}, log
        return finish

    @staticmethod
    def menu_frame_counter(output):
        match = re.search(r"memory at 0x%08X:\s+\+00  ([0-9A-F]{8})" % MENU_FRAME_COUNTER, output)
        return int(match.group(1), 16)

    @staticmethod
    def gs_work(output):
        return re.search(r"GS: \d+ primitives, \d+ pixels written", output).group(0)

    def test_two_runs_in_virtual_time_to_the_build_menu_give_the_same_frames(self):
        # The runs to the build menu and those of the fade below are independent, and all four go
        # side by side.
        runs = self.start_to_the_build_menu("first"), self.start_to_the_build_menu("second")
        fade_runs = []
        for run in "first fade", "second fade":
            directory = self.root / run
            directory.mkdir()
            fade_runs.append((directory, self.start(
                "--disc", self.root / "boot.iso", "--virtual-time", "--fast-disc",
                *LEAVE_THE_FIRST_MENU, "--until-frame", str(SPLASHES_FROM + 100), "--frames",
                directory, "--frames-from", str(SPLASHES_FROM + 60), "--frames-every", "4",
                log=f"output {run}")))
        (first, first_log), (second, second_log) = (finish() for finish in runs)
        self.assertEqual(len(first), 13)
        self.assertEqual(first.keys(), second.keys())
        for name in first:
            self.assertTrue(first[name] == second[name], name)
        self.assertEqual(self.menu_frame_counter(first_log), self.menu_frame_counter(second_log))
        self.assertEqual(self.gs_work(first_log), self.gs_work(second_log))
        # The menus' frames are black on this disc; the first splash's fade-in shows more.
        fades = []
        for directory, process in fade_runs:
            self.assertEqual(process.wait(), 0)
            fades.append({path.name: path.read_bytes() for path in directory.glob("*.bmp")})
        self.assertEqual(len(fades[0]), 11)
        self.assertEqual(fades[0].keys(), fades[1].keys())
        for name in fades[0]:
            self.assertTrue(fades[0][name] == fades[1][name], name)

    def test_at_16_9_and_twice_the_rate_the_menus_step_as_the_plain_run(self):
        # The game's logic keeps its own rate: the menus count as many frames as in the plain run.
        # Above 60 pictures a second the port draws only in the mission loop, so the menus' frames
        # are the plain run's too.
        # The three runs are independent, and go side by side.
        plain = self.start_to_the_build_menu("plain")
        settings = {setting: self.start_to_the_build_menu(setting, "--setting", setting)
                    for setting in ("aspect=16:9", "frame_rate=120")}
        _, plain = plain()
        counted = self.menu_frame_counter(plain)
        self.assertGreater(counted, 1200)
        for setting, finish in settings.items():
            with self.subTest(setting):
                _, output = finish()
                self.assertEqual(self.menu_frame_counter(output), counted)

    def test_at_16_9_the_splash_is_laid_out_in_the_middle_of_the_wide_picture(self):
        # The 4:3 picture takes the middle three quarters of the frame's width, black beside it.
        # Twice the rate changes neither the picture nor the frames at which the splash fades.
        runs, started = {}, []
        for setting in "aspect=4:3", "aspect=16:9", "frame_rate=120":
            directory = self.root / setting
            directory.mkdir()
            started.append((setting, directory, self.start(
                "--disc", self.root / "boot.iso", "--virtual-time", "--fast-disc",
                *WITHOUT_HD_TEXTURES, "--setting", setting, *LEAVE_THE_FIRST_MENU, "--until-frame",
                str(SPLASHES_FROM + 420), "--frames", directory, "--frames-from",
                str(SPLASHES_FROM + 330), "--frames-every", "30", log=f"output {setting}")))
        # The three runs are independent, and go side by side.
        for setting, directory, process in started:
            self.assertEqual(process.wait(), 0)
            runs[setting] = directory
        wide = self.splash_frame(runs["aspect=16:9"], 420)
        for y in range(0, 448, 16):
            for x in list(range(0, 80, 8)) + list(range(560, 640, 8)):
                self.assertEqual(wide(x, y), (0, 0, 0), (x, y))
            # Texels in the middle of their band, so that the squeeze's rounding cannot cross one.
            for x in (x for x in range(0, 640, 4) if (x + 2 * (y & ~1)) % 8 == 4):
                shown = wide(80 + x * 3 // 4, y)
                self.assertTrue(all(abs(a - b) <= 1 for a, b in zip(shown, second_splash(x, y))),
                                (x, y, shown))
        for n in range(330, 421, 30):
            plain = self.splash_frame(runs["aspect=4:3"], n)
            fast = self.splash_frame(runs["frame_rate=120"], n)
            self.assertEqual(strength(fast, second_splash, BAND_EDGES),
                             strength(plain, second_splash, BAND_EDGES), n)

    # ---- The memory-card screens, from the build menu's last row, which runs the submenu in place.
    # Up from the first row wraps to it; the submenu's main page then opens with its cursor on
    # LOAD GAME, which the first cross confirms. The second takes this game's saves on the choice
    # screen that follows, and the third confirms the card in port 1.
    TO_THE_CARD_SCREENS = (*TO_THE_BUILD_MENU, "--press", "up@1300-1302",
                           "--press", "cross@1340-1345", "--press", "cross@1500-1503",
                           "--press", "cross@1600-1603", "--press", "cross@1750-1753")
    # The built-in HD textures' upscaler on the software Vulkan device would make these runs too
    # long for their time; the frames' flat windows need none.
    CARD_RUN = (*WITHOUT_HD_TEXTURES, "--virtual-time")
    # The submenu's block, as the submenu's set-up places it in the menus' work area; its page byte
    # and, 0xDD7 on, the card screens' current dialog item.
    SUBMENU_BLOCK = 0xFDA500
    CARD_PORT_PAGE, CARD_LIST_PAGE, NO_SAVES_ITEM = 2, 3, 29

    @staticmethod
    def peeked(log, address):
        """The 16 words that the host report shows from the address."""
        rows = r"((?:\+[0-9A-F]{2}(?:\s+[0-9A-F]{8}){4}\s+){4})"
        match = re.search(rf"memory at 0x{address:08X}:\s+" + rows, log)
        return [int(word, 16) for word in re.findall(r"\b[0-9A-F]{8}\b", match.group(1))]

    def assert_colours(self, pixel, points):
        """Each point shows its colour, each channel at most 2 off (the software GS truncates
        where the GPU rounds)."""
        for x, y, colour in points:
            shown = pixel(x, y)
            self.assertTrue(max(abs(a - b) for a, b in zip(shown, colour)) <= 2, (x, y, shown))

    def test_the_build_menus_submenu_finds_no_saves_on_an_empty_card(self):
        data = self.root / "data"
        directory = self.root / "frames"
        directory.mkdir()
        process = self.start("--game", self.root / "boot.iso", "--data", data,
                             *self.TO_THE_CARD_SCREENS, *self.CARD_RUN, "--until-frame", "1810",
                             "--frames", directory, "--frames-from", "1450", "--frames-every", "50",
                             "--peek", "0x4D9D0C", "--peek", hex(self.SUBMENU_BLOCK),
                             "--peek", hex(self.SUBMENU_BLOCK + 0xDD0))
        self.assertEqual(process.wait(), 0)
        log = (data / "gv2bh.log").read_text()
        for routine in ("0x00294AE8 SubmenuSetup", "0x00295908 MainMenuPageLogic",
                        "0x0027E430 Menu2DScreenTask", "0x00296690 CardPortPageLogic",
                        "0x0029D260 MemoryCardScreenStep", "0x0029D5E0 MemoryCardListItem"):
            self.assertIn(f"[call] {routine}", log)
        self.assertIn("stopped: frame 1810 reached (--until-frame)", log)
        self.assertRegex(log, r"guest call stack where it stopped \(innermost last\):\s+"
                         r"0x00100008 Crt0\s+0x001000E8 GameMain\s+0x00200398 MenuModeExitLoop\s+"
                         r"0x0020A678 RunMenuScreenTasks\s+0x002396D0 F_002396D0\s+"
                         r"0x0027DC50 SubmenuFrameLoop\s")
        # The card port page is up, and its refusal of the empty card in port 1 is its message.
        self.assertEqual(self.peeked(log, 0x4D9D0C)[0], self.SUBMENU_BLOCK)
        self.assertEqual(self.peeked(log, self.SUBMENU_BLOCK)[0] & 0xFF, self.CARD_PORT_PAGE)
        self.assertEqual(self.peeked(log, self.SUBMENU_BLOCK + 0xDD0)[1] >> 24, self.NO_SAVES_ITEM)
        # The card is the data folder's, and it holds no save.
        self.assertTrue((data / "memcard").is_dir())
        self.assertFalse(any((data / "memcard").rglob("BAGVORATH2*")))
        main_page = frame_pixels(directory / "frame_001450.bmp")
        card_page = frame_pixels(directory / "frame_001800.bmp")
        # The main page: its entries' teal windows below the highlighted first one, and the panels
        # on the right; the card page: the navy window of its message alone, over black, with the
        # message's letters in the middle of its body, each a block in the texts' grey.
        self.assert_colours(main_page, ((180, 96, (5, 125, 150)), (180, 128, (5, 125, 150)),
                                        (450, 220, (5, 99, 119)), (450, 292, (5, 99, 119))))
        # The highlight glows, brighter and less blue from frame to frame.
        red, green, blue = main_page(180, 68)
        self.assertTrue(red == 255 and green >= 250 and 120 < blue < 200, (red, green, blue))
        self.assert_colours(card_page, ((200, 250, (17, 52, 85)), (440, 250, (17, 52, 85)),
                                        (180, 230, (17, 52, 85)), (460, 230, (17, 52, 85)),
                                        (200, 230, (230, 230, 230)), (440, 230, (230, 230, 230)),
                                        (180, 96, (0, 0, 0)), (450, 292, (0, 0, 0))))

    @staticmethod
    def checked_card_file(data):
        """The data as the game's card layer writes a checked file: its length, then blocks of
        1019 and later 1023 bytes, each followed by the sum of (255 - b) over its bytes, an end
        marker of 1 after the last block that is not full, every block padded to 32 bytes."""
        out = bytearray(struct.pack("<I", len(data)))
        done = 0
        while True:
            capacity = 1019 if done == 0 else 1023
            block = data[done:done + capacity]
            if block:
                out += block + bytes([sum(255 - b for b in block) & 0xFF])
            if len(block) < capacity:
                out.append(1)
            out += bytes(-len(out) % 32)
            if len(block) < capacity:
                return bytes(out)
            done += capacity

    def put_save_on_the_card(self, card):
        """Save 7 of a pilot called ACE with 1234 credits, as the card folder keeps the game's
        first save: its data file, whose head the list shows, and the console's icon header."""
        image = bytearray(0x8D40)
        struct.pack_into("<IxxxxxxH", image, 0, 1234, 7)
        image[0x10:0x14] = b"ACE\0"
        folder = card / "BAGVORATH2XXS00"
        folder.mkdir(parents=True)
        (folder / "BAGVORATH2XXS00").write_bytes(self.checked_card_file(image))
        (folder / "icon.hdr").write_bytes(b"MARK" + bytes(0x3C0))

    def test_the_build_menus_submenu_lists_the_save_on_the_card(self):
        data = self.root / "data"
        self.put_save_on_the_card(data / "memcard")
        directory = self.root / "frames"
        directory.mkdir()
        process = self.start("--game", self.root / "boot.iso", "--data", data,
                             *self.TO_THE_CARD_SCREENS, *self.CARD_RUN, "--until-frame", "1910",
                             "--frames", directory, "--frames-from", "1900", "--frames-every", "50",
                             "--peek", hex(self.SUBMENU_BLOCK),
                             "--peek", hex(self.SUBMENU_BLOCK + 0x90), "--peek", "0x4DA2FC",
                             "--peek", hex(self.SUBMENU_BLOCK + 0xDD0))
        self.assertEqual(process.wait(), 0)
        log = (data / "gv2bh.log").read_text()
        for routine in ("0x00296F88 CardListPageSetup", "0x002972F0 CardListPageLogic",
                        "0x0029E4B8 BuildSaveEntryList"):
            self.assertIn(f"[call] {routine}", log)
        self.assertIn("stopped: frame 1910 reached (--until-frame)", log)
        # The card list page, its one row, and the entry the card's listing made of the save: its
        # title, its place 0 on the card, its number and its value.
        self.assertEqual(self.peeked(log, self.SUBMENU_BLOCK)[0] & 0xFF, self.CARD_LIST_PAGE)
        self.assertEqual(self.peeked(log, 0x4DA2FC)[0], 1)
        entry = self.peeked(log, self.SUBMENU_BLOCK + 0x90)
        self.assertEqual(struct.pack("<I", entry[0]), b"ACE\0")
        self.assertEqual(entry[9:12], [0, 7, 1234])
        # The card check's window has closed and no item is pending, so the page takes input: the
        # save's row window glows under the cursor, brighter and less blue than the submenu's
        # orange, and no second row is below it.
        self.assertEqual(self.peeked(log, self.SUBMENU_BLOCK + 0xDD0)[1] >> 24, 0)
        row = frame_pixels(directory / "frame_001900.bmp")
        red, green, blue = row(150, 84)
        self.assertTrue(red == 255 and green > 134 and blue > 45, (red, green, blue))
        self.assert_colours(row, ((500, 100, (red, green, blue)), (300, 150, (0, 0, 0))))

    def test_the_build_menus_submenu_lists_an_oversized_save_as_damaged_below_the_whole_one(self):
        card = self.root / "data" / "memcard"
        self.put_save_on_the_card(card)
        # Save 1 is a copy of save 0 whose data file goes on past what a card can hold.
        shutil.copytree(card / "BAGVORATH2XXS00", card / "BAGVORATH2XXS01")
        data_file = card / "BAGVORATH2XXS01" / "BAGVORATH2XXS01"
        (card / "BAGVORATH2XXS01" / "BAGVORATH2XXS00").rename(data_file)
        os.truncate(data_file, 8192000 + 100_000_000)
        directory = self.root / "frames"
        directory.mkdir()
        process = self.start("--game", self.root / "boot.iso", "--data", card.parent,
                             *self.TO_THE_CARD_SCREENS, *self.CARD_RUN, "--until-frame", "1910",
                             "--frames", directory, "--frames-from", "1900", "--frames-every", "50",
                             "--peek", hex(self.SUBMENU_BLOCK + 0x40),
                             "--peek", hex(self.SUBMENU_BLOCK + 0x90), "--peek", "0x4DA2FC")
        self.assertEqual(process.wait(), 0)
        log = (card.parent / "gv2bh.log").read_text()
        self.assertIn("stopped: frame 1910 reached (--until-frame)", log)
        self.assertIn(f"MC: cannot read {native(data_file)}: it is larger than 8192000 bytes", log)
        # Two rows: the whole save's entry, and save 1's, marked damaged and under the title that
        # the game gives a save that does not read back.
        self.assertEqual(self.peeked(log, 0x4DA2FC)[0], 2)
        self.assertEqual(self.peeked(log, self.SUBMENU_BLOCK + 0x40)[0], 0x0100)
        entries = self.peeked(log, self.SUBMENU_BLOCK + 0x90)
        self.assertEqual(struct.pack("<I", entries[0]), b"ACE\0")
        self.assertEqual(struct.pack("<4I", *entries[12:16])[:13], b"DAMAGED SAVE\0")
        # The second row's window, with the damaged mark's letters in the messages' orange at its
        # left, and nothing below it.
        row = frame_pixels(directory / "frame_001900.bmp")
        self.assert_colours(row, ((300, 130, (2, 99, 119)), (145, 130, (255, 180, 60)),
                                  (300, 170, (0, 0, 0))))

    # ---- The options page, the submenu's third entry: two downs from LOAD GAME and cross. Its items
    # are the two levels, the third and the fourth on/off option and the item that leaves for the
    # button assignment. Two downs there and cross switch the third option, the pad's vibration;
    # circle leaves for the main page, whose cursor stays on the entry, and cross opens the page
    # again.
    TO_THE_OPTIONS = (*TO_THE_BUILD_MENU, "--press", "up@1300-1302", "--press", "cross@1340-1345",
                      "--press", "down@1500-1502", "--press", "down@1530-1532",
                      "--press", "cross@1600-1603")
    SWITCH_THE_VIBRATION = ("--press", "down@1700-1702", "--press", "down@1720-1722",
                            "--press", "cross@1760-1762")
    LEAVE_AND_OPEN_THE_OPTIONS_AGAIN = ("--press", "circle@1800-1802", "--press", "cross@1900-1902")
    # The first player's option bytes, which the submenu's profile is: the effects and the music
    # levels, the sound set, the messages and the vibration.
    PLAYER_OPTIONS = 0x31A990
    OPTIONS_PAGE = 5
    # The page's frame counter, and the third toggle's left and right choice windows, whose glow
    # phase is not 0 while the choice is the chosen one: the left one says the pad vibrates.
    PAGE_FRAMES = 0x1C
    VIBRATION_TOGGLE = (SUBMENU_BLOCK + 0x4A50, SUBMENU_BLOCK + 0x4AF0)
    GLOW_PHASE = 0x22

    def test_the_build_menus_submenu_options_keep_a_switched_option_for_the_next_visit(self):
        left, right = self.VIBRATION_TOGGLE
        process = self.start("--disc", self.root / "boot.iso", *self.TO_THE_OPTIONS,
                             *self.SWITCH_THE_VIBRATION, *self.LEAVE_AND_OPEN_THE_OPTIONS_AGAIN,
                             "--virtual-time", "--until-frame", "2050",
                             "--peek", hex(self.PLAYER_OPTIONS), "--peek", hex(self.SUBMENU_BLOCK),
                             "--peek", hex(left), "--peek", hex(right))
        self.assertEqual(process.wait(), 0)
        log = (self.root / "output").read_text()
        # The page's set-up, update and drawing run through their tables to the end of the run.
        for routine in ("0x002989B0 OptionsScreenSetUp", "0x00298F28 OptionsScreenUpdate",
                        "0x00299AD0 OptionsScreenDraw", "0x0029A000 OptionsScreenDrawCorners"):
            self.assertIn(f"[call] {routine}", log)
        self.assertIn("stopped: frame 2050 reached (--until-frame)", log)
        # The vibration is on in the profile (it starts off) and nothing else changed.
        self.assertEqual(self.peeked(log, self.PLAYER_OPTIONS)[:2], [0x7F, 1])
        # The page is up again in a fresh visit, which shows the option as it was left: on.
        block = self.peeked(log, self.SUBMENU_BLOCK)
        self.assertEqual(block[0] & 0xFF, self.OPTIONS_PAGE)
        self.assertLess(block[self.PAGE_FRAMES // 4], 200)

        def glow(window):
            word = self.peeked(log, window)[self.GLOW_PHASE // 4]
            return word >> 8 * (self.GLOW_PHASE % 4) & 0xFF

        self.assertNotEqual(glow(left), 0)
        self.assertEqual(glow(right), 0)

    # ---- The menus from the build menu on.

    # In the build menu, cross on its first item opens the garage twenty frames later, which takes
    # input from its 40th frame. Right browses the first slot's part (a new player owns one part
    # in that slot, so the next one is none), cross fits it, and circle leaves: twenty frames
    # later the build menu opens again.
    INTO_THE_GARAGE = ("--press", "cross@1320-1323")
    CHANGE_THE_FIRST_PART = ("--press", "right@1500-1502", "--press", "cross@1560-1562")
    LEAVE_THE_GARAGE = ("--press", "circle@1600-1602")
    # The first slot's part, which the garage's slot table holds, and the menus' result.
    FIRST_SLOTS_PART, MENU_RESULT = 0x1CD2A60, 0x4685E8
    # The stages' frames: the build menu, the garage with its part, with none, the build menu again.
    BUILD_MENU_FRAME, GARAGE_FRAME, CHANGED_FRAME, BACK_FRAME = 1300, 1480, 1560, 1740
    TEAL, ORANGE, DEEP_TEAL, STAT_GREY, BLACK = ((5, 125, 150), (240, 110, 15), (2, 59, 69),
                                                 (210, 210, 210), (0, 0, 0))
    CURSOR_ORANGE, QUESTION_BLUE, DARKENED = (255, 134, 45), (17, 52, 85), (10, 10, 10)

    # The game's window draws with Vulkan where it can; an SDL window leaves it to the software GS.
    RENDERERS = {"Vulkan": None, "software GS": "sdl"}

    def start_the_menus(self, renderer, *presses, until, upscaled, screen=None):
        """Starts the run to the build menu, through the garage and on with the presses, in
        virtual time, with the built-in HD textures if `upscaled`, on the `screen` that start()
        takes. Calling the result waits for the run: its log and its frames, every 20th from the
        build menu's frame on."""
        data = self.root / f"data {renderer}"
        frames = self.root / f"menu frames {renderer}"
        frames.mkdir()
        process = self.start(
            "--game", self.root / "boot.iso", "--data", data, *TO_THE_BUILD_MENU,
            *self.INTO_THE_GARAGE, *self.CHANGE_THE_FIRST_PART, *self.LEAVE_THE_GARAGE, *presses,
            *(() if upscaled else WITHOUT_HD_TEXTURES), "--watch-write",
            hex(self.FIRST_SLOTS_PART), "--watch-write", hex(self.MENU_RESULT),
            "--virtual-time", "--fast-disc", "--until-frame", str(until), "--frames", frames,
            "--frames-from", str(self.BUILD_MENU_FRAME), "--frames-every", "20",
            log=f"output {renderer}", screen=screen,
            variables={"PS2HOST_RENDERER": renderer} if renderer else None)
        def finish():
            self.assertEqual(process.wait(), 0)
            self.assertFalse(any(data.glob("crash reports/*.zip")))
            log = (data / "gv2bh.log").read_text()
            self.assertIn(f"stopped: frame {until} reached (--until-frame)", log)
            return log, lambda n: frame_pixels(frames / f"frame_{n:06d}.bmp")
        return finish

    def menus_by_each_renderer(self, *presses, until, upscaled=False):
        """The runs of the menus with each renderer, with the built-in HD textures if `upscaled`:
        their names, renderers and the calls that wait for them. A test given a further screen for
        each run but the first starts them all at once, each on its own screen; otherwise each
        starts once the one before has been waited for, as two windows that present on the
        software Vulkan device of one screen at once take longer than one after the other."""
        screens = [None, *further_screens()]
        if len(screens) >= len(self.RENDERERS):
            yield from [(name, renderer, self.start_the_menus(renderer, *presses, until=until,
                                                              upscaled=upscaled, screen=screen))
                        for (name, renderer), screen in zip(self.RENDERERS.items(), screens)]
            return
        for name, renderer in self.RENDERERS.items():
            yield name, renderer, self.start_the_menus(renderer, *presses, until=until,
                                                       upscaled=upscaled)

    def assert_build_menu_shown(self, pixel):
        # Its five item windows, the first, the garage's, lit.
        self.assertEqual(pixel(100, 64), self.ORANGE)
        for y in (96, 128, 160, 192):
            self.assertEqual(pixel(100, y), self.TEAL)

    def test_the_build_menu_leads_into_the_garage_where_a_part_is_changed_and_back(self):
        # Without the HD textures: the movies' journey draws this way with them.
        for name, renderer, finish in self.menus_by_each_renderer(until=self.BACK_FRAME):
            with self.subTest(name):
                log, frame = finish()
                self.assertIn("the software GS draws" if renderer else "instead of the software GS",
                              log)
                for routine in ("0x001D4818 GarageScreenOpen", "0x001D5908 GarageScreenTask",
                                "0x001DB538 LoadGaragePreviewFile",
                                "0x001D9550 CheckGarageCategoryRules",
                                "0x001D9170 EndGarageScreen"):
                    self.assertIn(f"[call] {routine}", log)
                # The slot's part, 0 when the garage copies the machine in, steps past the parts
                # the player does not own to none, which cross fits and leaving keeps.
                part = re.findall(r"\[write\] 0x01CD2A60 <- (0x[0-9A-F]+) \(4 bytes\) in "
                                  r"(0x[0-9A-F]+)", log)
                self.assertEqual([value for value, _ in part], ["0x0", "0x1", "0x2", "0x3",
                                                                "0xFFFFFFFF", "0xFFFFFFFF"])
                self.assertEqual(part[0][1], "0x001D4818")
                self.assertRegex(log, r"guest call stack where it stopped \(innermost last\):\s+"
                                 r"0x00100008 Crt0\s+0x001000E8 GameMain\s+"
                                 r"0x00200398 MenuModeExitLoop\s")
                # No table word on the way led to address 0.
                self.assertNotIn("[call] 0x00000000", log)

                self.assert_build_menu_shown(frame(self.BUILD_MENU_FRAME))
                # The garage: its deep window where the build menu has none, its cursors, and
                # the first slot's statistics, six lines of figures at the right.
                garage = frame(self.GARAGE_FRAME)
                self.assertEqual(garage(100, 180), self.DEEP_TEAL)
                self.assertEqual(frame(self.BUILD_MENU_FRAME)(100, 180), self.BLACK)
                self.assertEqual(garage(27, 99), self.CURSOR_ORANGE)
                stat_lines = [(594, 284 + 16 * line) for line in range(6)]
                self.assertEqual([garage(*p) for p in stat_lines], [self.STAT_GREY] * 6)
                # With no part in the slot the list is gone, and the garage stays.
                changed = frame(self.CHANGED_FRAME)
                self.assertEqual([changed(*p) for p in stat_lines], [self.BLACK] * 6)
                self.assertEqual(changed(100, 180), self.DEEP_TEAL)
                self.assert_build_menu_shown(frame(self.BACK_FRAME))

    # Circle in the build menu opens screen I again on its second option; two downs reach its
    # fourth, leaving, whose question cross opens. Left takes its first answer, to leave, which
    # cross gives. A hundred frames later the menus hand back to the start-up, whose boot sequence
    # then shows its first splash.
    LEAVE_THE_MENUS = ("--press", "circle@1760-1762", "--press", "down@1850-1852", "--press",
                       "down@1870-1872", "--press", "cross@1900-1902", "--press", "left@1940-1942",
                       "--press", "cross@1960-1962")
    QUESTION_FRAME, SPLASH_FRAME = 1960, 2200

    def test_from_the_build_menu_screen_is_question_leaves_the_menus_for_the_boot_sequence(self):
        # Without the HD textures: the movies' journey draws this way with them.
        for name, renderer, finish in self.menus_by_each_renderer(*self.LEAVE_THE_MENUS,
                                                                  until=self.SPLASH_FRAME):
            with self.subTest(name):
                log, frame = finish()
                self.assertIn("[call] 0x00234E50 MenuScreenIDialogCallback", log)
                self.assertNotIn("[call] 0x00000000", log)
                # The answer leaves the menus with the result 3, which the start-up passes over.
                self.assertRegex(log, r"\[write\] 0x004685E8 <- 0x3 \(4 bytes\) in 0x00234E50 ")
                commit = log.index("[call] 0x00200808 CommitMenuSelections")
                self.assertGreater(log.index("[call] 0x00105108 BootSequence"), commit)
                self.assertRegex(log, r"guest call stack where it stopped \(innermost last\):\s+"
                                 r"0x00100008 Crt0\s+0x001000E8 GameMain\s+"
                                 r"0x00105108 BootSequence\s")
                # The question over screen I: its window, and the screen darkened around it.
                question = frame(self.QUESTION_FRAME)
                self.assertEqual(question(320, 200), self.QUESTION_BLUE)
                self.assertEqual(question(100, 200), self.DARKENED)
                # Then the first splash, within a step of the fade of its picture.
                splash = frame(self.SPLASH_FRAME)
                for x, y in TILE_EDGES:
                    for shown, value in zip(splash(x, y), first_splash(x, y)):
                        self.assertLessEqual(abs(shown - value), 16, (x, y))

    # ---- The boot sequence's movies and the start menu.

    # Back in the boot sequence the two splashes are followed by the two movies; START held over
    # the second one's pictures from the eleventh decoded on skips it, and the start menu opens
    # and waits. The frames: the first movie twice, the second, and the start menu twice.
    SKIP_THE_SECOND_MOVIE = ("--press", "start@2730-2750", "--watch-write", "0x4D9D94")
    FIRST_MOVIE_FRAMES, SECOND_MOVIE_FRAME, START_MENU_FRAMES, UNTIL_THE_START_MENU = (
        (2640, 2660), 2720, (2900, 2980), 3000)
    START_MENU_GREY, START_MENU_ROW, START_MENU_LIT_ROW = (32, 32, 32), (36, 41, 43), (155, 92, 96)

    def test_both_movies_play_and_start_skips_the_second_into_the_start_menu(self):
        # With the built-in HD textures: the way that the menus' other journeys take in part.
        for name, renderer, finish in self.menus_by_each_renderer(
                *self.LEAVE_THE_MENUS, *self.SKIP_THE_SECOND_MOVIE,
                until=self.UNTIL_THE_START_MENU, upscaled=True):
            with self.subTest(name):
                log, frame = finish()
                self.assertNotIn("[call] 0x00000000", log)
                first = log.index(r"[host] file I/O: open cdrom0:\MOV\A.PSS;1")
                second = log.index(r"[host] file I/O: open cdrom0:\MOV\B.PSS;1")
                self.assertLess(first, second)
                # The skip request that START set while the second movie played; the first movie
                # was not skipped (its request stays 0).
                requests = re.findall(r"\[write\] 0x004D9D94 <- (0x[0-9A-F]+) \(4 bytes\) in "
                                      r"(0x[0-9A-F]+)", log)
                self.assertIn(("0x1", "0x002A3BE8"), requests)
                self.assertEqual(requests.index(("0x1", "0x002A3BE8")), len(requests) - 1)
                # The start menu asks the save module about the cards, then waits in its loop.
                self.assertIn("[call] 0x001C11F8 ResetSaveData", log)
                self.assertRegex(log, r"guest call stack where it stopped \(innermost last\):\s+"
                                 r"0x00100008 Crt0\s+0x001000E8 GameMain\s+"
                                 r"0x00105108 BootSequence\s")
                # The first movie's bands, moving on between its two frames, then the second's.
                pictures = [movie_picture(frame(n), FIRST_MOVIE) for n in self.FIRST_MOVIE_FRAMES]
                self.assertNotIn(None, pictures)
                self.assertNotEqual(pictures[0], pictures[1])
                self.assertIsNone(movie_picture(frame(self.FIRST_MOVIE_FRAMES[0]), SECOND_MOVIE))
                self.assertIsNotNone(movie_picture(frame(self.SECOND_MOVIE_FRAME), SECOND_MOVIE))
                # The start menu: its grey background, its rows in the window at the centre with
                # the first lit, and no change while it waits. The rows are blended over the
                # background: the software GS truncates the blend and the GPU rounds it.
                def near(shown, colour):
                    return max(abs(a - b) for a, b in zip(shown, colour)) <= 1
                for n in self.START_MENU_FRAMES:
                    menu = frame(n)
                    self.assertEqual(menu(100, 100), self.START_MENU_GREY)
                    self.assertEqual(menu(190, 336), self.START_MENU_GREY)
                    self.assertEqual(menu(320, 260), self.START_MENU_GREY)
                    self.assertTrue(near(menu(320, 336), self.START_MENU_LIT_ROW), menu(320, 336))
                    for y in (300, 370):
                        self.assertTrue(near(menu(320, y), self.START_MENU_ROW), menu(320, y))


    # ---- From the start menu into the menus of a new game.

    # Cross on the start menu's first row, a new game, fades it out and opens the two-player
    # battle screen of menu mode 7, whose widget groups come one every three frames from its fifth
    # on: the first group's windows open at the top before any row is there, and by frame 3100 the
    # seven rows stand with the first lit, beside the stage's option boxes.
    NEW_GAME = ("--press", "cross@2920-2923")
    NEW_GAME_FROM, NEW_GAME_UNTIL = 2910, 3400
    NEW_GAME_BUILT = 3100
    BATTLE_TEAL, OPTION_TEAL = (0, 24, 29), (2, 99, 119)

    def run_from_the_start_menu(self, *presses, frames_from, frames_every, until=None, code=2):
        """The way to the start menu, then the presses, drawn by the software GS alone as a run of
        the disc opens no window; its log and the folder of its frames. A stop at a word without
        a routine ends the run with 2, one at the last frame with 0."""
        frames = self.root / "frames"
        frames.mkdir()
        process = self.start(
            "--disc", self.root / "boot.iso", *TO_THE_BUILD_MENU, *self.INTO_THE_GARAGE,
            *self.CHANGE_THE_FIRST_PART, *self.LEAVE_THE_GARAGE, *self.LEAVE_THE_MENUS,
            *self.SKIP_THE_SECOND_MOVIE, *presses, "--virtual-time", "--fast-disc",
            "--until-frame", str(until or self.NEW_GAME_UNTIL), "--frames", frames,
            "--frames-from", str(frames_from), "--frames-every", str(frames_every))
        self.assertEqual(process.wait(), code, (self.root / "output").read_text()[-3000:])
        return (self.root / "output").read_text(), frames

    def test_both_movies_then_a_new_game_opens_the_battle_screen_and_builds_its_groups(self):
        log, frames = self.run_from_the_start_menu(*self.NEW_GAME, frames_from=self.NEW_GAME_FROM,
                                                   frames_every=1, until=self.NEW_GAME_BUILT,
                                                   code=0)
        # The start menu's cards check, then the battle screen's set-up and its logic, which the
        # menus' screen tasks run.
        self.assertLess(log.index("[call] 0x001C11F8 ResetSaveData"),
                        log.index("[call] 0x0022CE20 MenuScreenH1Entry"))
        self.assertIn("[call] 0x0022E1D0 ScreenH1Logic", log)
        self.assertNotIn("[call] 0x00000000", log)
        self.assertIn(f"stopped: frame {self.NEW_GAME_BUILT} reached (--until-frame)", log)
        self.assertRegex(log, r"guest call stack where it stopped \(innermost last\):\s+"
                         r"0x00100008 Crt0\s+0x001000E8 GameMain\s+0x00200398 MenuModeExitLoop\s")
        dumped = [frame_pixels(path) for path in sorted(frames.glob("frame_*.bmp"))]
        start_menu, built = dumped[0], dumped[-1]
        self.assertEqual(start_menu(100, 100), self.START_MENU_GREY)
        self.assertEqual(start_menu(320, 336), self.START_MENU_LIT_ROW)
        # The first group's two windows opening at the top, the title bar and the box left of
        # it, about their middles, with nothing between them and no list below.
        opening = [battle for battle in dumped if battle(90, 44) == self.BATTLE_TEAL]
        self.assertTrue(opening)
        self.assertEqual(opening[0](346, 44), self.BATTLE_TEAL)
        for x, y in ((200, 44), (100, 120), (320, 240)):
            self.assertEqual(opening[0](x, y), self.BLACK, (x, y))
        # The whole screen: the rows, the first lit, and the time row's option boxes.
        self.assertEqual(built(100, 100), self.TEAL)
        self.assertEqual(built(100, 64), self.ORANGE)
        self.assertEqual(built(320, 240), self.OPTION_TEAL)

    # Two ups turn the start menu's wheel to its save row: the main loop clears the first
    # player's profile word and runs the menus in their save mode, whose submenu opens the card
    # page at once and asks whether to save. Circle declines, and the page closes: the menus hand
    # back, and the main loop sets the first mission up with the machine that the garage left and
    # runs its frames, which show the mission's sky, until the run stops before the mission ends.
    TO_THE_SAVE_MODE = ("--press", "up@2910-2912", "--press", "up@2940-2942", "--press",
                        "cross@2980-2983", "--watch-write", "0x31A700")
    DECLINE_THE_SAVE = ("--press", "circle@3220-3223")
    CARD_PAGE_FRAME, MISSION_FRAMES, MISSION_UNTIL = 3200, (3500, 3700, 3900), 3950
    SAVE_QUESTION_ORANGE = (128, 54, 8)
    SKY, MARKER_ORANGE = (64, 96, 160), (255, 160, 0)
    # The HUD in the profile's green at half strength, and the made-up machines' colours.
    HUD_OVER_SKY, PLAYER_MACHINE, COMPUTER_MACHINE = (16, 120, 32), (224, 32, 32), (32, 32, 224)

    def test_both_movies_then_the_start_menus_save_row_opens_the_card_page_and_the_mission(self):
        log, frames = self.run_from_the_start_menu(
            *self.TO_THE_SAVE_MODE, *self.DECLINE_THE_SAVE, frames_from=self.CARD_PAGE_FRAME,
            frames_every=10, until=self.MISSION_UNTIL, code=0)
        # The save mode's start: the profile word cleared by the main loop itself, then the
        # second set of HUD textures.
        cleared = log.index("[write] 0x0031A700 <- 0x0 (4 bytes) in 0x001000E8 < 00100008")
        self.assertLess(cleared, log.index("[call] 0x00114318 LoadHudTexturesB"))
        self.assertNotIn("[call] 0x0022CE20 MenuScreenH1Entry", log)
        # The submenu's card page, then the mission's set-up after the menus, the player's
        # machine loaded from the files of its parts, and the mission's frames.
        order = [log.index(f"[call] {routine}") for routine in (
            "0x0027DAE8 SubmenuEnter", "0x002962D0 CardPortPageSetup",
            "0x00296690 CardPortPageLogic", "0x0029E628 EndMemoryCardPolling",
            "0x00107A28 MissionSetup", "0x001C4A60 LoadPlayerMachine",
            "0x0014D9A0 ApplyExtensionPart", "0x001C5A90 LoadMachineModelSetB",
            "0x00166110 MissionSetupCommon", "0x001083B0 MissionLoop",
            "0x001668E0 MissionFrameUpdate", "0x00145E08 ReceiveMachineHit")]
        self.assertEqual(order, sorted(order))
        self.assertIn(f"stopped: frame {self.MISSION_UNTIL} reached (--until-frame)", log)
        self.assertRegex(log, r"guest call stack where it stopped \(innermost last\):\s+"
                         r"0x00100008 Crt0\s+0x001000E8 GameMain\s+0x001083B0 MissionLoop\s")
        # The card page: its bars at the top and the bottom and its question's window between.
        page = frame_pixels(frames / f"frame_{self.CARD_PAGE_FRAME:06d}.bmp")
        self.assertEqual(page(320, 32), self.TEAL)
        self.assertEqual(page(320, 412), self.TEAL)
        self.assertEqual(page(320, 220), self.SAVE_QUESTION_ORANGE)
        self.assertEqual(page(100, 300), self.BLACK)
        # The mission's sky, from its first frames to its last, the player's machine in front of
        # the chase view and the world marker that the opening script puts up where the
        # computer's machine starts, straight ahead of the view: its callout, a line in orange up
        # to the right. The HUD shows over the sky throughout, in the profile's green: its plates
        # at the top left, down the left edge and at the top right, and the AP figure's first
        # digit. The computer's machine walks up to the player's and shows above it.
        for n in self.MISSION_FRAMES:
            mission = frame_pixels(frames / f"frame_{n:06d}.bmp")
            for x, y in ((0, 0), (320, 150), (500, 300), (443, 180), (420, 210)):
                self.assertEqual(mission(x, y), self.SKY, (n, x, y))
            self.assertEqual(mission(320, 290), self.PLAYER_MACHINE, n)
            for x, y in ((320, 205), (336, 188), (347, 178)):
                self.assertEqual(mission(x, y), self.MARKER_ORANGE, (n, x, y))
            for x, y in ((100, 20), (25, 200), (600, 110)):
                self.assertEqual(mission(x, y), self.HUD_OVER_SKY, (n, x, y))
            self.assertEqual(mission(39, 40), self.HUD_GREEN, n)
        first = frame_pixels(frames / f"frame_{self.MISSION_FRAMES[0]:06d}.bmp")
        last = frame_pixels(frames / f"frame_{self.MISSION_FRAMES[-1]:06d}.bmp")
        self.assertEqual(first(320, 215), self.COMPUTER_MACHINE)
        for x, y in ((320, 200), (320, 260)):
            self.assertEqual(first(x, y), self.SKY, (x, y))
            self.assertEqual(last(x, y), self.COMPUTER_MACHINE, (x, y))

    # ---- From the mission's pause menu back to the menus.

    # Start, early in the mission, opens the pause menu three frames later; select opens its
    # notice, which takes cross once it has stood for 144 of the menu's frames. Cross gives the
    # mission up: its loop ends with the result that takes the main function back to the menus,
    # which, told no screen, run their front screen. That screen loads its tables one part slot a
    # frame and then shows its windows.
    GIVE_THE_MISSION_UP = ("--press", "start@3600-3604", "--press", "select@3700-3704",
                           "--press", "cross@3900-3904", "--watch-write", "0x2FD412",
                           "--watch-write", "0x4685E4")
    NOTICE_FRAME, FRONT_SCREEN_FRAMES, FRONT_SCREEN_UNTIL = 3800, (5100, 5200), 5200
    DIMMED_SKY, HUD_GREEN, NOTICE_LETTER = (16, 24, 40), (32, 240, 64), (63, 255, 127)
    BAR_BLUE = (14, 70, 119)

    def test_both_movies_then_the_missions_pause_menu_gives_it_up_for_the_menus_front_screen(self):
        log, frames = self.run_from_the_start_menu(
            *self.TO_THE_SAVE_MODE, *self.DECLINE_THE_SAVE, *self.GIVE_THE_MISSION_UP,
            frames_from=self.NOTICE_FRAME,
            frames_every=100, until=self.FRONT_SCREEN_UNTIL, code=0)
        # The mission's loop sets the result, the main function takes it back and runs the menus
        # in mode 0, whose front screen loads its part slots' tables and runs its frames.
        result = log.index("[write] 0x002FD412 <- 0x2 (1 bytes) in 0x00130C60 < 001083B0")
        taken = log.index("[write] 0x002FD412 <- 0x0 (1 bytes) in 0x001000E8", result)
        menus = log.index("[write] 0x004685E4 <- 0x0 (4 bytes) in 0x001FF808 < 001000E8", taken)
        order = [log.index(f"[call] {routine}") for routine in (
            "0x001083B0 MissionLoop", "0x001A1380 NoticeBoxOpen", "0x0021FFF0 MenuScreenFEntry",
            "0x00220DB8 MenuScreenFUpdate", "0x001F6608 LoadSharedScreenTables")]
        self.assertEqual(order, sorted(order))
        self.assertLess(menus, order[2])
        self.assertNotIn("[call] 0x00000000", log)
        self.assertIn(f"stopped: frame {self.FRONT_SCREEN_UNTIL} reached (--until-frame)", log)
        self.assertRegex(log, r"guest call stack where it stopped \(innermost last\):\s+"
                         r"0x00100008 Crt0\s+0x001000E8 GameMain\s+0x00200398 MenuModeExitLoop\s")
        # The notice over the frozen, dimmed mission: its black box in the HUD's green frame, and
        # the top of its first letter. The sky is looked at above the computer's machine, which
        # stands in the middle of the view by then, and the box right of the player's machine,
        # whose red the box lets through faintly.
        notice = frame_pixels(frames / f"frame_{self.NOTICE_FRAME:06d}.bmp")
        for x, y in ((100, 100), (320, 150)):
            self.assertEqual(notice(x, y), self.DIMMED_SKY, (x, y))
        self.assertEqual(notice(470, 400), self.BLACK)
        for x, y in ((148, 380), (300, 312)):
            self.assertEqual(notice(x, y), self.HUD_GREEN, (x, y))
        self.assertEqual(notice(172, 336), self.NOTICE_LETTER)
        # The front screen, the same in its frames: a window on black, and a bar below it.
        for n in self.FRONT_SCREEN_FRAMES:
            screen = frame_pixels(frames / f"frame_{n:06d}.bmp")
            for x, y in ((100, 100), (320, 100), (100, 400)):
                self.assertEqual(screen(x, y), self.BLACK, (n, x, y))
            self.assertEqual(screen(450, 210), self.QUESTION_BLUE, n)
            self.assertEqual(screen(400, 260), self.DARKENED, n)
            self.assertEqual(screen(320, 400), self.BAR_BLUE, n)

    # The same way in the game's window, which presents every picture it can through the software
    # Vulkan device while the software GS draws, and no stop at a frame: once the front screen is
    # up, the window manager closes the window. The frames show the mission's HUD before the
    # pause, then the notice and the front screen, as in the run without a window.
    def test_in_its_window_the_game_goes_through_the_mission_and_back_and_closing_ends_it_with_0(
            self):
        frames = self.root / "window frames"
        frames.mkdir()
        process = self.start(
            "--disc", self.root / "boot.iso", "--window", *TO_THE_BUILD_MENU,
            *self.INTO_THE_GARAGE, *self.CHANGE_THE_FIRST_PART, *self.LEAVE_THE_GARAGE,
            *self.LEAVE_THE_MENUS, *self.SKIP_THE_SECOND_MOVIE, *self.TO_THE_SAVE_MODE,
            *self.DECLINE_THE_SAVE, *self.GIVE_THE_MISSION_UP, "--virtual-time", "--fast-disc",
            "--frames", frames, "--frames-from", str(self.MISSION_FRAMES[0]), "--frames-every",
            "100", "--timeout", str(wall_clock.whole_seconds(1200)))
        last = frames / f"frame_{self.FRONT_SCREEN_FRAMES[-1]:06d}.bmp"
        # The run has no end of its own: it waits in the front screen until the window closes.
        deadline = time.monotonic() + wall_clock.seconds(1080)
        while not last.exists():
            self.assertIsNone(process.poll(), (self.root / "output").read_text()[-3000:])
            self.assertLess(time.monotonic(), deadline, "the front screen never came")
            time.sleep(0.5)
        self.press_until_exit(process, "alt+F4")  # the window manager closes the active window
        log = (self.root / "output").read_text()
        self.assertEqual(process.returncode, 0, log[-3000:])
        self.assertIn("[window] closed", log)
        self.assertNotIn("time limit", log)
        self.assertFalse(any(self.root.glob("**/crash reports/*.zip")))
        self.assertIn("window: Vulkan on", log)
        self.assertNotIn("instead of the software GS", log)
        # The mission given up, the main function back in the menus, which run their front screen.
        result = log.index("[write] 0x002FD412 <- 0x2 (1 bytes) in 0x00130C60 < 001083B0")
        self.assertLess(log.index("[call] 0x001668E0 MissionFrameUpdate"), result)
        self.assertLess(result, log.index("[call] 0x0021FFF0 MenuScreenFEntry"))
        self.assertNotIn("[call] 0x00000000", log)
        # The HUD over the mission's sky before the pause: its plates and the AP figure's digit.
        mission = frame_pixels(frames / f"frame_{self.MISSION_FRAMES[0]:06d}.bmp")
        self.assertEqual(mission(0, 0), self.SKY)
        for x, y in ((100, 20), (25, 200), (600, 110)):
            self.assertEqual(mission(x, y), self.HUD_OVER_SKY, (x, y))
        self.assertEqual(mission(39, 40), self.HUD_GREEN)
        # The notice over the frozen, dimmed mission, in the HUD's green frame, and then the front
        # screen's window on black and the bar below it.
        notice = frame_pixels(frames / f"frame_{self.NOTICE_FRAME:06d}.bmp")
        self.assertEqual(notice(100, 100), self.DIMMED_SKY)
        self.assertEqual(notice(470, 400), self.BLACK)
        self.assertEqual(notice(148, 380), self.HUD_GREEN)
        self.assertEqual(notice(172, 336), self.NOTICE_LETTER)
        for n in self.FRONT_SCREEN_FRAMES:
            screen = frame_pixels(frames / f"frame_{n:06d}.bmp")
            self.assertEqual(screen(100, 100), self.BLACK, n)
            self.assertEqual(screen(450, 210), self.QUESTION_BLUE, n)
            self.assertEqual(screen(320, 400), self.BAR_BLUE, n)

    # ---- A versus match of two players on one console, from the start menu and back.

    # Out of the first menu into the boot sequence, START over the second movie, and down to the
    # start menu's second row, the two players' row: the main function runs the menus in their
    # two-player mode, which starts with the split match's result and opens the two-player battle
    # screen. Its rows take input from its frame 35 on; cross on the first row starts with the
    # first stage and no time limit, and a hundred frames later the menus hand the match to the
    # main function. The match runs from frame 2440 or so; start opens its pause menu, and select
    # there gives the match up: its fade ends it undecided, the main function takes the match back
    # from both players' counts and runs the menus in the same mode again, whose battle screen is
    # back by frame 3200.
    TO_THE_TWO_PLAYERS_ROW = ("--press", "start@1850-1870", "--press", "down@1900-1902",
                              "--press", "cross@1930-1933")
    START_THE_MATCH = ("--press", "cross@2200-2203")
    GIVE_THE_MATCH_UP = ("--press", "start@2700-2704", "--press", "select@2740-2744")
    # The result code, the menu mode, the first player's stage and battle time, and both profiles'
    # counts of versus matches.
    VERSUS_WATCHES = ("--watch-write", "0x2FD412", "--watch-write", "0x4685E4",
                      "--watch-write", "0x302522", "--watch-write", "0x302568",
                      "--watch-write", "0x31A74A", "--watch-write", "0x31AA6A")
    BATTLE_FRAMES, MATCH_FRAMES, PAUSE_FRAME = (2190, 3200, 3300), (2600, 2690), 2720
    VERSUS_UNTIL = 3300
    # The split HUD in the profile's green: each half's AP figure at full strength over its plate
    # at its top corner (its first and last digits, and the plate between the first two), and its
    # gauges down its left edge, at half; the shared timer's figures either side of the top centre
    # in their own colour, and the arena's sky between them.
    HUD_FIGURES = ((39, 34), (130, 34), (487, 34), (585, 34))
    HUD_PLATES = ((57, 40), (506, 40), (30, 300), (350, 300))
    TIMER_FIGURES = ((248, 24), (392, 24))
    HUD_PLATE, TIMER_BROWN = (16, 120, 32), (104, 71, 12)

    def run_a_versus_match(self, *presses, until, frames_from, frames_every):
        """Out of the first menu to the start menu's two players' row, then the presses, drawn by
        the software GS; its log, which has stopped at the last frame with the menus running, and
        its frames by number."""
        frames = self.root / "frames"
        frames.mkdir()
        process = self.start(
            "--disc", self.root / "boot.iso", *LEAVE_THE_FIRST_MENU, *self.TO_THE_TWO_PLAYERS_ROW,
            *presses, *self.VERSUS_WATCHES, "--virtual-time", "--fast-disc", "--until-frame",
            str(until), "--frames", frames, "--frames-from", str(frames_from), "--frames-every",
            str(frames_every))
        code = process.wait()
        log = (self.root / "output").read_text()
        self.assertEqual(code, 0, log[-3000:])
        self.assertNotIn("[call] 0x00000000", log)
        self.assertIn(f"stopped: frame {until} reached (--until-frame)", log)
        self.assertRegex(log, r"guest call stack where it stopped \(innermost last\):\s+"
                         r"0x00100008 Crt0\s+0x001000E8 GameMain\s+0x00200398 MenuModeExitLoop\s")
        return log, lambda n: frame_pixels(frames / f"frame_{n:06d}.bmp")

    def assert_the_match_hands_back(self, log):
        """The menus in mode 5, then a split match that counts for both players, which its loop
        ends with the versus result; the main function takes the result and the match back and
        runs the menus in mode 5 again. Where the writes are, in the log."""
        writes = [log.index(f"[write] {write}") for write in (
            "0x004685E4 <- 0x5 (4 bytes) in 0x001FF808 < 001000E8",
            "0x0031A74A <- 0x1 (2 bytes) in 0x001000E8",
            "0x0031AA6A <- 0x1 (2 bytes) in 0x001000E8",
            "0x002FD412 <- 0x3 (1 bytes) in 0x00130C60 < 001092E8 < 001000E8",
            "0x002FD412 <- 0x0 (1 bytes) in 0x001000E8",
            "0x0031A74A <- 0x0 (2 bytes) in 0x001000E8",
            "0x0031AA6A <- 0x0 (2 bytes) in 0x001000E8")]
        self.assertEqual(writes, sorted(writes))
        self.assertIn("[write] 0x004685E4 <- 0x5 (4 bytes) in 0x001FF808 < 001000E8",
                      log[writes[-1]:])
        order = [log.index(f"[call] {routine}") for routine in (
            "0x0022CE20 MenuScreenH1Entry", "0x0022E1D0 ScreenH1Logic", "0x00109080 VersusSetup",
            "0x001092E8 VersusLoop")]
        self.assertEqual(order, sorted(order))
        self.assertLess(writes[0], order[0])
        self.assertNotIn("[call] 0x00107A28 MissionSetup", log)
        return writes

    def assert_battle_screen(self, battle, n):
        """The battle screen: the rows in teal with the first lit, and the time row's boxes."""
        self.assertEqual(battle(100, 100), self.TEAL, n)
        self.assertEqual(battle(100, 64), self.ORANGE, n)
        self.assertEqual(battle(320, 240), self.OPTION_TEAL, n)
        self.assertEqual(battle(540, 30), self.BLACK, n)

    def assert_split_hud(self, match, n):
        """Both halves' sky under the split HUD."""
        for x, y in ((160, 200), (480, 200), (320, 20)):
            self.assertEqual(match(x, y), self.SKY, (n, x, y))
        for points, colour in ((self.HUD_FIGURES, self.HUD_GREEN),
                               (self.HUD_PLATES, self.HUD_PLATE),
                               (self.TIMER_FIGURES, self.TIMER_BROWN)):
            for x, y in points:
                self.assertEqual(match(x, y), colour, (n, x, y))

    def test_both_movies_then_the_start_menus_two_player_row_plays_a_versus_match_and_back(self):
        log, frame = self.run_a_versus_match(
            *self.START_THE_MATCH, *self.GIVE_THE_MATCH_UP, until=self.VERSUS_UNTIL,
            frames_from=self.BATTLE_FRAMES[0], frames_every=10)
        # The battle screen's start sets the first stage, 150, and no time limit.
        writes = self.assert_the_match_hands_back(log)
        stage = log.index("[write] 0x00302522 <- 0x96 (2 bytes) in 0x0022E1D0")
        self.assertLess(writes[0], stage)
        self.assertLess(stage, writes[1])
        self.assertIn("[write] 0x00302568 <- 0x0 (4 bytes) in 0x0022E1D0", log)
        # The battle screen before the match and after it, and the match under the split HUD.
        for n in self.BATTLE_FRAMES:
            self.assert_battle_screen(frame(n), n)
        for n in self.MATCH_FRAMES:
            self.assert_split_hud(frame(n), n)
        # The pause menu over the frozen match, dimmed.
        pause = frame(self.PAUSE_FRAME)
        for x, y in ((160, 200), (480, 200), (100, 30)):
            self.assertEqual(pause(x, y), self.DIMMED_SKY, (x, y))

    # Down five times to the time row, right from no limit round to two minutes, and down twice
    # round to the first row, which starts: the match's timer runs out in a draw near frame 9800,
    # which its result screen shows, and circle there ends the match with the versus result. The
    # battle screen is back by frame 11000.
    TWO_MINUTES_AND_START = (
        *(arg for n in range(5) for arg in ("--press", f"down@{2200 + 10 * n}-{2202 + 10 * n}")),
        "--press", "right@2260-2262", "--press", "down@2280-2282", "--press", "down@2290-2292",
        "--press", "cross@2310-2313")
    LEAVE_THE_RESULT = ("--press", "circle@10500-10504")
    # The outcome and the side of the result.
    RESULT_WATCHES = ("--watch-write", "0x2FD42D", "--watch-write", "0x2FD420")
    TIMED_FRAMES, RESULT_FRAME, TIMED_UNTIL = (3000, 9700), 10500, 11000
    RESULT_BLUE = (0, 32, 96)

    def test_both_movies_then_a_two_minute_versus_match_runs_out_in_a_draw_and_hands_back(self):
        log, frame = self.run_a_versus_match(
            *self.TWO_MINUTES_AND_START, *self.LEAVE_THE_RESULT, *self.RESULT_WATCHES,
            until=self.TIMED_UNTIL, frames_from=self.TIMED_FRAMES[0], frames_every=100)
        writes = self.assert_the_match_hands_back(log)
        # Two minutes, 7200 frames, for the match from the battle screen; the draw's outcome and
        # side written in the match's loop before it ends.
        timed = log.index("[write] 0x00302568 <- 0x1C20 (4 bytes) in 0x0022E1D0")
        self.assertLess(timed, writes[1])
        for address in ("0x002FD42D", "0x002FD420"):
            drawn = log.index(f"[write] {address} <- 0x2 (1 bytes) in ", writes[1])
            self.assertLess(drawn, writes[3])
            self.assertIn("< 001092E8 < 001000E8", log[drawn:log.index("\n", drawn)])
        # The split HUD with its timer while the time runs; the result screen over the arena; the
        # battle screen once more.
        for n in self.TIMED_FRAMES:
            self.assert_split_hud(frame(n), n)
        result = frame(self.RESULT_FRAME)
        for x, y in ((160, 200), (480, 200), (320, 240)):
            self.assertEqual(result(x, y), self.RESULT_BLUE, (x, y))
        self.assertEqual(result(100, 100), self.SKY)
        self.assert_battle_screen(frame(self.TIMED_UNTIL), self.TIMED_UNTIL)

    # ---- Versus play over the link, from the start menu.

    # Two downs turn the start menu's wheel to its third row, the link's: the boot sequence starts
    # the IOP again, and the main function loads the HUD's textures and runs the link's handshake,
    # whose opening starts the link's receive worker. That thread, above the game's in priority,
    # asks the link module for data over and over; the runtime runs no link module, and answers
    # each request with zeros at once, until the worker has asked a few times in a row while the
    # game's thread waited: from there its answer comes at the next blank, so that the worker
    # sleeps in between, as it would while the console's IOP kept the request, and the game's
    # thread goes on. The game's own requests are answered at once. The handshake fails on the
    # zeros, shows its notice for 251 frames on black and goes back to the head of the main
    # function's loop, whose boot sequence begins again with the splashes.
    TO_THE_LINK_ROW = ("--press", "start@1850-1870", "--press", "down@1900-1902",
                       "--press", "down@1930-1932", "--press", "cross@1960-1963")
    LINK_FRAMES_FROM, LINK_NOTICE_FROM, LINK_SPLASH_FROM, LINK_UNTIL = 2000, 2100, 2350, 2370
    NOTICE_TAB = (200, 320)
    NOTICE_GREEN = (16, 120, 32)

    def test_both_movies_then_the_start_menus_link_row_shows_the_handshakes_notice_and_boots_again(
            self):
        frames = self.root / "frames"
        frames.mkdir()
        process = self.start(
            "--disc", self.root / "boot.iso", *LEAVE_THE_FIRST_MENU, *self.TO_THE_LINK_ROW,
            "--virtual-time", "--fast-disc", "--until-frame", str(self.LINK_UNTIL), "--frames",
            frames, "--frames-from", str(self.LINK_FRAMES_FROM), "--frames-every", "10")
        code = process.wait()
        log = (self.root / "output").read_text()
        self.assertEqual(code, 0, log[-3000:])
        self.assertNotIn("[call] 0x00000000", log)
        self.assertIn(f"stopped: frame {self.LINK_UNTIL} reached", log)
        # The worker starts, the handshake waits for the peer, gives up, closes the link and
        # opens its notice; the main function is in its boot sequence again at the end.
        order = [log.index(f"[call] {routine}") for routine in (
            "0x00114178 LoadHudTexturesA", "0x00101180 VersusLinkHandshake", "0x002B7198 CommOpen",
            "0x002B4D60 LinkReceiveWorker", "0x002B8880 CommSynchronize", "0x002B7AE0 CommClose",
            "0x001A1380 NoticeBoxOpen")]
        self.assertEqual(order, sorted(order))
        self.assertRegex(log, r"innermost last\):\n\s+0x00100008 Crt0\n\s+0x001000E8 GameMain\n"
                         r"\s+0x00105108 BootSequence\n")
        # Black while it waits, the notice's tab from its frame on, and then the first splash.
        for n in range(self.LINK_FRAMES_FROM, self.LINK_UNTIL + 1, 10):
            picture = frame_pixels(frames / f"frame_{n:06d}.bmp")
            if n < self.LINK_NOTICE_FROM:
                for x, y in ((100, 100), (320, 240), self.NOTICE_TAB, (540, 400)):
                    self.assertEqual(picture(x, y), self.BLACK, (n, x, y))
            elif n < self.LINK_SPLASH_FROM:
                self.assertEqual(picture(*self.NOTICE_TAB), self.NOTICE_GREEN, n)
                self.assertEqual(picture(100, 100), self.BLACK, n)
            else:
                self.assertNotEqual(picture(100, 100), self.BLACK, n)

    # ---- The same way into the mission at 16:9 and at twice the rate.

    # The mission's pass counter, which counts the game's steps and nothing else.
    MISSION_COUNTER = 0x2FD41C
    # Twice the rate from this frame of the mission on. From there the mission draws a picture at
    # each blank and steps at every other one: the rate goes up at the picture drawn in that frame,
    # whose pass and the next still step, and a dump at a blank shows the picture finished before
    # it, at either rate. The dump of frame HIGH_RATE_FROM + 2 k - 3 is then the plain run's dump
    # of frame HIGH_RATE_FROM + k, and the one before it lies half way between that step and the
    # one before.
    HIGH_RATE_FROM = 3500
    WIDE_BUILD_MENU_FRAME, WIDE_HUD_FRAME, WIDE_MISSION_FRAME = 1300, 3700, 3900

    def start_into_the_mission(self, name, *arguments, until, frames_from, frames_every,
                               variables=None):
        """Starts the way through the menus into the mission, with the presses of the card page
        test, drawn by the software GS. Calling the result waits for the run: its log and its
        frames by number."""
        frames = self.root / name
        frames.mkdir()
        output = self.root / f"output {name}"
        process = self.start(
            "--disc", self.root / "boot.iso", *TO_THE_BUILD_MENU, *self.INTO_THE_GARAGE,
            *self.CHANGE_THE_FIRST_PART, *self.LEAVE_THE_GARAGE, *self.LEAVE_THE_MENUS,
            *self.SKIP_THE_SECOND_MOVIE, *self.TO_THE_SAVE_MODE, *self.DECLINE_THE_SAVE,
            *arguments, "--virtual-time",
            "--fast-disc", "--until-frame", str(until), "--peek", hex(self.MISSION_COUNTER),
            "--frames", frames, "--frames-from", str(frames_from), "--frames-every",
            str(frames_every), *self.SIDE_BY_SIDE_LIMIT, log=output.name, variables=variables)
        def finish():
            self.assertEqual(process.wait(), 0, output.read_text()[-3000:])
            log = output.read_text()
            self.assertIn(f"stopped: frame {until} reached (--until-frame)", log)
            self.assertRegex(log, r"guest call stack where it stopped \(innermost last\):\s+"
                             r"0x00100008 Crt0\s+0x001000E8 GameMain\s+0x001083B0 MissionLoop\s")
            return log, lambda n: frames / f"frame_{n:06d}.bmp"
        return finish

    @staticmethod
    def runs_of_colour(pixel, y):
        """The row's runs of one colour other than black, as (first x, end x, colour)."""
        runs, x = [], 0
        while x < 640:
            colour = pixel(x, y)
            start = x
            while x < 640 and pixel(x, y) == colour:
                x += 1
            if colour != (0, 0, 0):
                runs.append((start, x, colour))
        return runs

    def test_at_16_9_and_twice_the_rate_the_mission_steps_as_the_plain_run_laid_out_wide(self):
        # The three runs are independent, and go side by side.
        last = self.HIGH_RATE_FROM + 2 * (self.MISSION_UNTIL - 1 - self.HIGH_RATE_FROM)
        trace = self.root / "pictures.csv"
        runs = (self.start_into_the_mission(
                    "plain", until=self.MISSION_UNTIL, frames_from=self.WIDE_BUILD_MENU_FRAME,
                    frames_every=50),
                self.start_into_the_mission(
                    "wide", "--setting", "aspect=16:9", until=self.MISSION_UNTIL,
                    frames_from=self.WIDE_BUILD_MENU_FRAME, frames_every=50),
                self.start_into_the_mission(
                    "fast", "--setting", "frame_rate=120", "--setting",
                    f"high_fps_from={self.HIGH_RATE_FROM}", until=last + 1, frames_from=last - 1,
                    frames_every=1, variables={"PS2HOST_HIGH_FPS_TRACE": str(trace)}))
        plain, plain_frame = runs[0]()
        # The mission has stepped since before the switch to the high rate.
        counted = self.peeked(plain, self.MISSION_COUNTER)[0]
        self.assertGreater(counted, self.MISSION_UNTIL - self.HIGH_RATE_FROM)
        wide, wide_frame = runs[1]()
        self.assertEqual(self.peeked(wide, self.MISSION_COUNTER)[0], counted)
        fast, fast_frame = runs[2]()
        # The game's logic kept its own rate: the run that shows the plain run's last step has
        # taken as many steps.
        self.assertIn("[high fps] 120 pictures a second", fast)
        self.assertEqual(self.peeked(fast, self.MISSION_COUNTER)[0], counted)

        # A picture at every blank from the switch on, and after the first, which steps at the
        # plain rate, every other one follows no step: the pictures that follow a step lie half
        # way back to the step before, and the others show the step itself.
        rows = [line.split(",") for line in trace.read_text().splitlines()[1:]]
        self.assertEqual(len(rows), last + 1 - self.HIGH_RATE_FROM)
        self.assertEqual({rate for _, _, rate, *_ in rows}, {"120"})
        placed = [(int(ticks), float(t)) for _, _, _, ticks, t, *_ in rows[1:]]
        self.assertEqual(placed, [(1, 0.5), (0, 1.0)] * (len(placed) // 2))
        # The last pictures: a step's, the one after it half way to the next step, and the next
        # step's. The first is the plain run's last picture, whole. The computer's machine walks
        # up to the player's and grows by then, and it alone moves: the picture in between differs
        # from the step before only where the machine now covers the sky or no longer does, and
        # the machine covers more of it than at that step and less than at the next, about half
        # way.
        self.assertEqual(fast_frame(last - 1).read_bytes(),
                         plain_frame(self.MISSION_UNTIL).read_bytes())
        steps = [frame_pixels(fast_frame(n)) for n in (last - 1, last, last + 1)]
        moved = {self.SKY, self.COMPUTER_MACHINE}
        covered = [0, 0, 0]
        for y in range(448):
            for x in range(640):
                before, between, after = (picture(x, y) for picture in steps)
                if between != before:
                    self.assertEqual({before, between}, moved, (x, y))
                for i, colour in enumerate((before, between, after)):
                    covered[i] += colour == self.COMPUTER_MACHINE
        grown = covered[2] - covered[0]
        self.assertGreater(grown, 0, covered)
        self.assertLessEqual(abs(2 * (covered[1] - covered[0]) - grown), grown // 2, covered)

        # The build menu at 16:9 as the menu layout places it: the item windows and the title
        # bar's first two boxes keep their distance, scaled, from the left edge, the bar's last box
        # keeps its place about the centre, and the bottom bar reaches out to both edges. A window
        # covers the pixels from its left edge up to its right edge.
        def left(x): return math.ceil(0.75 * x)
        def centre(x): return math.ceil(320 + 0.75 * (x - 320))
        def right(x): return math.ceil(640 - 0.75 * (640 - x))
        placings = {32: [(left, left)] * 2 + [(centre, centre)], 68: [(left, left)],
                    100: [(left, left)], 196: [(left, left)], 416: [(left, right)]}
        narrow = frame_pixels(plain_frame(self.WIDE_BUILD_MENU_FRAME))
        menu = frame_pixels(wide_frame(self.WIDE_BUILD_MENU_FRAME))
        for y, placing in placings.items():
            runs = self.runs_of_colour(narrow, y)
            self.assertEqual(len(runs), len(placing), (y, runs))
            self.assertEqual(self.runs_of_colour(menu, y),
                             [(first(start), last_(end), colour) for (start, end, colour),
                              (first, last_) in zip(runs, placing)], y)

        # The mission's marker, which the widened projection places: its callout moves towards
        # the centre by a quarter of its distance from there, within a pixel, and keeps its
        # length in the picture. It stands straight ahead of the chase view, so it stays about
        # the middle, where a projection widened about any other x would move it.
        narrow = frame_pixels(plain_frame(self.WIDE_MISSION_FRAME))
        mission = frame_pixels(wide_frame(self.WIDE_MISSION_FRAME))
        def marker(pixel):
            return {y: runs[0][0] for y in range(448)
                    if (runs := [r for r in self.runs_of_colour(pixel, y)
                                 if r[2] == self.MARKER_ORANGE])}
        before, after = marker(narrow), marker(mission)
        self.assertEqual(before.keys(), after.keys())
        bottom = max(before)
        shift = 0.25 * (before[bottom] - 320)
        for y in before:
            self.assertLessEqual(abs(before[y] - shift - after[y]), 1, y)
        self.assertEqual(mission(100, 100), self.SKY)

        # The HUD, shown in the mission's first frames, laid out for the wide picture as the
        # corners layout says: each row of its plates, gauge and figure, pixels [x0, x1) at 4:3,
        # covers [f(x0), f(x1)), with f its anchor's placing towards the left or the right edge.
        narrow = frame_pixels(plain_frame(self.WIDE_HUD_FRAME))
        hud = frame_pixels(wide_frame(self.WIDE_HUD_FRAME))
        for y, x0, x1, placed in ((50, 16, 176, left), (30, 23, 55, left), (200, 16, 36, left),
                                  (110, 512, 624, right), (80, 446, 510, right)):
            colour = narrow(x0, y)
            self.assertIn(colour, (self.HUD_PLATE, self.HUD_GREEN), (y, x0))
            for picture, first, end in ((narrow, x0, x1), (hud, placed(x0), placed(x1))):
                self.assertEqual({picture(x, y) for x in range(first, end)}, {colour},
                                 (y, first, end))
                self.assertNotEqual(picture(first - 1, y), colour, (y, first))
                self.assertNotEqual(picture(end, y), colour, (y, end))

    # ---- A save to the card from the start menu's save row, and its load in a later start.

    # Cross takes the save question's first answer, and the card port page goes on: cross takes
    # the card in port 1, the card list page checks it and lists its free slot, cross asks
    # whether to save there and cross saves. SAVED shows some 300 frames later and closes by
    # itself, and the page goes back to the card port page.
    SAVE_TO_THE_CARD = ("--press", "cross@3220-3223", "--press", "cross@3320-3323",
                        "--press", "cross@3480-3483", "--press", "cross@3560-3563")
    SAVED_LIST_FRAME, SAVE_UNTIL = 3900, 4000
    # The first player's profile and the first row of the machine's parts, as the game keeps them.
    PROFILE, PARTS = 0x31A700, 0x482580
    SAVE_FOLDER = "BAGVORATH2XXS00"
    # The rows of parts as the menus reset them when they start anew: the first part is 0, not
    # the garage's none.
    NEW_PARTS = [0, 1, 1, 0, 0, 0, 0, 0, -1, -1, 0, 29, 0, 0, 0]
    # A fresh start on the same card: the garage changes the first part to none again, then the
    # build menu's submenu loads the save: LOAD GAME, this game's saves, the card in port 1, the
    # save's row, and the first answer to the question. LOADED closes by itself, the submenu hands
    # back, and the build menu sets the build up again; down and cross open the garage once more.
    LOAD_FROM_THE_CARD = ("--press", "up@1780-1782", "--press", "cross@1820-1825",
                          "--press", "cross@1980-1983", "--press", "cross@2080-2083",
                          "--press", "cross@2230-2233", "--press", "cross@2400-2403",
                          "--press", "cross@2480-2483", "--press", "down@2800-2802",
                          "--press", "cross@2840-2843")
    LOADED_GARAGE_FRAME, LOAD_UNTIL = 3000, 3020

    @staticmethod
    def card_file_data(raw):
        """The data of a checked card file, taken by its length and block sizes alone."""
        length, = struct.unpack_from("<I", raw)
        data, at = bytearray(), 4
        while len(data) < length:
            take = min(1019 if not data else 1023, length - len(data))
            data += raw[at:at + take]
            at += take + 1
            at += -at % 32
        return bytes(data)

    def test_both_movies_then_the_save_row_saves_to_the_card_and_a_fresh_start_loads_it(self):
        card = self.root / "card"
        log, frames = self.run_from_the_start_menu(
            "--memcard", card, *self.TO_THE_SAVE_MODE, *self.SAVE_TO_THE_CARD,
            "--watch-write", hex(self.SUBMENU_BLOCK), "--peek", hex(self.PROFILE + 0x280),
            "--peek", hex(self.PARTS), frames_from=self.SAVED_LIST_FRAME, frames_every=100,
            until=self.SAVE_UNTIL, code=0)
        self.assertIn(f"stopped: frame {self.SAVE_UNTIL} reached (--until-frame)", log)
        # The card port page, the list page, and the port page again after the save.
        pages = re.findall(r"\[write\] 0x00FDA500 <- (0x[0-9A-F]+) \(1 bytes\) in 0x00295020 ", log)
        self.assertEqual(pages, ["0x1", "0x2", "0x3", "0x2"])
        order = [log.index(f"[call] {routine}") for routine in (
            "0x002962D0 CardPortPageSetup", "0x00296F88 CardListPageSetup",
            "0x0029DF70 ChooseEntryDialog", "0x001032D8 PackPlayerSaveImage",
            "0x001C2CA0 RequestCardSave")]
        self.assertEqual(order, sorted(order))
        # The list shows the new save in its row.
        self.assert_colours(frame_pixels(frames / f"frame_{self.SAVED_LIST_FRAME:06d}.bmp"),
                            ((150, 84, self.CURSOR_ORANGE), (500, 100, self.CURSOR_ORANGE)))
        # The save's folder: its data, the console's header and its icon.
        folder = card / self.SAVE_FOLDER
        self.assertEqual(sorted(path.name for path in folder.iterdir()),
                         ["BAGVORATH2XXS00", "icon.hdr", "view.ico"])
        self.assertEqual((folder / "icon.hdr").read_bytes()[:4], b"MARK")
        raw = (folder / self.SAVE_FOLDER).read_bytes()
        image = self.card_file_data(raw)
        self.assertEqual(len(image), 0x8D40)
        self.assertEqual(raw, self.checked_card_file(image))
        # The image holds the profile and the parts as the game held them when it stopped: the
        # profile's word that the save mode cleared, its sound levels and what follows them, and
        # all three rows of parts, of which the first is in use.
        self.assertEqual(image[:4], bytes(4))
        profile = self.peeked(log, self.PROFILE + 0x280)
        self.assertEqual(list(struct.unpack_from("<16I", image, 0x280)), profile)
        self.assertEqual(image[0x290], 127)
        self.assertEqual(list(struct.unpack_from("<15I", image, 0x320)),
                         self.peeked(log, self.PARTS)[:15])
        for row in range(3):
            self.assertEqual(list(struct.unpack_from("<15i", image, 0x320 + 0x180 * row)),
                             self.NEW_PARTS, row)
        self.assertEqual(image[0x13A0], 0)

        # A fresh start on the same card, through the garage, then the load.
        frames = self.root / "load frames"
        frames.mkdir()
        process = self.start(
            "--disc", self.root / "boot.iso", "--memcard", card, *TO_THE_BUILD_MENU,
            *self.INTO_THE_GARAGE, *self.CHANGE_THE_FIRST_PART, *self.LEAVE_THE_GARAGE,
            *self.LOAD_FROM_THE_CARD, "--watch-write", hex(self.PARTS),
            "--watch-write", hex(self.FIRST_SLOTS_PART), "--virtual-time", "--fast-disc",
            "--until-frame", str(self.LOAD_UNTIL), "--frames", frames,
            "--frames-from", str(self.LOADED_GARAGE_FRAME), "--frames-every", "100")
        self.assertEqual(process.wait(), 0, (self.root / "output").read_text()[-3000:])
        log = (self.root / "output").read_text()
        self.assertIn(f"stopped: frame {self.LOAD_UNTIL} reached (--until-frame)", log)
        self.assertNotIn("[call] 0x00000000", log)
        # The first part: reset by the menus, none from the garage, then the save's 0 copied back
        # byte by byte from the loaded image, after which the garage copies it in again.
        parts = re.findall(r"\[write\] 0x00482580 <- (0x[0-9A-F]+) \(\d bytes\) in "
                           r"(0x[0-9A-F]+) < (0x)?([0-9A-F]+)", log)
        self.assertEqual([(value, writer) for value, writer, _, _ in parts],
                         [("0x0", "0x00207220"), ("0xFFFFFFFF", "0x001E7A90"),
                          ("0x0", "0x001022A0")])
        self.assertEqual(parts[-1][3], "00103538")
        slot = re.findall(r"\[write\] 0x01CD2A60 <- (0x[0-9A-F]+) \(4 bytes\) in (0x[0-9A-F]+)",
                          log)
        self.assertEqual(slot[-1], ("0x0", "0x001D4818"))
        self.assertLess(log.index("[call] 0x00103538 UnpackPlayerSaveImage"),
                        log.rindex("[write] 0x01CD2A60 <- 0x0 (4 bytes) in 0x001D4818"))
        # The garage shows the first slot's part again: its six lines of figures.
        garage = frame_pixels(frames / f"frame_{self.LOADED_GARAGE_FRAME:06d}.bmp")
        self.assertEqual([garage(594, 284 + 16 * line) for line in range(6)],
                         [self.STAT_GREY] * 6)

    # The same way into the mission, the save declined, played: square fires the arm's weapon from
    # a little after the opening script gives the machine its controls, down walks it back, and
    # the run ends 1,834 mission frames in. Both machines' armour and the player's rounds are
    # watched, and the report shows the mission's frame counter, both machines' AP and where they
    # stand.
    PLAY_THE_MISSION = ("--press", "square@3600-3660", "--press", "down@3870-3930",
                        "--watch-write", "0x306F44", "--watch-write", "0x30ABE4",
                        "--watch-write", "0x307808", "--peek", "0x2FD41C", "--peek", "0x306F44",
                        "--peek", "0x306F90", "--peek", "0x30ABE4", "--peek", "0x30AC30")
    PLAYED_FRAMES, PLAYED_UNTIL = (3680, 5280), 5280
    # The radar's lines, blended over its plate.
    RADAR_LINE = (240, 151, 122)
    # The report's first word at each peeked address: the player's record at 0x306F40 and the
    # computer's 0x3CA0 after it, each with its AP at +4 and its position from +0x50.
    MISSION_FRAME_COUNT, PLAYER_AP, PLAYER_PLACE = 0x2FD41C, 0x306F44, 0x306F90
    COMPUTER_AP, COMPUTER_PLACE = 0x30ABE4, 0x30AC30
    FULL_AP, DAMAGE, ROUNDS = 4 * 4 * 250, 40, 60

    # A card with 50 kilobytes free, too few for a save: cross takes the save question's first
    # answer, the card in port 1 and the list's free slot, whose choice shows NOT ENOUGH ROOM.
    # The message closes by itself and hands the page back to the player: circle closes the list
    # page, and the card port page comes back.
    FILLED_CARD_KILOBYTES = 7950
    TOO_LITTLE_ROOM = ("--press", "cross@3220-3223", "--press", "cross@3320-3323",
                       "--press", "cross@3480-3483", "--press", "circle@3640-3643")
    NO_ROOM_UNTIL = 3760

    def test_both_movies_then_the_save_row_on_a_full_card_shows_its_message_and_goes_on(self):
        card = self.root / "card"
        card.mkdir()
        with open(card / "FILLER", "wb") as filler:
            filler.truncate(self.FILLED_CARD_KILOBYTES * 1024)
        log, _ = self.run_from_the_start_menu(
            "--memcard", card, *self.TO_THE_SAVE_MODE, *self.TOO_LITTLE_ROOM,
            "--watch-write", hex(self.SUBMENU_BLOCK), frames_from=self.NO_ROOM_UNTIL,
            frames_every=100, until=self.NO_ROOM_UNTIL, code=0)
        self.assertIn(f"stopped: frame {self.NO_ROOM_UNTIL} reached (--until-frame)", log)
        self.assertIn("[call] 0x0029DF70 ChooseEntryDialog", log)
        self.assertNotIn("[call] 0x001C2CA0 RequestCardSave", log)
        # The card port page, the list page, and the port page again after circle.
        pages = re.findall(r"\[write\] 0x00FDA500 <- (0x[0-9A-F]+) \(1 bytes\) in 0x00295020 ", log)
        self.assertEqual(pages, ["0x1", "0x2", "0x3", "0x2"])
        self.assertFalse(any(card.glob("BAGVORATH2*")))

    # ---- Saves after a failed or killed one, by the shortest way to the save row: out of the
    # first menu into the boot sequence, which then begins 880 frames earlier than after the
    # garage, and through both movies into the start menu.
    EARLIER = 880

    @classmethod
    def earlier(cls, *presses):
        """The presses, each "--press key@first-last", 880 frames earlier."""
        def shift(press):
            key, frames = press.split("@")
            first, last = (int(frame) - cls.EARLIER for frame in frames.split("-"))
            return f"{key}@{first}-{last}"
        return tuple(shift(press) if "@" in press else press for press in presses)

    # A card that holds an entry of the game's saves opens the start menu on its second row, so
    # the save row is two downs away; on a card without one it is two ups away.
    @classmethod
    def finds_an_entry(cls, card):
        """Whether the game will find an entry of its saves on the card once the start has
        recovered it: a save folder that a first save's roll-back leaves with nothing but its own
        temporary files goes."""
        if not any(card.glob("BAGVORATH2XXS*")):
            return False
        folder = card / cls.SAVE_FOLDER
        if not folder.is_dir():
            return True
        # The start removes the save's own temporary files, but no directory of such a name.
        names = {path.name for path in folder.iterdir()
                 if not path.name.endswith(cls.TEMPORARY) or path.is_dir()}
        journal = folder / "save-journal.gv2-tmp"
        if journal.is_file():
            entries = [entry for entry in journal.read_bytes().split(b"\0")
                       if entry[:1] in (b"k", b"n")]
            # This release's entries end in the name, an earlier one's follow the mark with it.
            named = {(entry[:1], (entry.rsplit(b" ", 1)[-1] if b" " in entry else entry[1:])
                      .decode()) for entry in entries}
            if any(mark == b"k" and (folder / (name + ".last-save" + cls.TEMPORARY)).is_file()
                   for mark, name in named if "/" not in name and "\\" not in name):
                return True  # an old version goes back
            names -= {name for _, name in named}
        return bool(names)

    def to_the_save(self, card):
        rows = ("down", "down") if self.finds_an_entry(card) else ("up", "up")
        return (*LEAVE_THE_FIRST_MENU, *self.earlier(
            *self.SKIP_THE_SECOND_MOVIE[:2], "--press", f"{rows[0]}@2910-2912", "--press",
            f"{rows[1]}@2940-2942", "--press", "cross@2980-2983", *self.SAVE_TO_THE_CARD))
    SHORT_SAVE_UNTIL = SAVE_UNTIL - EARLIER
    # The dialog item byte of the start menu's submenu block, the saves' temporary files' ending,
    # and the items of the card screens that a save goes through or ends in.
    SAVE_DIALOG_ITEM, TEMPORARY = 0xFDB2D7, ".gv2-tmp"
    SAVE_ITEMS = {"0x15": "SAVE THE GAME?", "0x7": "CHECKING THE CARD...", "0x8": "SAVE HERE?",
                  "0xA": "SAVE OVER THIS SAVE?", "0x2": "SAVING...", "0x4": "SAVED",
                  "0xB": "THE SAVE FAILED", "0x12": "NOT ENOUGH ROOM"}

    def save_on_the_short_way(self, card, name, *presses, until=None, within=(), variables=None):
        """A start on the card that saves, with more presses, to the end of its time; the process
        and the path of its log."""
        process = self.start(
            "--disc", self.root / "boot.iso", "--memcard", card, *self.to_the_save(card), *presses,
            "--watch-write", hex(self.SAVE_DIALOG_ITEM), "--virtual-time", "--fast-disc",
            "--until-frame", str(until or self.SHORT_SAVE_UNTIL), log=f"{name}.log", within=within,
            variables=variables)
        return process, self.root / f"{name}.log"

    def items_shown(self, log):
        """The card screens' dialog items in the order that the save opened them."""
        writes = re.findall(rf"\[write\] 0x{self.SAVE_DIALOG_ITEM:08X} <- (0x[0-9A-F]+) "
                            r"\(1 bytes\) in 0x0029D5E0 ", log)
        return [self.SAVE_ITEMS.get(item, item) for item in writes]

    def assert_saved_whole(self, card):
        folder = card / self.SAVE_FOLDER
        self.assertEqual(sorted(path.name for path in folder.iterdir()),
                         ["BAGVORATH2XXS00", "icon.hdr", "view.ico"])
        raw = (folder / self.SAVE_FOLDER).read_bytes()
        image = self.card_file_data(raw)
        self.assertEqual(len(image), 0x8D40)
        self.assertEqual(raw, self.checked_card_file(image))

    def assert_ran_to_its_end(self, code, log):
        self.assertEqual(code, 0, log[-3000:])
        self.assertIn(f"stopped: frame {self.SHORT_SAVE_UNTIL} reached (--until-frame)", log)
        self.assertNotIn("[call] 0x00000000", log)
        self.assertFalse(any(self.root.glob("**/crash reports/*.zip")))

    # What a full disk, a kill during a first save, and a player's or a tool's file leave where the
    # save goes: a folder of the save's name is saved into, whatever it holds, and a file of that
    # name ends the save in the game's own message. A folder that holds nothing but a save's own
    # leftovers is none at the start, so the game finds no entry there.
    LEFTOVERS = {
        "an empty save folder": lambda folder: folder.mkdir(),
        "a killed save's temporary file": lambda folder: (
            folder.mkdir(), (folder / ("BAGVORATH2XXS00.4242-0" + Product.TEMPORARY)).write_bytes(
                bytes(range(256)) * 20)),
        "a plain file of the folder's name": lambda folder: folder.write_bytes(b"junk"),
    }
    if not WINDOWS:  # A Windows folder holds no pipes.
        LEFTOVERS["a pipe in place of the data file"] = lambda folder: (
            folder.mkdir(), os.mkfifo(folder / "BAGVORATH2XXS00"))
    SAVED_OVER = ("an empty save folder", "a killed save's temporary file",
                  "a pipe in place of the data file")

    def test_after_a_failed_save_each_leftover_ends_in_a_save_or_the_games_message(self):
        def save_over(leftover):
            card = self.root / leftover
            card.mkdir()
            self.LEFTOVERS[leftover](card / self.SAVE_FOLDER)
            process, output = self.save_on_the_short_way(card, leftover)
            return card, process.wait(), output.read_text()

        with concurrent.futures.ThreadPoolExecutor(len(self.LEFTOVERS)) as pool:
            runs = list(pool.map(save_over, self.LEFTOVERS))
        for leftover, (card, code, log) in zip(self.LEFTOVERS, runs):
            with self.subTest(leftover):
                self.assert_ran_to_its_end(code, log)
                shown = self.items_shown(log)
                self.assertEqual(shown[:4], ["SAVE THE GAME?", "CHECKING THE CARD...",
                                             "SAVE HERE?", "SAVING..."])
                if leftover in self.SAVED_OVER:
                    self.assertEqual(shown[4:], ["SAVED"])
                    self.assert_saved_whole(card)
                else:
                    self.assertEqual(shown[4:], ["THE SAVE FAILED"])
                    self.assertFalse(any(card.rglob("*" + self.TEMPORARY)))

    # A card folder copied from elsewhere whose save folder holds a save journal that names files
    # beside the card: one as the save's new file, which a start would remove, and one as a file
    # kept aside, which it would put back over the one there. The start passes them over, and the
    # game saves.
    def test_a_copied_cards_journal_naming_files_beside_the_card_changes_none_and_the_game_saves(
            self):
        card = self.root / "copied card"
        (card / self.SAVE_FOLDER).mkdir(parents=True)
        beside = {name: self.root / name for name in ("outside", "kept", "kept.last-save.gv2-tmp")}
        for name, path in beside.items():
            path.write_bytes(name.encode())
        (card / self.SAVE_FOLDER / "save-journal.gv2-tmp").write_bytes(
            b"n../../outside\0n..\\..\\outside\0k../../kept\0k..\\..\\kept\0")
        process, output = self.save_on_the_short_way(card, "copied card")
        code, log = process.wait(), output.read_text()
        self.assert_ran_to_its_end(code, log)
        self.assertEqual(self.items_shown(log)[-2:], ["SAVING...", "SAVED"])
        self.assert_saved_whole(card)
        for name, path in beside.items():
            self.assertEqual(path.read_bytes(), name.encode(), name)
        self.assertIn("names 4 files that are not in its directory; they are passed over", log)

    # A save over the last one, where the card or the disk under it has less room than the save
    # takes, or where a file of the last save is larger than any card: the card's folder as the
    # save found it, then what the save leaves of it: the last save, byte for byte, or the new one.
    # The small disk is a file system of 100 KB of the run's own, which holds the last save
    # without its icon and another game's save of 20 KB, and so has room for the new data file
    # but not for the icon as well.
    SMALL_DISK = "size=100k"
    OTHER_GAME = "BAGVOTHERGAME"

    def last_save(self, card, data_size=None, header_size=None):
        """The game's first save, without its icon, with the data file or the header cut or
        lengthened to those sizes."""
        self.put_save_on_the_card(card)
        folder = card / self.SAVE_FOLDER
        if data_size is not None:
            os.truncate(folder / self.SAVE_FOLDER, data_size)
        if header_size is not None:
            os.truncate(folder / "icon.hdr", header_size)

    def wine_server_of_its_own(self):
        """Under Wine, a copy of the test's prefix for a run in a mount namespace of its own, which
        needs a Wine server of its own, and the shell commands that stop that server; natively
        nothing."""
        if not WINDOWS:
            return "", ""
        # Beside the test's prefix, where its files can be linked rather than copied; the
        # registry's files are written anew, and are copied.
        test_prefix = pathlib.Path(os.environ["WINEPREFIX"])
        prefix = tempfile.mkdtemp(prefix="wine-small-disk.", dir=test_prefix.parent)
        self.addCleanup(shutil.rmtree, prefix, ignore_errors=True)
        subprocess.run(["cp", "-al", f"{test_prefix}/.", prefix], check=True)
        for registry in test_prefix.glob("*.reg"):
            subprocess.run(["cp", "--remove-destination", registry, prefix], check=True)
        return prefix, "wineserver -k; wineserver -w; "

    def on_a_small_disk(self, card, outcome, size=SMALL_DISK):
        """Runs the product in a file system of its own mounted over the card's folder, which
        starts as the card holds it; what the run leaves there goes to the outcome's folder. Under
        Wine the files of a Windows program are opened by the Wine server, so the run has a server
        of its own in the mount, in a copy of the test's prefix."""
        seed = card.with_name(card.name + " seed")
        shutil.copytree(card, seed)
        outcome.mkdir()
        prefix, stop = self.wine_server_of_its_own()
        # The arguments after the script are $0 to $4 there, then the product's command.
        return ("unshare", "-rm", "sh", "-c",
                'card=$1; seed=$2; out=$3; [ -z "$4" ] || export WINEPREFIX="$4"; '
                'mount -t tmpfs -o "$0" card "$card" && cp -a "$seed/." "$card" && shift 4 && '
                f'"$@"; code=$?; {stop}cp -a "$card/." "$out"; exit $code',
                size, str(card), str(seed), str(outcome), prefix)

    @staticmethod
    def folder_bytes(card):
        """Each file's size and digest by its path in the folder, and each directory's path."""
        def digest(path):
            with open(path, "rb") as file:
                return path.stat().st_size, hashlib.file_digest(file, "sha256").hexdigest()
        return {str(path.relative_to(card)): digest(path) if path.is_file() else None
                for path in card.rglob("*")}

    def other_games_save(self, card):
        (card / self.OTHER_GAME).mkdir(parents=True)
        (card / self.OTHER_GAME / "data").write_bytes(bytes(range(256)) * 80)

    # Each card, whether it lies on the small disk, and the card screens that the save shows after
    # CHECKING THE CARD...: a save that cannot end whole ends in a message and leaves the folder
    # as it was, and a save over a file that no card holds ends SAVED with just the new save.
    ROOM_CASES = {
        "a nearly full disk under the last save": (
            lambda self, card: (self.last_save(card), self.other_games_save(card)), True,
            ["SAVE OVER THIS SAVE?", "SAVING...", "THE SAVE FAILED"]),
        "a nearly full disk without a save": (
            lambda self, card: self.other_games_save(card), True, ["NOT ENOUGH ROOM"]),
        "a data file that fills the card": (
            lambda self, card: self.last_save(card, 8192000), False,
            ["SAVE OVER THIS SAVE?", "SAVING...", "THE SAVE FAILED"]),
        "a data file one byte short of filling the card": (
            lambda self, card: self.last_save(card, 8191999), False,
            ["SAVE OVER THIS SAVE?", "SAVING...", "THE SAVE FAILED"]),
        # The list shows a data file that does not read back as a damaged save, whose slot the
        # game takes for a free one.
        "a data file one byte larger than the card": (
            lambda self, card: self.last_save(card, 8192001), False,
            ["SAVE HERE?", "SAVING...", "SAVED"]),
        "a whole save followed by 100 MB": (
            lambda self, card: self.last_save(
                card, len(self.checked_card_file(bytes(0x8D40))) + 100_000_000), False,
            ["SAVE HERE?", "SAVING...", "SAVED"]),
        "a 100 MB icon header": (
            lambda self, card: self.last_save(card, header_size=100_000_000), False,
            ["SAVE OVER THIS SAVE?", "SAVING...", "SAVED"]),
    }

    def test_a_save_with_too_little_room_keeps_the_last_and_one_over_what_no_card_holds_saves(self):
        small_disks = subprocess.run(["unshare", "-rm", "true"]).returncode == 0
        cases = [case for case, (_, small, _) in self.ROOM_CASES.items() if small_disks or not small]

        def save(case):
            card = self.root / case
            card.mkdir()
            put, small, _ = self.ROOM_CASES[case]
            put(self, card)
            before = self.folder_bytes(card)
            within, outcome = (), card
            if small:
                outcome = card.with_name(card.name + " after")
                within = self.on_a_small_disk(card, outcome)
            process, output = self.save_on_the_short_way(card, case, within=within)
            return before, outcome, process.wait(), output.read_text()

        with concurrent.futures.ThreadPoolExecutor(len(cases)) as pool:
            runs = list(pool.map(save, cases))
        for case, (before, card, code, log) in zip(cases, runs):
            with self.subTest(case):
                self.assert_ran_to_its_end(code, log)
                shown = self.items_shown(log)
                self.assertEqual(shown[:2], ["SAVE THE GAME?", "CHECKING THE CARD..."])
                expected = self.ROOM_CASES[case][2]
                if expected[-1] == "SAVED":
                    self.assertEqual(shown[2:], expected)
                    self.assert_saved_whole(card)
                    self.assertEqual(len(list(card.rglob("*"))), 4)
                else:
                    # The player may choose the slot again after the message.
                    self.assertEqual(shown[2:2 + len(expected)], expected)
                    self.assertNotIn("SAVED", shown)
                    self.assertEqual(self.folder_bytes(card), before)
        if not small_disks:
            self.skipTest("this system makes no file system of a run's own: no small disk")

    # ---- A save that the screens have called SAVED, however its run ends after it: at each frame
    # from SAVED to the card's listing that follows each save of the game's (its frames run out),
    # or killed a moment after SAVED, a first save or one over the last. The next start goes to the
    # save row's question for the slot, having looked at the card, and finds the new save there
    # byte for byte. Those frames, from the one where SAVED first shows, for a first save and one
    # over the last.
    SAVED_TO_LISTED = {"first": (3002, 3011), "over": (2991, 3000)}
    SLOT_ASKED = 2620
    KILLS_AFTER_SAVED = 3  # of each kind, each at a moment from 0 to 120 ms after SAVED
    SAVED_SHOWN = re.compile(
        rf"\[write\] 0x{SAVE_DIALOG_ITEM:08X} <- 0x4 \(1 bytes\) in 0x0029D5E0 ")

    def save_then_start_again(self, kind, end):
        """A save of the kind that ends at a frame, or is killed that many milliseconds after
        SAVED (a float), then a start on what it left; each run's exit code and log, the card's
        files when the save's run ended (without temporary ones) and after the next start, and the
        card's folder."""
        name = f"{kind} {end}"
        card = self.root / name
        if kind == "over":
            self.last_save(card)
        else:
            card.mkdir()
        if isinstance(end, int):
            process, output = self.save_on_the_short_way(card, name, until=end)
            code = process.wait()
        else:
            process, output = self.save_on_the_short_way(card, name)
            self.wait_while_running(process, lambda: self.SAVED_SHOWN.search(
                text_if_present(output)))
            time.sleep(end / 1000)
            process.kill()
            code = process.wait()
        saved = self.save_files(card)
        process, next_output = self.save_on_the_short_way(card, name + " next",
                                                          until=self.SLOT_ASKED)
        return (code, output.read_text(), saved, process.wait(), next_output.read_text(),
                self.folder_bytes(card), card)

    # Each kind's frames, and the kills of both kinds, are a journey of their own, of twenty runs
    # or twelve.
    def test_a_save_shown_as_saved_is_on_the_card_at_the_next_start_however_a_first_saves_run_ends(
            self):
        saved, listed = self.SAVED_TO_LISTED["first"]
        self.assert_saved_at_the_next_start([("first", end) for end in range(saved, listed + 1)])

    def test_a_save_shown_as_saved_is_on_the_card_at_the_next_start_however_a_save_overs_run_ends(
            self):
        saved, listed = self.SAVED_TO_LISTED["over"]
        self.assert_saved_at_the_next_start([("over", end) for end in range(saved, listed + 1)])

    def test_a_save_shown_as_saved_is_on_the_card_at_the_next_start_however_soon_it_is_killed(self):
        seed = int(os.environ.get("GV2_KILL_SEED", time.time_ns() % 2**32))
        print(f"kill seed {seed} (GV2_KILL_SEED repeats it)", flush=True)
        draws = random.Random(seed)
        self.assert_saved_at_the_next_start(
            [(kind, draws.uniform(0, 120)) for kind in self.SAVED_TO_LISTED
             for _ in range(self.KILLS_AFTER_SAVED)])

    def assert_saved_at_the_next_start(self, cases):
        """Each (kind, end) of save_then_start_again, four at a time."""
        with concurrent.futures.ThreadPoolExecutor(4) as pool:
            runs = list(pool.map(lambda case: self.save_then_start_again(*case), cases))
        for (kind, end), (code, log, saved, next_code, next_log, found, card) in zip(cases, runs):
            with self.subTest(kind=kind, end=end):
                self.assertNotIn("[call] 0x00000000", log)
                self.assertEqual(self.items_shown(log)[-1], "SAVED")
                if isinstance(end, int):
                    self.assertEqual(code, 0, log[-3000:])
                    self.assertIn(f"stopped: frame {end} reached (--until-frame)", log)
                    # SAVED showed first in the run's last frame.
                    if end == self.SAVED_TO_LISTED[kind][0]:
                        self.assertEqual(len(self.SAVED_SHOWN.findall(log)), 1)
                self.assertEqual(next_code, 0, next_log[-3000:])
                self.assertEqual(self.items_shown(next_log),
                                 ["SAVE THE GAME?", "CHECKING THE CARD...", "SAVE OVER THIS SAVE?"])
                self.assertNotIn("did not end whole", next_log)
                self.assertEqual(found, saved)
                self.assertTrue(self.is_a_new_save(card))
                how = (f"frame {end}" if isinstance(end, int) else
                       f"killed {end:.0f} ms after SAVED")
                print(f"{kind}, {how}: the next start shows {self.items_shown(next_log)[-1]}, "
                      f"the folder {found}", flush=True)

    # The same in the game's window, closed as soon as SAVED shows, as a player would close it.
    def test_a_save_shown_as_saved_is_on_the_card_at_the_next_start_after_its_window_is_closed(
            self):
        for kind in ("first", "over"):
            with self.subTest(kind=kind):
                card = self.root / f"closed {kind}"
                if kind == "over":
                    self.last_save(card)
                else:
                    card.mkdir()
                process = self.start(
                    "--disc", self.root / "boot.iso", "--memcard", card, "--window",
                    *self.to_the_save(card), "--watch-write", hex(self.SAVE_DIALOG_ITEM),
                    "--virtual-time", "--fast-disc", log=f"closed {kind}.log")
                output = self.root / f"closed {kind}.log"
                # The window shows some hundred frames a second, and the listing comes nine
                # frames after SAVED: the close is pressed at once.
                self.wait_while_running(process, lambda: self.SAVED_SHOWN.search(
                    text_if_present(output)))
                seen = time.monotonic()
                subprocess.run(["xdotool", "key", "alt+F4"])
                self.press_until_exit(process, "alt+F4")
                log = output.read_text()
                print(f"{kind}: closed {1000 * (time.monotonic() - seen):.0f} ms after SAVED was "
                      "seen", flush=True)
                self.assertEqual(process.returncode, 0, log[-3000:])
                self.assertIn("[window] closed", log)
                self.assertEqual(self.items_shown(log)[-1], "SAVED")
                saved = self.save_files(card)
                next_process, next_output = self.save_on_the_short_way(
                    card, f"closed {kind} next", until=self.SLOT_ASKED)
                self.assertEqual(next_process.wait(), 0)
                next_log = next_output.read_text()
                self.assertEqual(self.items_shown(next_log)[-1], "SAVE OVER THIS SAVE?")
                self.assertNotIn("did not end whole", next_log)
                self.assertEqual(self.folder_bytes(card), saved)
                self.assertTrue(self.is_a_new_save(card))

    # Journals that a start finds on the card, each with the folder that it lies in: marks of no
    # save, another game's folder, and the card's root. The start goes to the save row's question,
    # having looked at the card, and each leaves every file but its own journal as it was.
    OTHER_SAVE = "BASLUS-99999OTHER"

    def whole_save(self, card):
        self.put_save_on_the_card(card)
        (card / self.SAVE_FOLDER / "view.ico").write_bytes(bytes(range(256)) * 4)

    def killed_over_the_last(self, card):
        self.whole_save(card)
        folder = card / self.SAVE_FOLDER
        (folder / self.SAVE_FOLDER).rename(folder / (self.SAVE_FOLDER + ".last-save.gv2-tmp"))
        (folder / self.SAVE_FOLDER).write_bytes(self.checked_card_file(bytes(0x8D40)))

    def kept_where_a_directory_stands(self, card):
        self.whole_save(card)
        folder = card / self.SAVE_FOLDER
        (folder / "view.ico").rename(folder / "view.ico.last-save.gv2-tmp")
        (folder / "view.ico").mkdir()
        (folder / "view.ico" / "in the way").write_bytes(b"x")

    JOURNALS = {
        "the mark x": (whole_save, SAVE_FOLDER, b"x" + SAVE_FOLDER.encode() + b"\0", True),
        "the mark K": (whole_save, SAVE_FOLDER, b"K" + SAVE_FOLDER.encode() + b"\0", True),
        "the mark N": (whole_save, SAVE_FOLDER, b"N" + SAVE_FOLDER.encode() + b"\0", True),
        "the mark space": (whole_save, SAVE_FOLDER, b" " + SAVE_FOLDER.encode() + b"\0", True),
        "another game's folder": (
            lambda self, card: ((card / self.OTHER_SAVE).mkdir(parents=True), (
                card / self.OTHER_SAVE / self.OTHER_SAVE).write_bytes(b"theirs")),
            OTHER_SAVE, b"n" + OTHER_SAVE.encode() + b"\0", False),
        "another game's folder, a kept file planted": (
            lambda self, card: ((card / self.OTHER_SAVE).mkdir(parents=True), (
                card / self.OTHER_SAVE / "DATA").write_bytes(b"theirs"), (
                card / self.OTHER_SAVE / "DATA.last-save.gv2-tmp").write_bytes(b"planted")),
            OTHER_SAVE, b"kDATA\0", False),
        "the card's root": (lambda self, card: (card.mkdir(), (card / "MYFILE").write_bytes(
            b"the player's")), "", b"nMYFILE\0", False),
    }

    def test_journals_beside_the_saves_change_only_what_their_own_save_left(self):
        def start(case):
            put, folder, journal, _ = self.JOURNALS[case]
            card = self.root / case
            put(self, card)
            (card / folder / "save-journal.gv2-tmp").write_bytes(journal)
            before = self.folder_bytes(card)
            process, output = self.save_on_the_short_way(card, case, until=self.SLOT_ASKED)
            return before, process.wait(), output.read_text(), self.folder_bytes(card)

        with concurrent.futures.ThreadPoolExecutor(4) as pool:
            runs = list(pool.map(start, self.JOURNALS))
        for (case, (_, folder, _, goes)), (before, code, log, after) in zip(self.JOURNALS.items(),
                                                                             runs):
            with self.subTest(case):
                self.assertEqual(code, 0, log[-3000:])
                self.assertNotIn("[call] 0x00000000", log)
                shown = self.items_shown(log)
                print(f"{case}: {', '.join(shown[2:])}; before {before}; after {after}", flush=True)
                expected = dict(before)
                if goes:
                    del expected[f"{folder}/save-journal.gv2-tmp"]
                self.assertEqual(after, expected)
                if folder == self.SAVE_FOLDER:
                    self.assertEqual(shown[2:], ["SAVE OVER THIS SAVE?"])

    # A save over the last one killed with all three of its files replaced and their old versions
    # aside, then what another program or a copy did to the folder. The journal is of this release
    # unless it says otherwise: sizes and SHA-256 of each version, and a digest of all at the end.
    ASIDE = SAVE_FOLDER + ".not-put-back-1" + TEMPORARY
    NEW_FILES = {SAVE_FOLDER: checked_card_file(bytes([7]) * 0x8D40),
                 "view.ico": bytes(range(255, -1, -1)) * 4,
                 "icon.hdr": b"MARK" + b"\x01" * 0x3C0}

    @staticmethod
    def journal_of(versions):
        """This release's journal of the files, by name, each with its old version (None for a
        new file) and the one that the save wrote."""
        def version(contents):
            return b"%d %s" % (len(contents), hashlib.sha256(contents).hexdigest().encode())
        text = b"GV2 save journal 2\0"
        for name in sorted(versions, key=str.encode):
            old, new = versions[name]
            text += (b"k " + version(old) + b" " if old is not None else b"n ")
            text += b"1 " + version(new) + b" " + name.encode() + b"\0"
        return text + b"=" + hashlib.sha256(text).hexdigest().encode() + b"\0"

    def killed_with_the_last_aside(self, card, replaced=NEW_FILES):
        """The versions of the files that the killed save replaced, by name."""
        self.whole_save(card)
        folder = card / self.SAVE_FOLDER
        versions = {}
        for name in replaced:
            old = (folder / name).read_bytes()
            (folder / name).rename(folder / (name + ".last-save" + self.TEMPORARY))
            (folder / name).write_bytes(self.NEW_FILES[name])
            versions[name] = (old, self.NEW_FILES[name])
        return versions

    def changed_icon_header(self, card):
        versions = self.killed_with_the_last_aside(card)
        (card / self.SAVE_FOLDER / "icon.hdr").write_bytes(b"a sync client's copy")
        return self.journal_of(versions)

    def kept_view_changed(self, card):
        versions = self.killed_with_the_last_aside(card)
        (card / self.SAVE_FOLDER / ("view.ico.last-save" + self.TEMPORARY)).write_bytes(b"edited")
        return self.journal_of(versions)

    def kept_where_a_directory_stands_journal(self, card):
        self.kept_where_a_directory_stands(card)
        return b"kview.ico\0"

    # Each: the state, and the names in the save folder that recovery cannot place.
    CANNOT_PUT_BACK = {
        "a journal that leaves out the data file": lambda self, card: self.journal_of({
            name: versions for name, versions in self.killed_with_the_last_aside(card).items()
            if name != self.SAVE_FOLDER}),
        "a journal that names every file in another case": lambda self, card: self.journal_of({
            name.swapcase(): versions
            for name, versions in self.killed_with_the_last_aside(card).items()}),
        "an earlier release's journal whose last zero byte is cut": lambda self, card: (
            self.killed_with_the_last_aside(card, (Product.SAVE_FOLDER, "view.ico")),
            b"k" + Product.SAVE_FOLDER.encode() + b"\0kview.ico")[1],
        "a damaged journal": lambda self, card: self.journal_of(
            self.killed_with_the_last_aside(card))[:150],
        "icon.hdr changed by another program since the save wrote it": changed_icon_header,
        "an old version no longer as it was kept": kept_view_changed,
        "a directory where an old version goes back": kept_where_a_directory_stands_journal,
    }

    def test_a_stopped_save_that_cannot_be_put_back_whole_leaves_the_folder_and_the_next_saves(
            self):
        def save(case):
            card = self.root / case
            journal = self.CANNOT_PUT_BACK[case](self, card)
            (card / self.SAVE_FOLDER / "save-journal.gv2-tmp").write_bytes(journal)
            before = self.folder_bytes(card)
            process, output = self.save_on_the_short_way(card, case)
            return before, process.wait(), output.read_text(), card

        with concurrent.futures.ThreadPoolExecutor(4) as pool:
            runs = list(pool.map(save, self.CANNOT_PUT_BACK))
        for case, (before, code, log, card) in zip(self.CANNOT_PUT_BACK, runs):
            with self.subTest(case):
                self.assert_ran_to_its_end(code, log)
                shown = self.items_shown(log)
                self.assertEqual(shown[2:], ["SAVE OVER THIS SAVE?", "SAVING...", "SAVED"])
                self.assertIn(f"are moved to {native(card / self.ASIDE)}, and the folder takes "
                              "saves again", log)
                self.assert_saved_whole(card)
                # Every file that the folder held is aside as it was, but the save's own, which
                # the new save replaced.
                aside = self.folder_bytes(card / self.ASIDE)
                for name, entry in before.items():
                    _, _, inside = name.partition("/")
                    if entry is not None and inside not in self.SAVE_FILES:
                        self.assertEqual(aside.get(inside), entry, name)
                self.assertTrue(set(aside) <= {name.partition("/")[2] for name in before})
                self.assertEqual(sorted(path.name for path in card.iterdir()),
                                 sorted([self.SAVE_FOLDER, self.ASIDE]))
                print(f"{case}: {', '.join(shown[2:])}; moved to {self.ASIDE}: {sorted(aside)}; "
                      f"the folder before {before}; after {self.folder_bytes(card)}", flush=True)

    # On a disk that tells names apart by case, a file of the player's whose name differs from one
    # of the save's only so stands in the way of nothing: the start puts the whole last save back,
    # and the player's file stays.
    def test_a_stopped_save_beside_a_name_of_another_case_is_put_back_whole(self):
        card = self.root / "twin"
        versions = self.killed_with_the_last_aside(card)
        (card / self.SAVE_FOLDER / "ICON.HDR").write_bytes(b"the player's")
        if not (card / self.SAVE_FOLDER / "icon.hdr").is_file() or len(list(
                (card / self.SAVE_FOLDER).iterdir())) != 7:
            self.skipTest("this file system takes names that differ only by case for one")
        (card / self.SAVE_FOLDER / "save-journal.gv2-tmp").write_bytes(self.journal_of(versions))
        before = self.folder_bytes(card)
        process, output = self.save_on_the_short_way(card, "twin", until=self.SLOT_ASKED)
        code, log = process.wait(), output.read_text()
        self.assertEqual(code, 0, log[-3000:])
        self.assertEqual(self.items_shown(log)[2:], ["SAVE OVER THIS SAVE?"])
        folder = card / self.SAVE_FOLDER
        self.assertEqual(sorted(path.name for path in folder.iterdir()),
                         sorted([*self.SAVE_FILES, "ICON.HDR"]))
        for name, (old, _) in versions.items():
            self.assertEqual((folder / name).read_bytes(), old, name)
        self.assertEqual((folder / "ICON.HDR").read_bytes(), b"the player's")
        print(f"the player's ICON.HDR: before {before}; after {self.folder_bytes(card)}",
              flush=True)

    # A first save whose run ends at a frame from SAVING... to the one before SAVED: the next start
    # finds the save whole or nothing of it, no folder, and its save row asks SAVE HERE?.
    FIRST_SAVE_ENDS = (2690, 2800, 2900, 2950, 2980, 2990, 2995, 2998, 2999, 3000, 3001)

    def test_a_first_save_that_ends_before_saved_leaves_the_next_start_a_free_slot(self):
        def end_at(frame):
            card = self.root / f"ends at {frame}"
            card.mkdir()
            process, output = self.save_on_the_short_way(card, f"ends at {frame}", until=frame)
            code, log = process.wait(), output.read_text()
            left = self.folder_bytes(card)
            process, output = self.save_on_the_short_way(card, f"ends at {frame} next",
                                                         until=self.SLOT_ASKED)
            return code, log, left, process.wait(), output.read_text(), card

        with concurrent.futures.ThreadPoolExecutor(4) as pool:
            runs = list(pool.map(end_at, self.FIRST_SAVE_ENDS))
        for frame, (code, log, left, next_code, next_log, card) in zip(self.FIRST_SAVE_ENDS, runs):
            with self.subTest(frame=frame):
                self.assertEqual((code, next_code), (0, 0), (log + next_log)[-3000:])
                self.assertEqual(self.items_shown(log)[-1], "SAVING...")
                shown = self.items_shown(next_log)
                print(f"ended at frame {frame}, leaving {sorted(left)}: the next start shows "
                      f"{shown[2:]}, the folder {self.folder_bytes(card)}", flush=True)
                if shown[2:] == ["SAVE OVER THIS SAVE?"]:
                    self.assertTrue(self.is_a_new_save(card))
                else:
                    self.assertEqual(shown[2:], ["SAVE HERE?"])
                    self.assertEqual(self.folder_bytes(card), {})

    # A first save whose disk fills as it writes, and the same run after THE SAVE FAILED. A limit
    # on the size of the files that the run writes stands in for the disk: above the data file's
    # 36,224 bytes and below the icon model's 45,144, so that the icon model's write fails; the
    # run's log goes through cat, which writes it without the limit. The card page that the
    # message leaves shows the slot free, as it did before the save, not as a save: no row's place
    # on the card is written until circle and cross bring the page back, which checks the card
    # and lists the free slot. Cross and cross then save there again, a first save in the same
    # slot (SAVE HERE?, not SAVE OVER THIS SAVE?), which the disk, still full, fails as well; and
    # the game's next look at the card leaves it as it was before either save.
    FILE_SIZE_LIMIT = 40000
    SAVE_AGAIN_AFTER_IT_FAILED = ("--press", "circle@3900-3903", "--press", "cross@4100-4103",
                                  "--press", "cross@4260-4263", "--press", "cross@4340-4343")
    SAVED_AGAIN_UNTIL_AFTER_IT_FAILED = 4800
    # The place on the card of the save in the page's first row, -1 for a free slot.
    FIRST_ROWS_PLACE = SUBMENU_BLOCK + 0xB4
    SAVE_FAILED_SHOWN = re.compile(
        rf"\[write\] 0x{SAVE_DIALOG_ITEM:08X} <- 0xB \(1 bytes\) in 0x0029D5E0 ")
    CARD_CHECK_SHOWN = re.compile(
        rf"\[write\] 0x{SAVE_DIALOG_ITEM:08X} <- 0x7 \(1 bytes\) in 0x0029D5E0 ")

    def test_after_a_first_save_fails_the_card_page_shows_its_slot_free_for_the_next_save(self):
        card = self.root / "card"
        card.mkdir()
        within = ("sh", "-c", f'trap "" XFSZ; prlimit --fsize={self.FILE_SIZE_LIMIT}:unlimited '
                  '"$@" 2>&1 | cat', "sh")
        process, output = self.save_on_the_short_way(
            card, "disk fills", *self.SAVE_AGAIN_AFTER_IT_FAILED,
            "--watch-write", hex(self.FIRST_ROWS_PLACE),
            until=self.SAVED_AGAIN_UNTIL_AFTER_IT_FAILED, within=within)
        code, log = process.wait(), output.read_text()
        self.assertEqual(code, 0, log[-3000:])
        self.assertIn(f"stopped: frame {self.SAVED_AGAIN_UNTIL_AFTER_IT_FAILED} reached", log)
        self.assertNotIn("[call] 0x00000000", log)
        self.assertRegex(log, r"MC: cannot save \S*view\.ico: ")
        self.assertEqual(self.items_shown(log), [
            "SAVE THE GAME?", "CHECKING THE CARD...", "SAVE HERE?", "SAVING...", "THE SAVE FAILED",
            "CHECKING THE CARD...", "SAVE HERE?", "SAVING...", "THE SAVE FAILED"])
        failed = self.SAVE_FAILED_SHOWN.search(log).end()
        checked = self.CARD_CHECK_SHOWN.search(log, failed).start()
        places = re.findall(
            rf"\[write\] 0x{self.FIRST_ROWS_PLACE:08X} <- (0x[0-9A-F]+) \(4 bytes\)",
            log[failed:checked])
        self.assertTrue(places)
        self.assertEqual(set(places), {"0xFFFFFFFF"}, "a save in the failed save's slot")
        self.assertEqual(self.folder_bytes(card), {})

    # A first save on an empty disk of its own with that many pages of 4 KiB free, from 23, one
    # more than the save's three files take, to some above the card check's limit. Its journal takes
    # two more at its busiest; the room that the card gives is what the save's files could hold at
    # most in whole pages beside its directory and its journal twice over, and the game wants 92
    # kilobytes. So each first save is refused with NOT ENOUGH ROOM before anything is written, or
    # saves whole.
    FREE_PAGES = {23: "NOT ENOUGH ROOM", 24: "NOT ENOUGH ROOM", 27: "NOT ENOUGH ROOM",
                  28: "SAVED", 29: "SAVED", 32: "SAVED"}

    def test_a_first_save_on_a_nearly_full_disk_saves_whole_or_finds_too_little_room(self):
        if subprocess.run(["unshare", "-rm", "true"]).returncode != 0:
            self.skipTest("this system makes no file system of a run's own: no small disk")

        def save(pages):
            card = self.root / f"{pages} pages"
            card.mkdir()
            outcome = card.with_name(card.name + " after")
            process, output = self.save_on_the_short_way(
                card, card.name, within=self.on_a_small_disk(card, outcome, f"size={4 * pages}k"))
            return outcome, process.wait(), output.read_text()

        with concurrent.futures.ThreadPoolExecutor(len(self.FREE_PAGES)) as pool:
            runs = list(pool.map(save, self.FREE_PAGES))
        for (pages, expected), (card, code, log) in zip(self.FREE_PAGES.items(), runs):
            with self.subTest(pages=pages):
                self.assert_ran_to_its_end(code, log)
                shown = self.items_shown(log)
                self.assertEqual(shown[:2], ["SAVE THE GAME?", "CHECKING THE CARD..."])
                if expected == "SAVED":
                    self.assertEqual(shown[2:], ["SAVE HERE?", "SAVING...", "SAVED"])
                    self.assert_saved_whole(card)
                    self.assertEqual(len(list(card.rglob("*"))), 4)
                else:
                    self.assertEqual(shown[2:3], [expected])
                    self.assertEqual(list(card.rglob("*")), [])
                print(f"{pages} pages free: {', '.join(shown[2:])}; the folder after: "
                      f"{self.folder_bytes(card)}", flush=True)

    def on_an_exfat_disk(self, disk, outcome, unit, free_units):
        """Runs the product on a card in the folder "memcard" of an exFAT volume of its own, with
        clusters of `unit` bytes, mounted on `disk`, where a file beside the card leaves that many
        clusters free at the start; what the run leaves in the card goes to the outcome's folder.
        The volume is an image on a loop device, mounted by the FUSE exFAT driver in a mount
        namespace of the run's own, and both go once the run has ended, however it ends: the
        run's shell is the first process of a process namespace of its own, so that when it ends,
        killed with the test or not, the system ends the driver, which has left the shell for a
        session of its own, and with it the mount; the loop device detaches itself once the
        driver, the last to hold it, lets go."""
        image = disk.with_name(disk.name + ".img")
        with open(image, "wb") as file:
            file.truncate(8 << 20)
        subprocess.run(["mkfs.exfat", "-c", str(unit), image], check=True, capture_output=True)
        outcome.mkdir()
        prefix, stop = self.wine_server_of_its_own()
        # The arguments after the script are $0 to $4 there, then the product's command.
        script = (
            'disk=$0; free=$2; out=$3; [ -z "$4" ] || export WINEPREFIX="$4"; '
            # Held open by the shell until the driver holds it, the device is detached at once,
            # which the system makes a detachment at its last close.
            'device=$(losetup --find --show "$1") && exec 3<"$device" && losetup -d "$device" || '
            'exit 1; mount.exfat-fuse "$device" "$disk" >/dev/null && exec 3<&- && '
            'mkdir "$disk/memcard" || exit 1; '
            'filler=$(($(stat -f -c %a "$disk") - free)); '
            'dd if=/dev/zero of="$disk/filler" bs="$(stat -f -c %S "$disk")" count=$filler '
            '2>/dev/null; left=$(stat -f -c %a "$disk"); '
            '[ "$left" = "$free" ] || { echo "the volume has $left clusters free"; exit 1; }; '
            f'shift 4; "$@"; code=$?; {stop}cp -a "$disk/memcard/." "$out"; exit $code')
        # Its own /proc shows the namespace's processes, as the Wine server, which looks a
        # process up by the number that the process itself knows, needs.
        return ("unshare", "--mount", "--pid", "--fork", "--kill-child", "--mount-proc", "sh",
                "-c", script, str(disk), str(image), str(free_units), str(outcome), prefix)

    # A first save on a card folder on an exFAT volume, as on a USB stick or an SD card, of
    # clusters of 4, 32 and 128 KiB, with that many clusters free. The save's three files take 22, 5
    # or 3 of them, its directory one and its journal two at its busiest: 25, 8 or 6 in all. The
    # room that the card gives is what the files that the save has still to write could hold at
    # most in the clusters left beside its directory, until it is made, and its journal twice over,
    # until it is written; the game wants 92 kilobytes at the free slot, and each file's own before
    # it writes it. So the first save saves whole from 28, 8 or 6 clusters free, and below that it
    # is refused with NOT ENOUGH ROOM before anything is written. Wine gives every volume clusters
    # of 4 KiB, so the larger clusters are run natively alone.
    CLUSTERS_FREE = {4096: {24: "NOT ENOUGH ROOM", 27: "NOT ENOUGH ROOM", 28: "SAVED"},
                     32768: {5: "NOT ENOUGH ROOM", 7: "NOT ENOUGH ROOM", 8: "SAVED"},
                     131072: {3: "NOT ENOUGH ROOM", 5: "NOT ENOUGH ROOM", 6: "SAVED"}}

    def test_a_first_save_on_exfat_of_each_cluster_size_saves_whole_or_finds_too_little_room(self):
        if (os.geteuid() != 0 or not os.path.exists("/dev/fuse") or
                subprocess.run(["losetup", "--find"], capture_output=True).returncode != 0 or
                subprocess.run(["unshare", "--mount", "--pid", "--fork", "--mount-proc",
                                "true"]).returncode != 0):
            self.skipTest("this system lends a run no loop device and FUSE mount: no exFAT volume")
        cases = [(unit, free, expected) for unit, rows in self.CLUSTERS_FREE.items()
                 for free, expected in rows.items() if unit == 4096 or not WINDOWS]

        def save(case):
            unit, free, _ = case
            disk = self.root / f"{unit // 1024} KiB clusters, {free} free"
            disk.mkdir()
            outcome = disk.with_name(disk.name + " after")
            process, output = self.save_on_the_short_way(
                disk / "memcard", disk.name,
                within=self.on_an_exfat_disk(disk, outcome, unit, free))
            return outcome, process.wait(), output.read_text()

        with concurrent.futures.ThreadPoolExecutor(5) as pool:
            runs = list(pool.map(save, cases))
        for (unit, free, expected), (card, code, log) in zip(cases, runs):
            with self.subTest(unit=unit, free=free):
                shown = self.items_shown(log)
                print(f"{unit // 1024} KiB clusters, {free} free: {', '.join(shown[2:])}; the "
                      f"folder after: {self.folder_bytes(card)}", flush=True)
                self.assert_ran_to_its_end(code, log)
                self.assertEqual(shown[:2], ["SAVE THE GAME?", "CHECKING THE CARD..."])
                if expected == "SAVED":
                    self.assertEqual(shown[2:], ["SAVE HERE?", "SAVING...", "SAVED"])
                    self.assert_saved_whole(card)
                    self.assertEqual(len(list(card.rglob("*"))), 4)
                else:
                    self.assertEqual(shown[2:3], [expected])
                    self.assertEqual(list(card.rglob("*")), [])

    # With an entry on the card the start menu opens on its second row, and the save mode's
    # presses take it to its last, whose menus check the cards first: the page's check-only mode
    # shows its verdict for the card in port 1 as a question.
    CARDS_CHECKED = 0x13

    def test_with_a_save_folder_on_the_card_the_start_menus_last_row_shows_the_cards_verdict(self):
        card = self.root / "card"
        # A folder that holds nothing is none at the start.
        (card / self.SAVE_FOLDER).mkdir(parents=True)
        (card / self.SAVE_FOLDER / "notes.txt").write_bytes(b"the player's")
        process = self.start(
            "--disc", self.root / "boot.iso", "--memcard", card, *LEAVE_THE_FIRST_MENU,
            *self.earlier(*self.SKIP_THE_SECOND_MOVIE[:2], *self.TO_THE_SAVE_MODE[:6]),
            "--watch-write", "0x108F2D7", "--virtual-time", "--fast-disc",
            "--until-frame", str(self.SHORT_SAVE_UNTIL))
        self.assertEqual(process.wait(), 0, (self.root / "output").read_text()[-3000:])
        log = (self.root / "output").read_text()
        self.assertIn(f"stopped: frame {self.SHORT_SAVE_UNTIL} reached (--until-frame)", log)
        self.assertNotIn("[call] 0x00000000", log)
        self.assertIn(f"[write] 0x0108F2D7 <- 0x{self.CARDS_CHECKED:X} (1 bytes) in 0x0029D5E0 < "
                      "00296690 ", log)
        self.assertEqual(sorted(path.name for path in card.rglob("*")),
                         [self.SAVE_FOLDER, "notes.txt"])

    # Twenty first saves, each killed at a random moment and followed by a fresh start on what it
    # left, which saves again. A moment is a count of bytes that the save has written, drawn from
    # those of a whole save (its data, the console's header and its icon), at which the save is
    # killed. A start shares its way to the save row: once its save has ended, the test takes the
    # save off the card while the run is held, and the run saves again on the empty card, a first
    # save, which the next kill ends. Four cards at a time, each through five kills.
    KILLS, CARDS, SAVE_BYTES = 20, 4, 36224 + 964 + 45144
    # After SAVED has closed: cross takes the card in port 1 again, the list page checks the card
    # and lists its free slot, and cross and cross save there.
    SAVE_AGAIN = ("--press", "cross@4200-4203", "--press", "cross@4360-4363",
                  "--press", "cross@4440-4443")
    SAVED_AGAIN_UNTIL = 4900 - EARLIER

    @staticmethod
    def wait_while_running(process, condition):
        """Waits for the condition or the end of the run, which its own time limit bounds."""
        while not condition() and process.poll() is None:
            time.sleep(0.005)

    @staticmethod
    def written(card):
        """The bytes of the card's files; those that the run removes while they are counted count
        nothing."""
        def size(path):
            try:
                return path.stat().st_size if path.is_file() else 0
            except FileNotFoundError:
                return 0
        return sum(map(size, card.rglob("*")))

    def kill_at(self, process, card, mark):
        """Kills the run once its save has written that many bytes; the bytes then written."""
        try:
            self.wait_while_running(process, lambda: self.written(card) >= mark)
        finally:
            process.kill()
            process.wait()
        return self.written(card)

    def save_and_save_again(self, card, name, mark):
        """A start that saves (its log), then takes the save away and saves again, killed at the
        mark; the last start of a card only saves."""
        presses = self.earlier(*self.SAVE_AGAIN) if mark is not None else ()
        process, output = self.save_on_the_short_way(
            card, name, *presses,
            until=self.SAVED_AGAIN_UNTIL if mark is not None else self.SHORT_SAVE_UNTIL)
        ended = re.compile(rf"\[write\] 0x{self.SAVE_DIALOG_ITEM:08X} <- 0x(4|B) \(1 bytes\) in "
                           r"0x0029D5E0 ")
        self.wait_while_running(process, lambda: ended.search(output.read_text()))
        if mark is None:
            return process.wait(), output.read_text(), None
        process.send_signal(signal.SIGSTOP)
        log = output.read_text()
        shutil.rmtree(card / self.SAVE_FOLDER, ignore_errors=True)
        process.send_signal(signal.SIGCONT)
        return None, log, self.kill_at(process, card, mark)

    def test_a_first_save_killed_at_random_moments_never_blocks_the_next_one(self):
        seed = int(os.environ.get("GV2_KILL_SEED", time.time_ns() % 2**32))
        print(f"kill seed {seed} (GV2_KILL_SEED repeats it)", flush=True)
        draws = random.Random(seed)
        marks = [draws.randrange(self.SAVE_BYTES) for _ in range(self.KILLS)]
        per_card = self.KILLS // self.CARDS

        def kills_on(c):
            """The card's kills, each as the mark, the bytes written and what the next start
            found, saved and logged."""
            card = self.root / f"card {c}"
            card.mkdir()
            first = marks[c * per_card]
            process, _ = self.save_on_the_short_way(card, f"card {c} start 0",
                                                    until=self.SHORT_SAVE_UNTIL)
            killed = self.kill_at(process, card, first)
            results = []
            for n in range(1, per_card + 1):
                found = sorted(str(path.relative_to(card)) for path in card.rglob("*"))
                mark = marks[c * per_card + n] if n < per_card else None
                code, log, next_killed = self.save_and_save_again(card, f"card {c} start {n}",
                                                                  mark)
                results.append((first, killed, found, code, log, card if mark is None else None))
                first, killed = mark, next_killed
            return results

        with concurrent.futures.ThreadPoolExecutor(self.CARDS) as pool:
            for c, results in enumerate(pool.map(kills_on, range(self.CARDS))):
                for n, (mark, killed, found, code, log, last) in enumerate(results):
                    with self.subTest(card=c, kill=n, mark=mark, written=killed, found=found):
                        self.assertNotIn("[call] 0x00000000", log)
                        shown = self.items_shown(log)
                        # The save after the kill ends in SAVED or the game's message.
                        self.assertIn(shown[4] if len(shown) > 4 else None,
                                      ("SAVED", "THE SAVE FAILED"), shown)
                        self.assertEqual(shown[:2], ["SAVE THE GAME?", "CHECKING THE CARD..."])
                        if last is not None:
                            self.assert_ran_to_its_end(code, log)
                            if shown[4] == "SAVED":
                                self.assert_saved_whole(last)
                            self.assertFalse(any(last.rglob("*" + self.TEMPORARY)))

    # Saves over the last save, each killed at a random moment, then a start on what the kill
    # left. A moment is a count of bytes that the card's folder holds, drawn from those between the
    # last save alone and the last save beside a whole new one, which the folder holds just before
    # the new save becomes the card's. The start runs until the start menu has checked the card,
    # which then holds the last save or the new one, whole; the next kill saves over that. Four
    # cards at a time, each through three kills.
    OVER_KILLS, OVER_CARDS = 12, 4
    CHECKED_BY_THE_START_MENU = 2025
    SAVE_RECORDS = ("save-journal" + TEMPORARY, ".last-save" + TEMPORARY)

    def save_files(self, card):
        """The card's files as the game sees them: without the temporary files of a killed run,
        which the next save in their folder removes."""
        return {name: entry for name, entry in self.folder_bytes(card).items()
                if not name.endswith(self.TEMPORARY)}

    def is_a_new_save(self, card):
        folder = card / self.SAVE_FOLDER
        names = sorted(path.name for path in folder.iterdir() if path.suffix != self.TEMPORARY)
        if names != ["BAGVORATH2XXS00", "icon.hdr", "view.ico"]:
            return False
        raw = (folder / self.SAVE_FOLDER).read_bytes()
        image = self.card_file_data(raw)
        return len(image) == 0x8D40 and raw == self.checked_card_file(image)

    def test_a_save_over_the_last_killed_at_random_moments_leaves_the_old_or_the_new_whole(self):
        seed = int(os.environ.get("GV2_KILL_SEED", time.time_ns() % 2**32))
        print(f"kill seed {seed} (GV2_KILL_SEED repeats it)", flush=True)
        draws = random.Random(seed)
        fractions = [draws.random() for _ in range(self.OVER_KILLS)]
        per_card = self.OVER_KILLS // self.OVER_CARDS

        def kills_on(c):
            card = self.root / f"over {c}"
            self.last_save(card)
            results = []
            for n in range(per_card):
                before = self.save_files(card)
                mark = self.written(card) + int(fractions[c * per_card + n] * self.SAVE_BYTES)
                process, _ = self.save_on_the_short_way(card, f"over {c} save {n}")
                killed = self.kill_at(process, card, mark)
                process, output = self.save_on_the_short_way(
                    card, f"over {c} start {n}", until=self.CHECKED_BY_THE_START_MENU)
                code = process.wait()
                after = self.save_files(card)
                records = [path.name for path in card.rglob("*")
                           if path.name.endswith(self.SAVE_RECORDS)]
                results.append((mark, killed, code, output.read_text(), before == after,
                                self.is_a_new_save(card), records))
            process, output = self.save_on_the_short_way(card, f"over {c} last")
            return results, process.wait(), output.read_text(), card

        with concurrent.futures.ThreadPoolExecutor(self.OVER_CARDS) as pool:
            cards = list(pool.map(kills_on, range(self.OVER_CARDS)))
        ended_old = ended_new = 0
        for c, (results, code, log, card) in enumerate(cards):
            for n, (mark, killed, start_code, start_log, old, new, records) in enumerate(results):
                with self.subTest(card=c, kill=n, mark=mark, written=killed):
                    self.assertEqual(start_code, 0, start_log[-3000:])
                    self.assertTrue(old or new)
                    self.assertEqual(records, [])
                    ended_old += old
                    ended_new += new and not old
            with self.subTest(card=c, save="last"):
                self.assert_ran_to_its_end(code, log)
                self.assertEqual(self.items_shown(log)[2:],
                                 ["SAVE OVER THIS SAVE?", "SAVING...", "SAVED"])
                self.assert_saved_whole(card)
        print(f"{ended_old} kills left the last save, {ended_new} the new one", flush=True)

    # Another program of the player's that holds the save's fresh journal open, as a virus
    # scanner, the search indexer, a backup or a sync client does: without sharing its deletion,
    # and some without sharing its reading either, or sharing everything, so that its removal only
    # marks it for deletion and it stays, readable, until the holder lets go; from the moment that
    # the journal names the save's three files, for a moment or until the next start has looked at
    # the card. The save shows SAVED; the next start, and the one after the holder has let go, list
    # the new save on the card's LOAD GAME page, and the folder holds it byte for byte. Each case: the holder's
    # sharing, the seconds that it holds the journal (None: until the next start's run has ended),
    # a first save or one over the last, and whether the save's run ends in the frame where SAVED
    # first shows or runs on.
    SAVE_FILES = ("BAGVORATH2XXS00", "icon.hdr", "view.ico")
    HOLDS = (("deny-deletion", 4, "over", False), ("deny-reading", 0.3, "over", True),
             ("share-nothing", None, "first", False), ("deny-reading", None, "first", True),
             ("share-all", None, "first", False))
    LOAD_GAME_LISTED = 1910
    NEW_SAVE_ROW, LAST_SAVE_ROW = ("", 0, 0, 0), ("ACE", 0, 7, 1234)
    LAST_SAVE_DATA = (36224, "fd64c430193bd2708d9b22bfc49e5af4c5aeb08c26328465b50b2be76f78c784")
    LAST_SAVE_HEADER = (964, "fc67a0da97d3dfc94d2012d9441609cbc36b26c326bdbb8ba8cd7d057e3aa3a7")

    def load_game_rows(self, card, name):
        """A start to the card's LOAD GAME page: its log, and its rows, the first as its title, its
        place on the card, its number and its value, and the others as "..."."""
        process = self.start("--disc", self.root / "boot.iso", "--memcard", card,
                             *self.TO_THE_CARD_SCREENS, *self.CARD_RUN, "--until-frame",
                             str(self.LOAD_GAME_LISTED), "--peek", hex(self.SUBMENU_BLOCK + 0x90),
                             "--peek", "0x4DA2FC", log=f"{name}.log")
        self.assertEqual(process.wait(), 0, (self.root / f"{name}.log").read_text()[-3000:])
        log = (self.root / f"{name}.log").read_text()
        self.assertIn(f"stopped: frame {self.LOAD_GAME_LISTED} reached (--until-frame)", log)
        words = self.peeked(log, self.SUBMENU_BLOCK + 0x90)
        rows = self.peeked(log, 0x4DA2FC)[0]
        first = (struct.pack("<8I", *words[:8]).split(b"\0")[0].decode(), *words[9:12])
        return log, [first][:rows] + ["..."] * max(rows - 1, 0)

    def hold_the_journal_through_a_save(self, card, name, sharing, seconds, until):
        """Starts the holder, and the save once the holder looks for the journal; the holder and
        the save's log. The save ends only once the holder has said that it holds the journal, so
        the hold falls between the save's last write and its end on a machine of any speed."""
        signal = self.root / f"{name} held"
        # A hold that ends with the test outlasts every run of it.
        holder = subprocess.Popen(
            ["wine", os.environ["GV2_JOURNAL_HOLDER"], native(card / self.SAVE_FOLDER), sharing,
             str(seconds or wall_clock.seconds(600)), native(signal), *self.SAVE_FILES],
            stdout=subprocess.PIPE, stderr=subprocess.STDOUT, text=True)
        self.addCleanup(holder.wait)
        self.addCleanup(holder.kill)
        said = []
        reader = threading.Thread(target=lambda: said.extend(holder.stdout), daemon=True)
        reader.start()
        wait_for(lambda: said)
        self.assertEqual(said[0], "waiting\n")
        process, output = self.save_on_the_short_way(
            card, name, until=until, variables={"PS2HOST_TEST_SAVE_ENDS_AFTER": native(signal)})
        code, log = process.wait(), output.read_text()
        self.assertEqual(code, 0, log[-3000:])
        # Said before the save could end; the reader may not have seen it yet.
        wait_for(lambda: "held\n" in said or not reader.is_alive())
        self.assertIn("held\n", said, f"the holder said {said}")
        return holder, log

    def save_while_another_program_holds_its_journal(self, sharing, seconds, kind, to_saved,
                                                     mark_refused=False):
        """The save with the holder, then two starts to LOAD GAME; the save's screens, the folder
        when the save's run ended, and each start's log, rows and folder after it. Where the mark
        is refused, a directory stands where the save's commit mark would go."""
        name = f"held {sharing} {seconds} {kind} {to_saved} {mark_refused}"
        card = self.root / name
        if kind == "over":
            self.last_save(card)
        else:
            card.mkdir()
        if mark_refused:
            (card / self.SAVE_FOLDER / "save-commit.gv2-tmp").mkdir(parents=True)
            (card / self.SAVE_FOLDER / "save-commit.gv2-tmp" / "in the way").write_bytes(b"x")
        until = self.SAVED_TO_LISTED[kind][0] if to_saved else None
        holder, log = self.hold_the_journal_through_a_save(card, name, sharing, seconds, until)
        saved = self.folder_bytes(card)
        starts = []
        for n in range(2):
            if n == 1:  # once the holder has let go
                if seconds is None:
                    holder.kill()
                holder.wait(timeout=(seconds or 0) + wall_clock.seconds(60))
            starts.append((*self.load_game_rows(card, f"{name} start {n + 1}"),
                           self.folder_bytes(card)))
        return self.items_shown(log), saved, starts, card

    def test_a_save_whose_journal_another_program_holds_is_the_cards_at_the_next_start(self):
        with concurrent.futures.ThreadPoolExecutor(len(self.HOLDS)) as pool:
            runs = list(pool.map(lambda hold: self.save_while_another_program_holds_its_journal(
                *hold), self.HOLDS))
        for hold, (shown, saved, starts, card) in zip(self.HOLDS, runs):
            with self.subTest(hold=hold):
                print(f"{hold}: {', '.join(shown[2:])}; saved {saved}", flush=True)
                self.assertEqual(shown[2:], ["SAVE OVER THIS SAVE?" if hold[2] == "over" else
                                             "SAVE HERE?", "SAVING...", "SAVED"])
                # The new save as the game wrote it.
                new = {name: entry for name, entry in saved.items()
                       if not name.endswith(self.TEMPORARY)}
                self.assertEqual(sorted(new), [self.SAVE_FOLDER, *(
                    f"{self.SAVE_FOLDER}/{name}" for name in sorted(self.SAVE_FILES))])
                for n, (log, rows, found) in enumerate(starts):
                    print(f"  start {n + 1}: LOAD GAME {rows}; the folder {found}", flush=True)
                    self.assertEqual(rows, [self.NEW_SAVE_ROW])
                    self.assertNotIn("did not end whole", log)
                    self.assertEqual({name: entry for name, entry in found.items()
                                      if not name.endswith(self.TEMPORARY)}, new)
                self.assertTrue(self.is_a_new_save(card))
                self.assertEqual(sorted(path.name for path in (card / self.SAVE_FOLDER).iterdir()),
                                 sorted(self.SAVE_FILES))

    # Where the journal is held so and the commit mark cannot be written either (here a directory
    # stands in its place), nothing on the disk would keep the save from a roll-back at the next
    # start: the game says THE SAVE FAILED, not SAVED, and the card holds the last save, or no
    # file of a first save, at once and at the next two starts.
    def test_a_save_that_neither_its_journals_removal_nor_a_mark_can_end_fails_and_keeps_the_last(
            self):
        kinds = ("over", "first")
        with concurrent.futures.ThreadPoolExecutor(len(kinds)) as pool:
            runs = list(pool.map(lambda kind: self.save_while_another_program_holds_its_journal(
                "deny-deletion", 4, kind, False, mark_refused=True), kinds))
        for kind, (shown, saved, starts, card) in zip(kinds, runs):
            with self.subTest(kind=kind):
                print(f"{kind}: {', '.join(shown[2:])}; after the save {saved}", flush=True)
                self.assertEqual(shown[2:], ["SAVE OVER THIS SAVE?" if kind == "over" else
                                             "SAVE HERE?", "SAVING...", "THE SAVE FAILED"])
                last = {self.SAVE_FOLDER: None, **({
                    f"{self.SAVE_FOLDER}/{self.SAVE_FOLDER}": self.LAST_SAVE_DATA,
                    f"{self.SAVE_FOLDER}/icon.hdr": self.LAST_SAVE_HEADER} if kind == "over" else {})}
                def saves(folder):  # without the planted directory or any other temporary file
                    return {name: entry for name, entry in folder.items()
                            if self.TEMPORARY not in name}
                self.assertEqual(saves(self.folder_bytes(card)), last)
                for n, (log, rows, found) in enumerate(starts):
                    print(f"  start {n + 1}: LOAD GAME {rows}; the folder {found}", flush=True)
                    self.assertEqual(rows, [self.LAST_SAVE_ROW] if kind == "over" else [])
                    self.assertEqual(saves(found), last)
                self.assertFalse((card / self.SAVE_FOLDER / "save-journal.gv2-tmp").exists())

    def test_both_movies_then_the_save_rows_mission_is_played_for_1800_frames(self):
        log, frames = self.run_from_the_start_menu(
            *self.TO_THE_SAVE_MODE, *self.DECLINE_THE_SAVE, *self.PLAY_THE_MISSION,
            frames_from=self.PLAYED_FRAMES[0], frames_every=160, until=self.PLAYED_UNTIL, code=0)
        self.assertIn(f"stopped: frame {self.PLAYED_UNTIL} reached (--until-frame)", log)
        self.assertRegex(log, r"guest call stack where it stopped \(innermost last\):\s+"
                         r"0x00100008 Crt0\s+0x001000E8 GameMain\s+0x001083B0 MissionLoop\s")
        self.assertGreaterEqual(self.peeked(log, self.MISSION_FRAME_COUNT)[0], 1800)
        # The machine that the menus committed has its parts' armour when the set-up builds it.
        def writes(address):
            return re.findall(rf"\[write\] 0x{address:08X} <- 0x([0-9A-F]+) \(\d bytes\) in "
                              r"(0x[0-9A-F]+) < ([0-9A-F]+)", log)
        full = (f"{self.FULL_AP:X}", "0x00147080")
        self.assertIn(full, [write[:2] for write in writes(self.PLAYER_AP)])
        # Square fired the arm's weapon: each round counted off by the direct-fire trigger.
        rounds = [int(value, 16) for value, routine, caller in writes(0x307808)
                  if (routine, caller) == ("0x0014E770", "0014F2B0")]
        self.assertGreaterEqual(len(rounds), 5)
        self.assertEqual(rounds, list(range(self.ROUNDS - 1, self.ROUNDS - 1 - len(rounds), -1)))
        # The rounds hit the computer's machine, and all of the computer's rounds the player's:
        # each hit is received and takes two thirds of the round's power from the armour.
        for address, hits in ((self.COMPUTER_AP, None), (self.PLAYER_AP, self.ROUNDS)):
            damage = [int(value, 16) for value, routine, caller in writes(address)
                      if (routine, caller) == ("0x001461D0", "00145E08")]
            self.assertTrue(damage, hex(address))
            if hits:
                self.assertEqual(len(damage), hits)
            self.assertEqual(damage, [self.FULL_AP - self.DAMAGE * (n + 1)
                                      for n in range(len(damage))])
            self.assertEqual(self.peeked(log, address)[0], damage[-1])
        # Down walked the player's machine back from its start at z 200; the computer's machine
        # charged from its start 400 units ahead and stands close by it.
        def place(address):
            return struct.unpack("<4f", struct.pack("<4I", *self.peeked(log, address)[:4]))
        player, computer = place(self.PLAYER_PLACE), place(self.COMPUTER_PLACE)
        self.assertAlmostEqual(player[0], 100.0, places=3)
        self.assertLess(player[2], 100.0)
        self.assertLess(computer[2], 100.0)
        self.assertGreater(computer[2], player[2])
        # The HUD over the sky in the profile's green: the AP plate and its figure, the energy
        # gauge and the radar's plate, and the sub-weapon widget's alert rows, which fade over the
        # sky, while hits come in. The radar outlines the mission's area, whose far edge comes
        # nearer the top as the machine walks back; the world marker's callout stays straight
        # ahead, in orange.
        before, after = (frames / f"frame_{n:06d}.bmp" for n in self.PLAYED_FRAMES)
        for path, edge, clear in ((before, 36, 28), (after, 28, 36)):
            pixel = frame_pixels(path)
            for x, y, colour in (
                    (0, 0, self.SKY), (200, 150, self.SKY), (150, 30, self.HUD_PLATE),
                    (100, 30, self.HUD_GREEN), (25, 200, self.HUD_PLATE),
                    (600, 110, self.HUD_PLATE), (569, edge, self.RADAR_LINE),
                    (569, clear, self.HUD_PLATE), (608, 70, self.RADAR_LINE),
                    (320, 205, self.MARKER_ORANGE), (336, 188, self.MARKER_ORANGE),
                    (346, 178, self.MARKER_ORANGE)):
                self.assertEqual(pixel(x, y), colour, (path.name, x, y))
        self.assertNotEqual(frame_pixels(before)(575, 356), self.SKY)
        self.assertEqual(frame_pixels(after)(575, 356), self.SKY)
        # The computer's machine, under the marker at first, has come up close and looms over it.
        self.assertEqual(frame_pixels(before)(320, 200), self.COMPUTER_MACHINE)
        self.assertEqual(frame_pixels(before)(320, 100), self.SKY)
        self.assertEqual(frame_pixels(after)(320, 100), self.COMPUTER_MACHINE)

    # ---- The start menu, the card page and the mission, by both renderers and twice over.

    # A run dumps a frame at each multiple of 50 from the start menu's, just before the presses
    # that lead to its save row, to the mission's last; among them the card page and the mission.
    STAGES_FROM, STAGES_EVERY = 2900, 50
    STAGE_FRAMES = range(STAGES_FROM, MISSION_UNTIL + 1, STAGES_EVERY)

    def start_through_the_stages(self, name, *options):
        """Starts the way through the start menu's save row, the save declined, into the mission,
        in virtual time, with the options. Calling the result waits for the run: its log and its
        frames as (bytes, pixels) by number."""
        frames = self.root / name
        frames.mkdir()
        output = self.root / f"output {name}"
        process = self.start(
            "--disc", self.root / "boot.iso", *options, *TO_THE_BUILD_MENU,
            *self.INTO_THE_GARAGE, *self.CHANGE_THE_FIRST_PART, *self.LEAVE_THE_GARAGE,
            *self.LEAVE_THE_MENUS, *self.SKIP_THE_SECOND_MOVIE, *self.TO_THE_SAVE_MODE,
            *self.DECLINE_THE_SAVE, "--virtual-time", "--fast-disc", "--until-frame",
            str(self.MISSION_UNTIL), "--frames", frames, "--frames-from", str(self.STAGES_FROM),
            "--frames-every", str(self.STAGES_EVERY), *self.SIDE_BY_SIDE_LIMIT, log=output.name)
        def finish():
            self.assertEqual(process.wait(), 0, output.read_text()[-3000:])
            log = output.read_text()
            self.assertIn(f"stopped: frame {self.MISSION_UNTIL} reached (--until-frame)", log)
            self.assertRegex(log, r"guest call stack where it stopped \(innermost last\):\s+"
                             r"0x00100008 Crt0\s+0x001000E8 GameMain\s+0x001083B0 MissionLoop\s")
            paths = {n: frames / f"frame_{n:06d}.bmp" for n in self.STAGE_FRAMES}
            self.assertEqual(sorted(frames.glob("*.bmp")), list(paths.values()))
            return log, {n: (path.read_bytes(), frame_pixels(path)) for n, path in paths.items()}
        return finish

    def test_the_start_menu_the_card_page_and_the_mission_are_drawn_alike_by_both_renderers(self):
        # The start menu with its first row lit, the card page with its save question, and the
        # mission's sky, the marker straight ahead, and the HUD's radar plate and AP figure. The
        # sky is checked above the marker's callout, where the computer's machine, walking up to
        # the player's, does not reach before the run stops.
        shown = {2900: ((100, 100, self.START_MENU_GREY), (320, 260, self.START_MENU_GREY),
                        (320, 336, self.START_MENU_LIT_ROW), (320, 300, self.START_MENU_ROW)),
                 self.CARD_PAGE_FRAME: ((320, 32, self.TEAL), (320, 412, self.TEAL),
                                        (320, 220, self.SAVE_QUESTION_ORANGE),
                                        (100, 300, self.BLACK))}
        for n in self.MISSION_FRAMES:
            shown[n] = ((0, 0, self.SKY), (320, 150, self.SKY), (600, 110, self.HUD_PLATE),
                        (39, 40, self.HUD_GREEN), (320, 205, self.MARKER_ORANGE),
                        (347, 178, self.MARKER_ORANGE))
        runs = {}
        started = [(renderer, self.start_through_the_stages("frames" + "".join(renderer),
                                                            *renderer))
                   for renderer in ([], ["--gpu"])]
        for renderer, finish in started:
            with self.subTest(renderer=renderer):
                log, frames = finish()
                self.assertEqual("instead of the software GS" in log, bool(renderer))
                for n, points in shown.items():
                    self.assert_colours(frames[n][1], points)
                runs[bool(renderer)] = frames
        # The software GS truncates a blend and the GPU rounds it: no channel of any pixel of any
        # frame lies further apart than that.
        for n in self.STAGE_FRAMES:
            worst = worst_difference(runs[False][n][0], runs[True][n][0], range(0, 448, 2))
            self.assertLessEqual(worst, 2, n)

    def test_two_runs_in_virtual_time_into_the_mission_give_the_same_frames(self):
        runs = self.start_through_the_stages("first"), self.start_through_the_stages("second")
        (first_log, first), (second_log, second) = (finish() for finish in runs)
        for n in self.STAGE_FRAMES:
            self.assertTrue(first[n][0] == second[n][0], n)
        self.assertEqual(self.gs_work(first_log), self.gs_work(second_log))
        # The frames differ from stage to stage: the start menu, the card page, the mission.
        stages = (2900, self.CARD_PAGE_FRAME, self.MISSION_FRAMES[0])
        self.assertEqual(len({first[n][0] for n in stages}), 3)

    # ---- The pause menu, the front screen and the split versus match, by both renderers.

    def frames_by_both_renderers(self, name, presses, frames, until, stopped_in):
        """The way with the presses in virtual time, drawn by the software GS and by the GPU side
        by side, to the frame `until`, where the main function has called `stopped_in`; the paths
        of the frames dumped at the numbers of the range, for each run by whether the GPU drew
        it."""
        started = {}
        for gpu in False, True:
            folder = self.root / (name + " gpu" * gpu)
            folder.mkdir()
            output = self.root / f"output {folder.name}"
            started[gpu] = folder, output, self.start(
                "--disc", self.root / "boot.iso", *["--gpu"] * gpu, *presses, "--virtual-time",
                "--fast-disc", "--until-frame", str(until), "--frames", folder, "--frames-from",
                str(frames.start), "--frames-every", str(frames.step), *self.SIDE_BY_SIDE_LIMIT,
                log=output.name)
        runs = {}
        for gpu, (folder, output, process) in started.items():
            self.assertEqual(process.wait(), 0, output.read_text()[-3000:])
            log = output.read_text()
            self.assertEqual("instead of the software GS" in log, gpu)
            self.assertIn(f"stopped: frame {until} reached (--until-frame)", log)
            self.assertRegex(log, r"guest call stack where it stopped \(innermost last\):\s+"
                             r"0x00100008 Crt0\s+0x001000E8 GameMain\s+" + stopped_in)
            paths = {n: folder / f"frame_{n:06d}.bmp" for n in frames}
            self.assertEqual(sorted(folder.glob("*.bmp")), list(paths.values()))
            runs[gpu] = paths
        return runs

    def assert_drawn_alike(self, runs):
        """The software GS truncates a blend and the GPU rounds it: no channel of any pixel of any
        frame lies further apart than that."""
        for n, path in runs[False].items():
            software, gpu = path.read_bytes(), runs[True][n].read_bytes()
            offset, = struct.unpack_from("<I", software, 10)
            self.assertEqual(software[:offset], gpu[:offset], n)
            # Blue, green and red of every pixel; the fourth byte is not shown. Most rows are the
            # same in both, and only those that are not are gone through pixel by pixel.
            stride = 4 * abs(struct.unpack_from("<i", software, 18)[0])
            worst = 0
            for start in range(offset, len(software), stride):
                a, b = software[start:start + stride], gpu[start:start + stride]
                if a != b:
                    worst = max(worst, *(max(map(abs, map(int.__sub__, a[channel::4],
                                                          b[channel::4]))) for channel in range(3)))
            self.assertLessEqual(worst, 2, n)

    # From the pause menu over the mission, every 50th frame through its notice, the given-up
    # mission's last frames and the menus' loading, to the front screen.
    PAUSE_STAGES = range(3650, FRONT_SCREEN_UNTIL + 1, 50)
    PAUSE_MENU_FRAME, PAUSE_PANEL, PAUSE_BAND = 3650, (104, 71, 52), (0, 8, 24)

    def test_the_missions_pause_menu_and_the_front_screen_are_drawn_alike_by_both_renderers(self):
        runs = self.frames_by_both_renderers(
            "pause", (*TO_THE_BUILD_MENU, *self.INTO_THE_GARAGE, *self.CHANGE_THE_FIRST_PART,
                      *self.LEAVE_THE_GARAGE, *self.LEAVE_THE_MENUS, *self.SKIP_THE_SECOND_MOVIE,
                      *self.TO_THE_SAVE_MODE, *self.DECLINE_THE_SAVE, *self.GIVE_THE_MISSION_UP),
            self.PAUSE_STAGES, self.FRONT_SCREEN_UNTIL, r"0x00200398 MenuModeExitLoop\s")
        # The pause menu: its panel's frame over the frozen mission, a quarter as bright, and the
        # band under the panel darkened. The frozen picture fills the screen from its first texel,
        # where the filter takes its last column and its last row too: the frame's edges show them.
        # Then the notice over the frozen mission, and the front screen, whose bar blends.
        shown = {self.PAUSE_MENU_FRAME: ((100, 100, self.DIMMED_SKY), (320, 150, self.DIMMED_SKY),
                                         (320, 195, self.PAUSE_PANEL), (320, 240, self.PAUSE_PANEL),
                                         (230, 230, self.PAUSE_BAND)),
                 self.NOTICE_FRAME: ((100, 100, self.DIMMED_SKY), (320, 150, self.DIMMED_SKY),
                                     (470, 400, self.BLACK), (148, 380, self.HUD_GREEN),
                                     (300, 312, self.HUD_GREEN), (172, 336, self.NOTICE_LETTER))}
        for n in self.FRONT_SCREEN_FRAMES:
            shown[n] = ((100, 100, self.BLACK), (320, 100, self.BLACK), (100, 400, self.BLACK),
                        (450, 210, self.QUESTION_BLUE), (400, 260, self.DARKENED),
                        (320, 400, self.BAR_BLUE))
        for gpu, frames in runs.items():
            for n, points in shown.items():
                with self.subTest(frame=n, gpu=gpu):
                    self.assert_colours(frame_pixels(frames[n]), points)
        self.assert_drawn_alike(runs)

    # From the battle screen, every 30th frame through the split match and its pause menu, to the
    # battle screen again. Each half of the match has its radar at its bottom right, with the
    # other machine's blip.
    VERSUS_STAGES = range(2190, VERSUS_UNTIL + 1, 30)
    VERSUS_BATTLE_FRAMES, VERSUS_MATCH_FRAMES = (2190, 3210, 3300), (2610, 2670)
    VERSUS_PAUSE_FRAME = 2730
    RADAR_PLATES, RADAR_BLIPS = ((200, 330), (520, 330)), ((240, 364), (576, 390))
    BLIP_RED = (127, 32, 32)

    def test_the_split_versus_match_and_its_pause_menu_are_drawn_alike_by_both_renderers(self):
        runs = self.frames_by_both_renderers(
            "versus", (*LEAVE_THE_FIRST_MENU, *self.TO_THE_TWO_PLAYERS_ROW, *self.START_THE_MATCH,
                       *self.GIVE_THE_MATCH_UP),
            self.VERSUS_STAGES, self.VERSUS_UNTIL, r"0x00200398 MenuModeExitLoop\s")
        for gpu, frames in runs.items():
            for n in self.VERSUS_BATTLE_FRAMES:
                self.assert_battle_screen(frame_pixels(frames[n]), (n, gpu))
            # Both halves drawn, each under its own HUD.
            for n in self.VERSUS_MATCH_FRAMES:
                match = frame_pixels(frames[n])
                self.assert_split_hud(match, (n, gpu))
                for points, colour in ((self.RADAR_PLATES, self.HUD_PLATE),
                                       (self.RADAR_BLIPS, self.BLIP_RED)):
                    self.assertEqual([match(x, y) for x, y in points], [colour] * 2, (n, gpu))
            # The pause menu's panel over the frozen match, dimmed.
            pause = frame_pixels(frames[self.VERSUS_PAUSE_FRAME])
            for x, y in ((160, 200), (480, 200), (100, 30)):
                self.assertEqual(pause(x, y), self.DIMMED_SKY, (x, y, gpu))
            self.assertEqual(pause(230, 230), self.PAUSE_BAND, gpu)
        self.assert_drawn_alike(runs)

unittest.main(argv=sys.argv[:1] + sys.argv[3:])
