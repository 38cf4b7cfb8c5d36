"""The tests' wall-clock limits: a run's --timeout, a wait for something to happen, a subprocess's
timeout. They only catch a hang, and sit far above what a run takes on a slow machine; what a
test sees is decided by frames and virtual time. Each grows with the factor in the environment
variable GV2_TEST_TIME_FACTOR (1 unless set; a number above 0 with at most three decimals), the
same factor by which ctest's limits of the tests grow (cmake/TestTimeLimits.cmake).

A test script beside the tests' other directories imports it with

    sys.path.insert(0, str(pathlib.Path(__file__).resolve().parents[N] / "support"))
    import wall_clock
"""
import math
import os
import re


def _factor():
    text = os.environ.get("GV2_TEST_TIME_FACTOR") or "1"
    if not re.fullmatch(r"[0-9]{1,6}(\.[0-9]{1,3})?", text) or not re.search("[1-9]", text):
        raise ValueError(
            f"GV2_TEST_TIME_FACTOR is a number above 0 with at most three decimals, not '{text}'")
    return float(text)


FACTOR = _factor()


def seconds(limit):
    """The seconds that a limit of `limit` seconds grows to."""
    return limit * FACTOR


def whole_seconds(limit):
    """The same, rounded up to whole seconds, as the program's --timeout takes them."""
    return math.ceil(limit * FACTOR)
