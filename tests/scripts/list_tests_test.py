"""scripts/list-tests.sh: a listing of the tests that was refused memory is made again; any other
failure ends it at once, shown whole."""
import os
import shlex
import pathlib
import subprocess
import sys
import tempfile
import textwrap
import unittest

sys.path.insert(0, str(pathlib.Path(__file__).resolve().parents[1] / "support"))
import wall_clock  # noqa: E402

SCRIPT = pathlib.Path(sys.argv.pop(1))
REFUSED = ("/build/tests/boot_disc_tests: error while loading shared libraries: cannot apply "
           "additional memory protection after relocation: Cannot allocate memory")
CRASHED = "Error running test executable.\n  Result: Segmentation fault"


class ListTests(unittest.TestCase):
    def listing(self, *listings):
        """The script's run with a stand-in for ctest whose nth listing prints listings[n-1] and
        fails (None: lists and succeeds; the last one stands for every later listing), and the
        arguments of each listing."""
        with tempfile.TemporaryDirectory() as name:
            directory = pathlib.Path(name)
            calls = directory / "calls"
            ctest = directory / "ctest"
            cases = "\n".join(f"  {n + 1}) {self.behaviour(text)} ;;"
                              for n, text in enumerate(listings[:-1]))
            ctest.write_text(textwrap.dedent("""\
                #!/usr/bin/env bash
                printf '%s\\n' "$*" >>"{calls}"
                case $(wc -l <"{calls}") in
                {cases}
                  *) {last} ;;
                esac
                """).format(calls=calls, cases=cases, last=self.behaviour(listings[-1])))
            ctest.chmod(0o755)
            run = subprocess.run([SCRIPT, "/build"], capture_output=True, text=True,
                                 env={**os.environ, "PATH": f"{directory}:{os.environ['PATH']}"},
                                 timeout=wall_clock.seconds(60))
            return run, calls.read_text().splitlines()

    @staticmethod
    def behaviour(text):
        if text is None:
            return "echo 'Total Tests: 2'"
        return f"printf '%s\\n' {shlex.quote(text)}; exit 8"

    def test_a_listing_refused_memory_is_made_again_and_any_other_failure_ends_it(self):
        for listings, code, count, shown in (
                ((None,), 0, 1, False),
                ((REFUSED, None), 0, 2, False),
                ((REFUSED, REFUSED, None), 0, 3, False),
                ((REFUSED,), 8, 3, True),
                ((CRASHED,), 8, 1, True),
                ((REFUSED, CRASHED), 8, 2, True)):
            with self.subTest(listings=listings):
                run, calls = self.listing(*listings)
                self.assertEqual(run.returncode, code, run.stderr)
                self.assertEqual(calls, ["--test-dir /build -N"] * count)
                self.assertEqual(run.stdout, "")
                if shown:  # the last listing's words, whole
                    self.assertTrue(run.stderr.endswith(listings[-1] + "\n"), run.stderr)
                for refused in range(count - 1):
                    self.assertIn("was refused memory; it is tried again", run.stderr)


if __name__ == "__main__":
    unittest.main()
