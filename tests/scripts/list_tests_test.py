"""scripts/list-tests.sh: a listing of the tests that was refused memory is made again after each of
its waits, with the machine's memory shown at the first refusal and the last, and memory that the
kernel has yet to make ready used first; any other failure ends it at once, shown whole.
scripts/ready-memory.sh: what it uses, and when it stops."""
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

# A machine of 4 GiB free and 6 available, whose zones have 24 GiB and whose kernel manages 8 of
# them (lazy) or all but 400 MiB that it keeps for itself (ready), in pages of 4 KiB.
MEMINFO = "MemTotal: 8388608 kB\nMemFree: 4194304 kB\nMemAvailable: 6291456 kB\n"
ZONES = {"lazy": (6291456, 2097152), "ready": (6291456, 6291456 - 102400)}


class ListTests(unittest.TestCase):
    def listing(self, *listings, memory="ready"):
        """The script's run with a stand-in for ctest whose nth listing prints listings[n-1] and
        fails (None: lists and succeeds; the last one stands for every later listing), on a machine
        whose memory is as MEMINFO and ZONES[memory] say; the arguments of each listing, and the
        calls that the tries made of sync and dd."""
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
            # The machine's own sync would wait for all of its disks, and dd use its memory.
            for tool in "sync", "dd":
                (directory / tool).write_text(
                    f'#!/bin/sh\necho "{tool} $*" >>"{directory}/reclaims"\n')
                (directory / tool).chmod(0o755)
            proc = directory / "proc"
            proc.mkdir()
            (proc / "meminfo").write_text(MEMINFO)
            present, managed = ZONES[memory]
            (proc / "zoneinfo").write_text(f"Node 0, zone Normal\n  present {present}\n"
                                           f"  managed {managed}\n")
            # Two waits of no time: three listings at most, none of which lets the caches go.
            run = subprocess.run([SCRIPT, "/build"], capture_output=True, text=True,
                                 env={**os.environ, "PATH": f"{directory}:{os.environ['PATH']}",
                                      "GV2_LIST_TESTS_WAITS": "0 0",
                                      "GV2_TEST_PROC": str(proc)},
                                 timeout=wall_clock.seconds(60))
            reclaims = directory / "reclaims"
            reclaims = reclaims.read_text().splitlines() if reclaims.exists() else []
            return run, calls.read_text().splitlines(), [line.strip() for line in reclaims]

    @staticmethod
    def behaviour(text):
        if text is None:
            return "echo 'Total Tests: 2'"
        return f"printf '%s\\n' {shlex.quote(text)}; exit 8"

    def test_a_listing_refused_memory_is_made_again_and_any_other_failure_ends_it(self):
        for listings, code, count, shown, memory in (
                ((None,), 0, 1, False, 0),
                ((REFUSED, None), 0, 2, False, 1),
                ((REFUSED, REFUSED, None), 0, 3, False, 1),
                ((REFUSED,), 8, 3, True, 2),
                ((CRASHED,), 8, 1, True, 0),
                ((REFUSED, CRASHED), 8, 2, True, 1)):
            with self.subTest(listings=listings):
                run, calls, reclaims = self.listing(*listings)
                self.assertEqual(run.returncode, code, run.stderr)
                self.assertEqual(calls, ["--test-dir /build -N"] * count)
                self.assertEqual(run.stdout, "")
                if shown:  # the last listing's words, whole
                    self.assertTrue(run.stderr.endswith(listings[-1] + "\n"), run.stderr)
                self.assertEqual(run.stderr.count("was refused memory; it is tried again in 0 s"),
                                 count - 1)
                self.assertEqual(run.stderr.count("== The memory of the machine:\nMemTotal:"),
                                 memory, run.stderr)
                # All memory is ready: each try again only has the disks synced first.
                self.assertEqual(reclaims, ["sync"] * (count - 1))

    def test_memory_that_the_kernel_has_yet_to_make_ready_is_used_before_a_try_again(self):
        run, calls, reclaims = self.listing(REFUSED, None, memory="lazy")
        self.assertEqual(run.returncode, 0, run.stderr)
        self.assertEqual(len(calls), 2)
        self.assertIn("Present in the zones: 24576 MiB, not managed: 16384 MiB", run.stderr)
        # The 4 GiB free and the 16 still to be made ready, less 1; the zones made no more ready,
        # so that was the only use.
        self.assertEqual(reclaims, [
            "sync", "dd if=/dev/zero of=/dev/null bs=19456M count=1 iflag=fullblock status=none"])


class ReadyMemory(unittest.TestCase):
    def uses(self, memory, ready_by_each_use, use_fails=False):
        """The sizes of memory that the script used (dd's arguments) on a machine as MEMINFO and
        ZONES[memory] say, where each use makes that many MiB more ready."""
        with tempfile.TemporaryDirectory() as name:
            directory = pathlib.Path(name)
            present, managed = ZONES[memory]
            (directory / "meminfo").write_text(MEMINFO)
            zones = directory / "zoneinfo"
            zones.write_text(f"Node 0, zone Normal\n  present {present}\n  managed {managed}\n")
            (directory / "dd").write_text(textwrap.dedent(f"""\
                #!/usr/bin/env bash
                echo "$*" >>"{directory}/uses"
                managed=$(awk '$1 == "managed" {{ print $2 }}' "{zones}")
                printf 'Node 0, zone Normal\\n  present {present}\\n  managed %d\\n' \\
                  $((managed + {ready_by_each_use} * 256)) >"{zones}"
                exit {1 if use_fails else 0}
                """))
            (directory / "dd").chmod(0o755)
            run = subprocess.run([SCRIPT.parent / "ready-memory.sh"], capture_output=True,
                                 text=True, timeout=wall_clock.seconds(60),
                                 env={**os.environ, "PATH": f"{directory}:{os.environ['PATH']}",
                                      "GV2_TEST_PROC": str(directory)})
            self.assertEqual((run.returncode, run.stdout, run.stderr), (0, "", ""))
            uses = directory / "uses"
            if not uses.exists():
                return []
            return [line.split()[2] for line in uses.read_text().splitlines()]

    def test_memory_is_used_while_more_than_an_eighth_is_still_to_be_made_ready(self):
        for memory, ready_by_each_use, use_fails, uses in (
                ("ready", 0, False, []),
                # 16 GiB to make ready: all of it and the 4 GiB free, less 1, then what is left.
                ("lazy", 8192, False, ["bs=19456M", "bs=11264M"]),
                ("lazy", 16384, False, ["bs=19456M"]),
                ("lazy", 0, False, ["bs=19456M"]),  # no more made ready: no more uses
                ("lazy", 0, True, ["bs=19456M"]),   # the use was ended
                # 1 GiB made ready by each use: four uses at most.
                ("lazy", 1024, False, ["bs=19456M", "bs=18432M", "bs=17408M", "bs=16384M"])):
            with self.subTest(memory=memory, ready_by_each_use=ready_by_each_use,
                              use_fails=use_fails):
                self.assertEqual(self.uses(memory, ready_by_each_use, use_fails), uses)


if __name__ == "__main__":
    unittest.main()
