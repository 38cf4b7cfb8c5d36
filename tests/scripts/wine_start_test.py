"""scripts/wine-start.sh: a listing of the tests that Wine failed to start is started again."""
import os
import pathlib
import subprocess
import sys
import tempfile
import textwrap
import unittest

sys.path.insert(0, str(pathlib.Path(__file__).resolve().parents[1] / "support"))
import wall_clock  # noqa: E402

SCRIPT = pathlib.Path(sys.argv.pop(1))
LIST = "Suite.\n  First\n  Second\n"


class WineStart(unittest.TestCase):
    def setUp(self):
        directory = tempfile.TemporaryDirectory()
        self.addCleanup(directory.cleanup)
        self.directory = pathlib.Path(directory.name)
        self.starts = self.directory / "starts"

    def fake_wine(self, *starts):
        """A stand-in for wine whose nth start behaves as starts[n-1] says (the last one for every
        later start): "silent" fails at once with no output, "noisy" fails after a line of its own,
        "works" prints the list of tests."""
        wine = self.directory / "wine"
        cases = "\n".join(
            f'  {n + 1}) {self.behaviour(what)} ;;' for n, what in enumerate(starts[:-1]))
        wine.write_text(textwrap.dedent("""\
            #!/usr/bin/env bash
            printf '%s\\n' "$*" >>"{starts}"
            n=$(wc -l <"{starts}")
            case $n in
            {cases}
              *) {last} ;;
            esac
            """).format(starts=self.starts, cases=cases, last=self.behaviour(starts[-1])))
        wine.chmod(0o755)
        return wine

    @staticmethod
    def behaviour(what):
        return {
            "silent": "exit 1",
            "noisy": "echo 'could not load the program'; exit 1",
            "works": f"printf '{LIST.encode('unicode_escape').decode()}'; exit 0",
        }[what]

    def start(self, wine, *arguments):
        run = subprocess.run(["bash", SCRIPT, wine, "tests.exe", *arguments],
                             capture_output=True, text=True, timeout=wall_clock.seconds(30),
                             check=False)
        starts = self.starts.read_text().splitlines() if self.starts.exists() else []
        return run, starts

    def test_a_listing_that_ended_with_no_output_is_started_again(self):
        for failures in (1, 2):
            with self.subTest(failures=failures):
                self.starts.unlink(missing_ok=True)
                run, starts = self.start(self.fake_wine(*["silent"] * failures, "works"),
                                         "--gtest_list_tests")
                self.assertEqual(run.returncode, 0, run.stderr)
                self.assertEqual(run.stdout, LIST)
                self.assertEqual(starts, ["tests.exe --gtest_list_tests"] * (failures + 1))
                lines = run.stderr.splitlines()
                self.assertEqual(len(lines), failures)
                self.assertIn("listing the tests of tests.exe failed with result 1 and no output "
                              "(try 1 of 3); starting it again", lines[0])

    def test_a_listing_that_never_starts_fails_after_three_tries_and_says_so(self):
        run, starts = self.start(self.fake_wine("silent"), "--gtest_list_tests", "--gtest_filter=*")
        self.assertEqual(run.returncode, 1)
        self.assertEqual(run.stdout, "")
        self.assertEqual(len(starts), 3)
        self.assertEqual(run.stderr.splitlines()[-1], "error: listing the tests of tests.exe "
                         "failed with result 1 and no output in each of 3 tries")

    def test_a_failure_with_output_and_every_other_run_start_once(self):
        run, starts = self.start(self.fake_wine("noisy", "works"), "--gtest_list_tests")
        self.assertEqual((run.returncode, run.stdout, run.stderr),
                         (1, "could not load the program\n", ""))
        self.assertEqual(len(starts), 1)

        # A test's own run is left to ctest, which repeats a failed test itself.
        self.starts.unlink()
        run, starts = self.start(self.fake_wine("silent", "works"), "--gtest_filter=Suite.First")
        self.assertEqual((run.returncode, run.stdout, run.stderr), (1, "", ""))
        self.assertEqual(starts, ["tests.exe --gtest_filter=Suite.First"])


if __name__ == "__main__":
    unittest.main()
