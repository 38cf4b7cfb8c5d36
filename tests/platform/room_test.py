"""room_test.py CHILD [TEST]...

The room that the platform reads in a folder on a small file system of the test's own, mounted on
the folder or on its parent, as the child of process_test.cpp prints it ("room DIRECTORY"). Under Wine the files of
a Windows program are opened by the Wine server, so the program runs with a server of its own in
the test's mount namespace, in a copy of the test's Wine prefix.
"""
import os
import pathlib
import shlex
import subprocess
import sys
import tempfile
import unittest

sys.path.insert(0, str(pathlib.Path(__file__).resolve().parents[1] / "support"))
import wall_clock  # noqa: E402

CHILD = pathlib.Path(sys.argv[1])
WINDOWS = CHILD.suffix == ".exe"
PAGE = 4096
# The small disk: 25 pages.
DISK_PAGES = 25


def native(path):
    return "Z:" + str(path).replace("/", "\\") if WINDOWS else str(path)


class Room(unittest.TestCase):
    def setUp(self):
        if subprocess.run(["unshare", "-rm", "true"], capture_output=True).returncode != 0:
            self.skipTest("this system makes no file system of a run's own")
        scratch = tempfile.TemporaryDirectory(prefix="gv2bh-room.")
        self.addCleanup(scratch.cleanup)
        self.root = pathlib.Path(scratch.name)
        self.environment = dict(os.environ)
        if WINDOWS:
            # Beside the test's prefix, where its files can be linked rather than copied; the
            # registry's files are written anew, and are copied.
            prefix = pathlib.Path(os.environ["WINEPREFIX"])
            copy = pathlib.Path(tempfile.mkdtemp(prefix="wine-room.", dir=prefix.parent))
            self.addCleanup(subprocess.run, ["rm", "-rf", copy])
            subprocess.run(["cp", "-al", f"{prefix}/.", copy], check=True)
            for registry in prefix.glob("*.reg"):
                subprocess.run(["cp", "--remove-destination", registry, copy], check=True)
            self.environment["WINEPREFIX"] = str(copy)

    def room_on_a_small_disk(self, filled_pages, inner):
        """What the child reads in the folder that the small disk is mounted on, or in a folder
        inside it, with so many pages taken (None: all), and the room and unit that the file system
        itself gives."""
        disk = self.root / f"disk filled {filled_pages}, {inner}"
        disk.mkdir()
        folder = disk / "card" if inner else disk
        count = "" if filled_pages is None else f"count={filled_pages}"
        child = " ".join(map(shlex.quote, [*["wine"] * WINDOWS, str(CHILD), "room",
                                           native(folder)]))
        script = (f'mount -t tmpfs -o size={DISK_PAGES * PAGE} card "$0" && '
                  f'mkdir -p {shlex.quote(str(folder))} && '
                  f'{{ dd if=/dev/zero of="$0/filler" bs={PAGE} {count} 2>/dev/null; true; }} && '
                  f'stat -f -c "%a %S" "$0" && {child}; code=$?; '
                  + ("wineserver -k; wineserver -w; " if WINDOWS else "") + 'exit $code')
        run = subprocess.run(["unshare", "-rm", "sh", "-c", script, str(disk)],
                             env=self.environment, capture_output=True, text=True,
                             timeout=wall_clock.seconds(120))
        self.assertEqual(run.returncode, 0, run.stderr)
        lines = run.stdout.split("\n", 1)
        blocks, size = map(int, lines[0].split())
        return lines[1].strip(), f"{blocks * size} {size}"

    def test_the_room_is_that_of_the_folders_own_file_system_and_none_on_a_full_one(self):
        # A folder that the disk is mounted on, whose parent lies on another file system, and one
        # inside a full disk.
        for filled_pages, inner in (15, False), (24, False), (None, False), (None, True):
            with self.subTest(filled_pages=filled_pages, inner=inner):
                shown, room = self.room_on_a_small_disk(filled_pages, inner)
                free = (DISK_PAGES - (filled_pages or DISK_PAGES)) * PAGE
                self.assertEqual(room, f"{free} {PAGE}")
                self.assertEqual(shown, room)


if __name__ == "__main__":
    unittest.main(argv=sys.argv[:1] + sys.argv[2:])
