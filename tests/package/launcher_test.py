"""launcher_test.py PACKAGE_SCRIPT WINDOWS_BUILD SSE4_BUILD SCREENSHOT_DIR

Makes the release package, unpacks it into an empty folder as a player would, and starts its
gv2bh.exe under Wine: the launcher's window opens and draws its title page, which is saved as
SCREENSHOT_DIR/launcher_from_package.png, and closing the window ends the program with exit code 0.
"""
import os
import pathlib
import subprocess
import sys
import tempfile
import time
import unittest

sys.path.insert(0, str(pathlib.Path(__file__).resolve().parents[1] / "support"))
import wall_clock  # noqa: E402

SCRIPT, BUILD, SSE4_BUILD, SCREENSHOTS = map(pathlib.Path, sys.argv[1:5])
# The window opens with the game's title, which the launcher's first frame replaces with its own.
TITLE = "Lattorin Launcher"


def tool(*command):
    return subprocess.run(command, check=True, capture_output=True, text=True).stdout


def wait_for(condition, seconds=120):
    deadline = time.monotonic() + wall_clock.seconds(seconds)
    while not (result := condition()):
        assert time.monotonic() < deadline, "it never happened"
        time.sleep(0.2)
    return result


class Package(unittest.TestCase):
    def setUp(self):
        scratch = tempfile.TemporaryDirectory(prefix="gv2bh-package.")
        self.addCleanup(scratch.cleanup)
        self.root = pathlib.Path(scratch.name)

    def test_the_unpacked_package_opens_the_launcher(self):
        made = self.root / "made"
        (zip_file,) = [pathlib.Path(line) for line in
                       tool("python3", SCRIPT, made, BUILD, SSE4_BUILD).split()]
        folder = self.root / "game"
        folder.mkdir()
        tool("bsdtar", "-xf", zip_file, "-C", folder)
        self.assertTrue({"gv2bh.exe", "gv2bh-sse4.exe", "THIRD_PARTY.md", "licences"}
                        <= set(os.listdir(folder)))

        # The start-up's update check goes to a closed port of this machine and fails at once.
        environment = {**os.environ, "https_proxy": "http://127.0.0.1:9",
                       "http_proxy": "http://127.0.0.1:9"}
        with open(self.root / "output", "w") as output:
            process = subprocess.Popen(["wine", folder / "gv2bh.exe"], cwd=folder, env=environment,
                                       stdout=output, stderr=subprocess.STDOUT)
        self.addCleanup(process.wait)
        self.addCleanup(process.kill)

        def window():
            found = subprocess.run(["xdotool", "search", "--onlyvisible", "--name", TITLE],
                                   capture_output=True, text=True).stdout.split()
            self.assertIsNone(process.poll(), (self.root / "output").read_text())
            return found[0] if found else None
        window_id = wait_for(window)

        # The title page is drawn: many colours, where a window that shows nothing has one.
        shot = self.root / "window.png"
        def drawn():
            tool("import", "-window", window_id, shot)
            colours = int(tool("identify", "-format", "%k", shot))
            return colours > 200
        wait_for(drawn, 60)
        SCREENSHOTS.mkdir(parents=True, exist_ok=True)
        (SCREENSHOTS / "launcher_from_package.png").write_bytes(shot.read_bytes())
        geometry = tool("identify", "-format", "%w %h", shot).split()
        self.assertGreaterEqual(int(geometry[0]), 640)
        self.assertGreaterEqual(int(geometry[1]), 360)

        tool("xdotool", "windowactivate", "--sync", window_id)
        tool("xdotool", "key", "--window", window_id, "alt+F4")
        self.assertEqual(process.wait(60), 0, (self.root / "output").read_text())
        self.assertTrue((folder / "gv2bh.log").exists())


if __name__ == "__main__":
    unittest.main(argv=sys.argv[:1])
