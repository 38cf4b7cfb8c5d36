#!/usr/bin/env python3
"""Checks the rules of docs/architecture.md that a compiler cannot.

A file includes only from its own layer and those below it, and so does a library: the libraries
that a directory's CMakeLists.txt uses are of its own layer or lower ones. Only files in platform/
or in a win32/ or posix/ directory know which operating system they are built for.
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
# gv2_library(NAME ... USES gv2::OTHER ...) and target_link_libraries(gv2_NAME ... gv2::OTHER ...).
LIBRARY = re.compile(r"\bgv2_library\(\s*(\w+)([^)]*)\)")
LINKS = re.compile(r"\btarget_link_libraries\(\s*gv2_(\w+)([^)]*)\)")
USED = re.compile(r"\bgv2(?:::|_)(\w+)")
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


def library_breaches():
    places, uses = {}, {}
    for listing in sorted(SOURCES.rglob("CMakeLists.txt")):
        place = listing.parent.relative_to(SOURCES).as_posix() + "/"
        text = re.sub(r"#.*", "", listing.read_text())
        for name, arguments in LIBRARY.findall(text):
            places[name] = place
            uses.setdefault(name, []).extend(USED.findall(arguments))
        for name, arguments in LINKS.findall(text):
            uses.setdefault(name, []).extend(USED.findall(arguments))
    level = {name: layer_of(place) or 0 for name, place in places.items()}
    for name, used in sorted(uses.items()):
        if name not in places:
            continue  # an executable's or an object library's own target
        for other in used:
            if other in places and level[other] > level[name]:
                listing = f"src/{places[name]}CMakeLists.txt"
                yield f"{listing}: gv2::{name} uses gv2::{other} from a higher layer"


files = sorted(file for file in SOURCES.rglob("*") if file.suffix in (".cpp", ".h", ".def"))
found = [breach for file in files for breach in breaches(file)] + list(library_breaches())
sys.exit("\n".join(found) or None)
