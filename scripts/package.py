#!/usr/bin/env python3
"""package.py OUT WINDOWS_BUILD SSE4_BUILD

Makes the release package from the two Windows builds: OUT/GV2BH-PC-<version>-windows-x64.zip,
which holds gv2bh.exe, gv2bh-sse4.exe, THIRD_PARTY.md and the licences of what they contain in
licences/, and OUT/SHA256SUMS.txt, which vouches for it. These are the names that the updater
looks for in a release. The version is the one that the build gave the executables.
"""
import hashlib
import os
import pathlib
import re
import sys
import zipfile

ROOT = pathlib.Path(__file__).resolve().parents[1]
PACKAGE_NAME = "GV2BH-PC"
CACHE = pathlib.Path(
    os.environ.get("GV2_CACHE")
    or pathlib.Path(os.environ.get("XDG_CACHE_HOME", pathlib.Path.home() / ".cache")) / "gv2bh")
DOCS = pathlib.Path("/usr/share/doc")


def whole(path):
    return path.read_text(encoding="utf-8", errors="replace")


def comment_from(path, start):
    """The comment that holds the first line beginning with `start`, to its end."""
    text = whole(path)
    first = text.index(start)
    return text[first:text.index("*/", first)].rstrip() + "\n"


def first_comment(path):
    text = whole(path)
    first = text.index("/*")
    return text[first + 2:text.index("*/", first)].strip("*\n ") + "\n"


# Each licence in the package, and where its text comes from. THIRD_PARTY.md says what each is for.
src = CACHE / "src"
LICENCES = {
    "SDL3.txt": lambda: whole(src / "libsdl3/LICENSE.txt"),
    "volk.txt": lambda: whole(src / "vulkan-volk/LICENSE.md"),
    "Vulkan-Headers.txt": lambda: whole(src / "vulkan-loader/vulkan-headers/LICENSE.md"),
    "libchdr.txt": lambda: whole(src / "libchdr/LICENSE.txt"),
    "LZMA-SDK.txt": lambda: whole(src / "libchdr/deps/lzma-24.05/LICENSE"),
    "dr_flac.txt": lambda: comment_from(src / "libchdr/include/dr_libs/dr_flac.h",
                                        "This software is available as a choice"),
    "zlib.txt": lambda: whole(src / "zlib/LICENSE"),
    "Zstandard.txt": lambda: whole(src / "libzstd/LICENSE"),
    "stb.txt": lambda: whole(src / "libstb/LICENSE"),
    "xxHash.txt": lambda: whole(src / "xxhash/LICENSE"),
    "minimp3.txt": lambda: first_comment(src / "libsfml/extlibs/headers/minimp3/minimp3.h"),
    "SMAA-tables.txt": lambda: first_comment(src / "vkbasalt/src/AreaTex.h"),
    "Orbitron.txt": lambda: whole(CACHE / "fonts/orbitron/LICENSE_FONT"),
    "Rajdhani.txt": lambda: whole(CACHE / "fonts/rajdhani/LICENSE_FONT"),
    "MinGW-w64-and-winpthreads.txt": lambda: whole(DOCS / "mingw-w64-common/copyright"),
    "GCC-runtime.txt": lambda: whole(DOCS / "gcc-mingw-w64-x86-64-posix-runtime/copyright")
                               + "\n\n" + whole(pathlib.Path("/usr/share/common-licenses/GPL-3")),
}


def version_of(build):
    cache = (build / "CMakeCache.txt").read_text()
    found = re.search(r"^CMAKE_PROJECT_VERSION:STATIC=(.+)$", cache, re.MULTILINE)
    if not found:
        sys.exit(f"error: {build} gives no version")
    return found[1]


def add(archive, name, data):
    """A member with a fixed time and plain permissions, so that equal inputs give equal packages."""
    member = zipfile.ZipInfo(name, date_time=(2020, 1, 1, 0, 0, 0))
    member.external_attr = 0o644 << 16
    member.compress_type = zipfile.ZIP_DEFLATED
    archive.writestr(member, data)


def main():
    if len(sys.argv) != 4:
        sys.exit(__doc__.strip())
    out, build, sse4_build = map(pathlib.Path, sys.argv[1:])
    executables = {"gv2bh.exe": build / "gv2bh.exe", "gv2bh-sse4.exe": sse4_build / "gv2bh-sse4.exe"}
    for path in executables.values():
        if not path.is_file():
            sys.exit(f"error: {path} has not been built")
    version = version_of(build)
    if version != version_of(sse4_build):
        sys.exit("error: the two builds are of different versions")

    out.mkdir(parents=True, exist_ok=True)
    package = out / f"{PACKAGE_NAME}-{version}-windows-x64.zip"
    try:
        with zipfile.ZipFile(package, "w") as archive:
            for name, path in executables.items():
                add(archive, name, path.read_bytes())
            add(archive, "THIRD_PARTY.md", (ROOT / "THIRD_PARTY.md").read_bytes())
            for name, text in LICENCES.items():
                add(archive, "licences/" + name, text().encode())
    except (OSError, ValueError) as failure:
        package.unlink(missing_ok=True)
        sys.exit(f"error: {failure}")
    digest = hashlib.sha256(package.read_bytes()).hexdigest()
    (out / "SHA256SUMS.txt").write_text(f"{digest}  {package.name}\n")
    print(package)


if __name__ == "__main__":
    main()
