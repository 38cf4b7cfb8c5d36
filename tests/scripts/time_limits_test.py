"""The one factor by which the tests' wall-clock limits grow, GV2_TEST_TIME_FACTOR: ctest's limit
of each test as the build's test files give it (cmake/TestTimeLimits.cmake), the tests' own
helper (tests/support/wall_clock.py), and ./dev, which refuses a factor before it builds."""
import json
import os
import pathlib
import subprocess
import sys
import tempfile
import textwrap
import unittest

ROOT, CMAKE, CTEST = map(pathlib.Path, sys.argv[1:4])
del sys.argv[1:4]
sys.path.insert(0, str(ROOT / "tests" / "support"))
import wall_clock  # noqa: E402

# A test as add_test gives it, with a list among its properties, and one as GoogleTest's
# discovery writes it into a file that the directory's test file includes.
PROJECT = textwrap.dedent("""\
    cmake_minimum_required(VERSION 3.25)
    project(limits NONE)
    enable_testing()
    set_property(DIRECTORY APPEND PROPERTY TEST_INCLUDE_FILES {limits})
    add_subdirectory(inner)
    """)
INNER = textwrap.dedent("""\
    add_test(NAME plain COMMAND true)
    set_tests_properties(plain PROPERTIES LABELS "boot;windows" TIMEOUT 300 COST 60)
    file(WRITE ${{CMAKE_CURRENT_BINARY_DIR}}/found.cmake [==[
    add_test([=[Suite.Found]=] true)
    set_tests_properties([=[Suite.Found]=] PROPERTIES WORKING_DIRECTORY /tmp TIMEOUT 7)
    ]==])
    set_property(DIRECTORY APPEND PROPERTY TEST_INCLUDE_FILES ${{CMAKE_CURRENT_BINARY_DIR}}/found.cmake)
    """)
BAD_FACTORS = ("0", "0.000", "-1", "x", "1e3", "1.2345", ".5", "1.", " 2", "1234567")


def environment(factor):
    variables = {name: value for name, value in os.environ.items()
                 if name != "GV2_TEST_TIME_FACTOR"}
    if factor is not None:
        variables["GV2_TEST_TIME_FACTOR"] = factor
    return variables


class TimeLimits(unittest.TestCase):
    @classmethod
    def setUpClass(cls):
        directory = tempfile.TemporaryDirectory(prefix="gv2bh-limits.")
        cls.addClassCleanup(directory.cleanup)
        source = pathlib.Path(directory.name) / "source"
        (source / "inner").mkdir(parents=True)
        (source / "CMakeLists.txt").write_text(
            PROJECT.format(limits=ROOT / "cmake" / "TestTimeLimits.cmake"))
        (source / "inner" / "CMakeLists.txt").write_text(INNER.format())
        cls.build = pathlib.Path(directory.name) / "build"
        subprocess.run([CMAKE, "-S", source, "-B", cls.build], check=True, capture_output=True,
                       timeout=wall_clock.seconds(120))

    def listing(self, factor):
        return subprocess.run([CTEST, "--test-dir", self.build, "--show-only=json-v1"],
                              env=environment(factor), capture_output=True, text=True,
                              timeout=wall_clock.seconds(120))

    def properties(self, factor):
        run = self.listing(factor)
        self.assertEqual(run.returncode, 0, run.stderr)
        return {test["name"]: {item["name"]: item["value"] for item in test["properties"]}
                for test in json.loads(run.stdout)["tests"]}

    def test_every_tests_limit_grows_with_the_factor_rounded_up_to_whole_seconds(self):
        for factor, plain, found in ((None, 300, 7), ("", 300, 7), ("1", 300, 7), ("2.5", 750, 18),
                                     ("0.5", 150, 4), ("1.001", 301, 8), ("0.001", 1, 1),
                                     ("10", 3000, 70)):
            with self.subTest(factor=factor):
                properties = self.properties(factor)
                self.assertEqual(properties["plain"]["TIMEOUT"], plain)
                self.assertEqual(properties["Suite.Found"]["TIMEOUT"], found)
                # The other properties stay as they were given, a list as one value.
                self.assertEqual(properties["plain"]["LABELS"], ["boot", "windows"])
                self.assertEqual(properties["plain"]["COST"], 60)
                self.assertEqual(properties["Suite.Found"]["WORKING_DIRECTORY"], "/tmp")

    def test_the_tests_own_limits_grow_with_the_same_factor(self):
        for factor, seconds, whole in (("1", 240.0, 240), ("2.5", 600.0, 600), ("0.333", 79.92, 80)):
            with self.subTest(factor=factor):
                run = subprocess.run(
                    [sys.executable, "-B", "-c", "import wall_clock; "
                     "print(wall_clock.seconds(240), wall_clock.whole_seconds(240))"],
                    env={**environment(factor), "PYTHONPATH": str(ROOT / "tests" / "support")},
                    capture_output=True, text=True, timeout=wall_clock.seconds(60))
                self.assertEqual(run.returncode, 0, run.stderr)
                shown, shown_whole = run.stdout.split()
                self.assertAlmostEqual(float(shown), seconds)
                self.assertEqual(int(shown_whole), whole)

    def test_a_factor_that_is_no_number_above_0_is_refused_by_ctest_the_helper_and_dev(self):
        for factor in BAD_FACTORS:
            with self.subTest(factor=factor):
                message = ("GV2_TEST_TIME_FACTOR is a number above 0 with at most three decimals, "
                           f"not '{factor}'")
                run = self.listing(factor)
                self.assertNotEqual(run.returncode, 0)
                # CMake breaks its message's lines.
                self.assertIn(" ".join(message.split()), " ".join(run.stderr.split()))

                run = subprocess.run([sys.executable, "-B", "-c", "import wall_clock"],
                                     env={**environment(factor),
                                          "PYTHONPATH": str(ROOT / "tests" / "support")},
                                     capture_output=True, text=True,
                                     timeout=wall_clock.seconds(60))
                self.assertNotEqual(run.returncode, 0)
                self.assertIn(message, run.stderr)

                # Before it installs, builds or starts anything.
                run = subprocess.run([ROOT / "dev", "with", "true"], env=environment(factor),
                                     capture_output=True, text=True,
                                     timeout=wall_clock.seconds(60))
                self.assertEqual((run.returncode, run.stderr), (1, f"error: {message}\n"))


if __name__ == "__main__":
    unittest.main()
