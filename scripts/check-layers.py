#!/usr/bin/env python3
"""Checks the two rules of docs/architecture.md that a compiler cannot.

A file includes only from its own layer and those below it, and only files in platform/ or in a
win32/ or posix/ directory know which operating system they are built for.
"""
import pathlib
import re
import sys

LAYERS = [  # Lowest first.
    ["platform"],
    ["base"],
    ["runtime/core"],
    ["runtime/kernel"],
    ["runtime/iop", "runtime/vu", "runtime/gs", "gpu"],
    ["runtime/gpu_frontend", "runtime/services", "audio", "video"],
    ["ui"],
    ["lifted"],
    ["launcher", "updater", "game"],
    ["port"],
]
SOURCES = pathlib.Path(__file__).resolve().parents[1] / "src"
INCLUDE = re.compile(r'\s*#\s*include "([^"]+)"')
# The headers of one operating system, and the macros that tell which one a build is for.
SYSTEM_HEADERS = (
    r"windows|win[a-z0-9_]*|ws2tcpip|shellapi|shobjidl|shlobj|commdlg|dbghelp|mmsystem|mmreg|mmdeviceapi|audioclient"
    r"|d3d[a-z0-9_]*|dxgi[a-z0-9_]*|timeapi|io|share|wrl/[a-z]+"
    r"|unistd|fcntl|pthread|sched|spawn|poll|dlfcn|ucontext|netdb|arpa/[a-z]+|sys/[a-z]+"
    r"|linux/[a-z]+|SDL3/SDL_system"
)
SYSTEM_MACROS = r"_WIN32|_WIN64|__linux__|__unix__|__APPLE__|__MINGW32__|__MINGW64__|_MSC_VER"
SYSTEM_SPECIFIC = re.compile(
    rf"\s*#\s*(include <({SYSTEM_HEADERS})\.h>|(el)?if.*\b({SYSTEM_MACROS})\b)"
)


def layer_of(path):
    for level, directories in enumerate(LAYERS):
        if any(path.startswith(directory + "/") for directory in directories):
            return level
    return None


def breaches(file):
    path = file.relative_to(SOURCES).as_posix()
    layer = layer_of(path)
    if layer is None:
        yield f"src/{path}: is in no layer"
        return
    portable = not re.search(r"(^|/)(platform|win32|posix)/", path)
    for number, line in enumerate(file.read_text().splitlines(), 1):
        included = INCLUDE.match(line)
        if included and (layer_of(included[1]) or 0) > layer:
            yield f"src/{path}:{number}: includes {included[1]} from a higher layer"
        if portable and SYSTEM_SPECIFIC.match(line):
            yield f"src/{path}:{number}: belongs in platform/ or in a win32/ or posix/ directory"


files = sorted(file for file in SOURCES.rglob("*") if file.suffix in (".cpp", ".h", ".def"))
sys.exit("\n".join(breach for file in files for breach in breaches(file)) or None)
