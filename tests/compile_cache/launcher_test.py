"""launcher_test.py LAUNCHER

Runs the compiler launcher with a stand-in for ccache, which notes the namespace that it was given,
and one for the compiler, which writes its output and a dependency file that names the files in
DEPS. A precompiled header's .sum must be the same in every checkout, follow each file and option
that the header is made of, and never outlive the header that it describes.
"""
import os
import pathlib
import subprocess
import sys
import tempfile
import time
import unittest

LAUNCHER = pathlib.Path(sys.argv[1])

CCACHE = """#!/bin/sh
printf '%s' "${CCACHE_NAMESPACE-unset}" >namespace.txt
exec "$@"
"""

COMPILER = """#!/bin/sh
while [ $# -gt 0 ]; do
  case $1 in
  -o) output=$2 ;;
  -MF) depfile=$2 ;;
  esac
  shift
done
[ -z "${TOUCH:-}" ] || touch "$TOUCH"
[ "${STATUS:-0}" = 0 ] || exit "$STATUS"
printf 'made\\n' >"$output"
printf '%s: \\\\\\n' "$output" >"$depfile"
for name in $DEPS; do printf ' %s \\\\\\n' "$name" >>"$depfile"; done
echo >>"$depfile"
"""


def write(path, text, age=60):
    """Writes a file as a checkout has it: `age` seconds older than the compile that reads it."""
    path.write_text(text)
    past = time.time() - age
    os.utime(path, (past, past))


class Checkout:
    """A checkout at `root`, with a header and a build directory, as the build lays them out."""

    def __init__(self, root, tools):
        self.root, self.tools = root, tools
        self.build = root / "build" / "linux"
        self.build.mkdir(parents=True)
        (root / "src").mkdir()
        self.header("src/kit.h", "int kit;\n")
        self.header("build/linux/pch.hxx", "#include <kit.h>\n")

    def header(self, name, text, age=60):
        write(self.root / name, text, age)

    def compile(self, output="pch.hxx.pch", options=(), **env):
        deps = [self.build / "pch.hxx", self.root / "src/kit.h", self.tools / "stdio.h"]
        env = {**os.environ, "CCACHE_BASEDIR": str(self.root), "DEPS": " ".join(map(str, deps)), **env}
        command = ["sh", LAUNCHER, self.tools / "ccache", self.tools / "compiler",
                   f"-I{self.root}/src", *options, "-MD", "-MT", output, "-MF", output + ".d",
                   "-o", output, "-c", self.build / "pch.hxx.cxx"]
        return subprocess.run(command, cwd=self.build, env=env, capture_output=True, text=True)

    def sum(self, output="pch.hxx.pch"):
        path = self.build / (output + ".sum")
        return path.read_text() if path.exists() else None

    def namespace(self):
        return (self.build / "namespace.txt").read_text()


class Launcher(unittest.TestCase):
    def setUp(self):
        scratch = tempfile.TemporaryDirectory(prefix="gv2bh-launcher.")
        self.addCleanup(scratch.cleanup)
        self.scratch = pathlib.Path(scratch.name)
        self.tools = self.scratch / "tools"
        self.tools.mkdir()
        for name, text in (("ccache", CCACHE), ("compiler", COMPILER)):
            write(self.tools / name, text)
            (self.tools / name).chmod(0o755)
        write(self.tools / "stdio.h", "int printf(const char *, ...);\n")

    def checkout(self, name):
        return Checkout(self.scratch / name.replace(" ", "_"), self.tools)

    def test_a_header_made_in_two_checkouts_has_one_sum_and_a_namespace_for_each(self):
        first, second = self.checkout("a"), self.checkout("b.longer")
        for checkout in first, second:
            self.assertEqual(checkout.compile().returncode, 0)
        self.assertIsNotNone(first.sum())
        self.assertEqual(first.sum(), second.sum())
        self.assertNotIn(str(first.root), first.sum())
        self.assertIn("-I<source>/src\n", first.sum())
        self.assertIn("<build>/pch.hxx.cxx\n", first.sum())
        self.assertIn("  <source>/src/kit.h\n", first.sum())
        self.assertIn(f"  {self.tools}/stdio.h\n", first.sum())
        self.assertEqual(first.namespace(), f"pch {first.build}")
        self.assertEqual(second.namespace(), f"pch {second.build}")

    def test_the_sum_follows_each_file_and_option(self):
        changes = {
            "a header": lambda checkout: checkout.header("src/kit.h", "int kit2;\n"),
            "the generated header": lambda checkout: checkout.header(
                "build/linux/pch.hxx", "#include <kit.h>\n#include <vector>\n"),
            "an option": None,
        }
        for change, make in changes.items():
            with self.subTest(change):
                plain, changed = self.checkout(f"{change} 1"), self.checkout(f"{change} 2")
                options = ["-O2"]
                if make:
                    make(changed)
                self.assertEqual(plain.compile(options=options).returncode, 0)
                self.assertEqual(changed.compile(options=options if make else ["-O1"]).returncode, 0)
                self.assertIsNotNone(changed.sum())
                self.assertNotEqual(plain.sum(), changed.sum())

    def test_a_header_written_just_before_the_compile_gets_a_sum(self):
        # The build's own generated header is written moments before it is compiled in a fresh
        # build: configuring ends, and the precompiled header is among the first compiles.
        checkout = self.checkout("fresh")
        checkout.header("build/linux/pch.hxx", "#include <kit.h>\n", age=0.05)
        self.assertEqual(checkout.compile().returncode, 0)
        self.assertIsNotNone(checkout.sum())

    def test_no_sum_outlives_the_header_or_describes_one_made_from_other_files(self):
        cases = {
            "the compile failed": ({"STATUS": "3"}, 3),
            "a header changed while it was made": ({"TOUCH": "../../src/kit.h"}, 0),
            "a name has an escaped blank": ({"DEPS": "a\\ b.h"}, 0),
            "the dependency file names no file": ({"DEPS": ""}, 0),
        }
        for case, (env, status) in cases.items():
            with self.subTest(case):
                checkout = self.checkout(case)
                self.assertEqual(checkout.compile().returncode, 0)
                self.assertIsNotNone(checkout.sum())
                result = checkout.compile(**env)
                self.assertEqual(result.returncode, status, result.stderr)
                self.assertIsNone(checkout.sum())
                self.assertEqual(sorted(path.name for path in checkout.build.glob("*.sum*")), [])

    def test_other_units_go_straight_to_ccache(self):
        for output in "unit.cpp.o", "unit.gch.o":
            with self.subTest(output):
                checkout = self.checkout(output)
                result = checkout.compile(output=output, STATUS="5")
                self.assertEqual(result.returncode, 5)
                self.assertEqual(checkout.namespace(), "unset")
                self.assertEqual(checkout.compile(output=output).returncode, 0)
                self.assertIsNone(checkout.sum(output))

    def test_a_gcc_header_gets_a_sum_too(self):
        checkout = self.checkout("gcc")
        self.assertEqual(checkout.compile(output="pch.hxx.gch").returncode, 0)
        self.assertIn("<source>/src/kit.h", checkout.sum("pch.hxx.gch"))


if __name__ == "__main__":
    unittest.main(argv=sys.argv[:1])
