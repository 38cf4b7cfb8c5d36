"""product_test.py PRODUCT MAKE_BOOT_DISC [TEST]...

The program itself on the made-up boot disc: the game's start-up runs until it reaches a routine
that is not written yet, and the player is left a report of it.
"""
import os
import pathlib
import subprocess
import sys
import tempfile
import time
import unittest
import zipfile

PRODUCT, MAKE_BOOT_DISC = map(pathlib.Path, sys.argv[1:3])
WINDOWS = PRODUCT.suffix == ".exe"
TITLE = "Gorvath 2: Brineholt"
# The first routine of the start-up that is not written yet.
FIRST_NOT_WRITTEN = "0x002B6E30 DeviceRpcBind"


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

    def start(self, *arguments):
        # The update check goes by way of a closed port of this machine, so no outside host is asked.
        environment = {"https_proxy": "http://127.0.0.1:9", "http_proxy": "http://127.0.0.1:9"}
        if not WINDOWS:
            environment["HOME"] = str(self.root)
        command = ["wine"] * WINDOWS + [self.folder / PRODUCT.name, *map(native, arguments)]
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

    def answer_the_dialog(self, process):
        def answered():
            active = subprocess.run(["xdotool", "getactivewindow", "getwindowname"],
                                    capture_output=True)
            if active.stdout.decode().strip() == TITLE:
                subprocess.run(["xdotool", "key", "Escape"])
            return process.poll() is not None
        wait_for(answered)

    def test_the_start_up_stops_at_the_first_routine_not_written_yet(self):
        for image in "boot.iso", "boot.chd":
            with self.subTest(image):
                data = self.root / ("data of " + image)
                process = self.start("--game", self.root / image, "--data", data)
                files = self.archive(data)
                self.answer_the_dialog(process)
                self.assertEqual(process.returncode, 2)

                log = files["gv2bh.log"]
                # Through the IOP's reboot and its modules, which the host stands in for.
                self.assertIn("IOP: rebooted with cdrom0:\\IOPRP00.IMG;1: loadfile 2050", log)
                self.assertIn("IOP: module cdrom0:\\M\\CORE12.IRX;1 loaded as 13", log)
                self.assertIn("=== host report ===", log)
                self.assertIn(f"stopped: a call to {FIRST_NOT_WRITTEN}, a routine of the game that"
                              " is not written yet", log)
                self.assertRegex(log, r"guest call stack where it stopped \(innermost last\):\s+"
                                 r"0x00100008 Crt0\s+0x001000E8 GameMain\s+"
                                 r"0x001010F0 InitHardwareAndIop")
                self.assertIn("What happened: it stopped with an error (code 2)",
                              files["report.txt"])


unittest.main(argv=sys.argv[:1] + sys.argv[3:])
