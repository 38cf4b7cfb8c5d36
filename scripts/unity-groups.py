#!/usr/bin/env python3
"""The unity batches of the game's code and of the tests: units that are compiled as one.

Usage: unity-groups.py [--write]

The batches of the game's code are listed in src/lifted/unity-groups.cmake, those of the test
executables in tests/unity-groups.cmake. Without arguments, checks that no batch in either joins
units that could change what each other means, and exits 1, naming the names, if one does. With
--write, makes both lists afresh: in each module directory (or each test executable's directory),
each unit joins the first batch of fewer than eight units that it does not clash with (and, for the
tests, that it would not take past TEST_BATCH_BYTES of text), in the order of the file names
(the order in which the batch includes them), and a unit that joins no batch starts its own.

Two units clash when:
  - a name that one of them declares for itself (with internal linkage: in an unnamed namespace,
    `static`, or a namespace-scope constant; or a type or alias that the unit defines) the other
    declares or names too: the second declaration is then a redefinition, or an overload that the
    other unit's calls may pick;
  - a namespace-scope `using` of the earlier one brings in a name that the later one names, or is
    a `using enum` or a #define that stays defined;
  - a header that only the earlier one includes declares a name that the later one declares or
    names, or a header that only the later one includes (and that comes after the earlier one)
    declares or names something that the earlier one declares for itself or through its headers.
Names are compared by spelling alone, whatever their namespace, so that a doubt keeps two units
apart.

A test executable's units are those of its directory that its gv2_tests call compiles in every
build (not those under posix/ or win32/, nor those it excludes); the build joins, of a batch, the
units that the executable compiles there. Its headers are those of src and tests, and besides:
  - a `using` of a namespace that none of them declares (`testing`, `std::literals`) may bring any
    name, and a later unit that makes the same `using` in the same namespace is not changed by it;
  - a unit that defines a macro ahead of an #include can only begin a batch, as its headers must
    see the macro first;
  - the test macros declare no name but their arguments: TEST and TEST_F make names that are
    unique in the executable, MATCHER and ACTION a helper of their first argument's name, and
    INSTANTIATE_TEST_SUITE_P one of the prefix and the suite's name.
"""
import pathlib
import posixpath
import re
import sys

ROOT = pathlib.Path(__file__).resolve().parent.parent
SOURCE = ROOT / "src"
LIFTED = SOURCE / "lifted"
LIST = LIFTED / "unity-groups.cmake"
TESTS = ROOT / "tests"
TEST_LIST = TESTS / "unity-groups.cmake"
BATCH_SIZE = 8
# A test batch's compile time grows with its units' text, most of it the stubs' and the matchers'
# templates that each test makes: a batch also holds at most this many bytes, so that none of them
# holds up the end of a build. A unit larger than this is a batch of its own.
TEST_BATCH_BYTES = 48_000

TOKEN = re.compile(
    r"""(?P<skip>//[^\n]*|/\*.*?\*/|"(?:\\.|[^"\\\n])*"|'(?:\\.|[^'\\\n])*'"""
    r'|R"(?P<d>[^(]*)\(.*?\)(?P=d)")'
    r"""|(?P<pp>^[ \t]*\#[^\n]*(?:\\\n[^\n]*)*)"""
    r"""|(?P<id>[A-Za-z_]\w*)|(?P<num>\d[\w.']*)|(?P<op>::|->|\S)""",
    re.S | re.M,
)
KEYWORDS = set(
    """alignas alignof auto bool break case catch char char8_t char16_t char32_t class const
    consteval constexpr constinit const_cast continue decltype default delete do double
    dynamic_cast else enum explicit export extern false float for friend goto if inline int long
    mutable namespace new noexcept nullptr operator private protected public register
    reinterpret_cast requires return short signed sizeof static static_assert static_cast struct
    switch template this thread_local throw true try typedef typeid typename union unsigned using
    virtual void volatile while final override""".split()
)
NAMESPACES = ("named", "unnamed")
# Test macros at namespace scope that declare no name that another unit could meet.
TEST_MACROS = set(
    """TEST TEST_F TEST_P TYPED_TEST TYPED_TEST_P TYPED_TEST_SUITE TYPED_TEST_SUITE_P
    REGISTER_TYPED_TEST_SUITE_P GTEST_ALLOW_UNINSTANTIATED_PARAMETERIZED_TEST""".split()
)
# Test macros that define a helper of their first argument's name.
HELPER_MACROS = re.compile(r"(MATCHER|ACTION)(_P\d*|_TEMPLATE)?$")
INSTANTIATIONS = ("INSTANTIATE_TEST_SUITE_P", "INSTANTIATE_TYPED_TEST_SUITE_P")


def identifier(word):
    return re.match(r"[A-Za-z_]", word) is not None and word not in KEYWORDS


class File:
    """What one source file or header declares at namespace scope, and the names it uses."""

    def __init__(self, path):
        self.path = path
        self.internal = {}  # name -> named namespace it is in ("lifted::garage")
        self.declared = {}  # name -> set of named namespaces, for every namespace-scope name
        self.directives = []  # (namespace it is in, `using` words) at namespace scope
        self.defines = set()  # macros still defined at the end
        self.own = set()  # every name that the file declares at namespace scope, but `extern`
        self.includes = []
        self.uses = set()
        self.defined = False  # a macro has been defined so far
        self.defines_ahead = False  # a macro is defined ahead of an #include
        self.key = ""  # the path by which the build includes the file
        text = path.read_text()
        tokens = []
        # The group that a token matched is the last one to close, as none of these holds another.
        for match in TOKEN.finditer(text):
            kind = match.lastgroup
            if kind == "pp":
                self.preprocessor(match.group())
            elif kind == "id":
                tokens.append((match.group(), True))
            elif kind == "op":
                tokens.append((match.group(), False))
        self.walk(tokens)

    def preprocessor(self, text):
        words = text.lstrip()[1:].replace("(", " (").split()
        if len(words) >= 2 and words[0] == "define":
            self.defines.add(words[1])
            self.defined = True
        elif len(words) >= 2 and words[0] == "undef":
            self.defines.discard(words[1])
        elif len(words) >= 2 and words[0] == "include":
            self.defines_ahead |= self.defined
            if words[1].startswith('"'):
                self.includes.append(words[1].strip('"'))

    def walk(self, tokens):
        scopes = []  # (kind, name): a named or unnamed namespace, an unscoped enum, or other
        inner = 0  # how many of the scopes are no namespace
        statement = []
        for i, (text, is_id) in enumerate(tokens):
            if is_id and (i == 0 or tokens[i - 1][0] not in (".", "->", "::")):
                self.uses.add(text)
            at_namespace = inner == 0
            if text == "{":
                words = [t for t, _ in statement]
                scope = ("other", "")
                opens = words[:1] == ["namespace"] or words[:2] == ["inline", "namespace"]
                if at_namespace and opens:
                    names = [w for w in words if w not in ("namespace", "inline", "::")]
                    scope = ("named", "::".join(names)) if names else ("unnamed", "")
                elif at_namespace and words[:1] == ["extern"]:
                    scope = ("named", "")
                elif at_namespace and words:
                    self.declaration(words, scopes, body=True)
                    # The enumerators of an unscoped enumeration are names of the namespace.
                    if "enum" in words[:2] and not {"class", "struct"} & set(words[:3]):
                        scope = ("enum", "")
                scopes.append(scope)
                inner += scope[0] not in NAMESPACES
                statement = []
            elif text == "}":
                if scopes:
                    inner -= scopes.pop()[0] not in NAMESPACES
                statement = []
            elif text == ";":
                if at_namespace and statement:
                    self.declaration([t for t, _ in statement], scopes, body=False)
                statement = []
            elif at_namespace:
                statement.append((text, is_id))
            elif scopes[-1][0] == "enum" and is_id and tokens[i - 1][0] in ("{", ","):
                if all(kind in NAMESPACES for kind, _ in scopes[:-1]):
                    self.add(text, scopes[:-1], internal=self.unnamed(scopes))

    @staticmethod
    def namespace(scopes):
        return "::".join(name for kind, name in scopes if kind == "named" and name)

    @staticmethod
    def unnamed(scopes):
        return any(kind == "unnamed" for kind, _ in scopes)

    def add(self, name, scopes, internal):
        self.declared.setdefault(name, set()).add(self.namespace(scopes))
        if internal:
            self.internal.setdefault(name, self.namespace(scopes))

    def declaration(self, words, scopes, body):
        if words[0] == "using" and len(words) > 1 and not (len(words) > 2 and words[2] == "="):
            self.directives.append((self.namespace(scopes), words))
            return
        if words[0] == "template":
            depth, k = 0, 1
            while k < len(words):
                depth += words[k] == "<"
                depth -= words[k] == ">"
                k += 1
                if depth == 0:
                    break
            words = words[k:]
        if not words or words[0] in ("static_assert", "friend", "namespace"):
            return
        internal = self.unnamed(scopes) or "static" in words[:3]
        constant = any(w in ("const", "constexpr") for w in words[:3]) and "inline" not in words[:3]
        if words[0] != "extern" and constant and "(" not in words:
            internal = True
        # A type or alias that a unit defines for itself is the unit's own, in whatever namespace.
        if self.path.suffix == ".cpp" and (words[0] in ("using", "typedef") or (
                words[0] in ("struct", "class", "union", "enum") and body)):
            internal = True
        for name in self.names(words, body):
            self.add(name, scopes, internal and words[0] != "extern")
            if words[0] != "extern":
                self.own.add(name)

    @staticmethod
    def names(words, body):
        if words[0] == "GLOBAL" and "," in words:  # GLOBAL(address, name, type)
            return [words[words.index(",") + 1]]
        if words[1:2] == ["("]:
            if words[0] in TEST_MACROS:
                return []
            if HELPER_MACROS.match(words[0]):
                return words[2:3]
            if words[0] in INSTANTIATIONS:  # (prefix, suite, ...)
                prefix, suite = (" ".join(words[2:]) + " , ").split(" , ")[:2]
                return [f"{prefix}/{suite}"]
        if words[0] in ("struct", "class", "union", "enum"):
            if not body:
                return []  # A declaration ahead of the definition elsewhere.
            rest = [w for w in words[1:] if w not in ("class", "struct", "final")]
            return rest[:1] if rest and identifier(rest[0]) else []
        if words[0] == "using":
            return [words[1]]
        if words[0] == "typedef":
            return [w for w in words if identifier(w)][-1:]
        # A function (or a variable set in parentheses): the name before the first parenthesis.
        depth = 0
        for k, w in enumerate(words):
            if w in "<[":
                depth += 1
            elif w in ">]":
                depth -= 1
            elif w == "=" and depth == 0:
                break
            elif w == "(" and depth == 0:
                if k and identifier(words[k - 1]):
                    # A member defined outside its class declares no new name.
                    return [] if k >= 2 and words[k - 2] == "::" else [words[k - 1]]
                break
        # Variables: each name before `=`, `[` or `,` at depth 0.
        names, depth = [], 0
        for k, w in enumerate(words):
            if depth == 0 and w in ("=", ",", "[") and k and identifier(words[k - 1]):
                names.append(words[k - 1])
            if w in "([{<":
                depth += 1
            elif w in ")]}>":
                depth -= 1
        # `T name;`, and `T name{...}`, whose brace opens the body.
        if depth == 0 and identifier(words[-1]):
            names.append(words[-1])
        return names


class Headers:
    """Every header of the game's code (or of src and tests), with what it declares and includes."""

    def __init__(self, roots=None):
        roots = roots or [(SOURCE, LIFTED)]  # (include directory, where its headers lie)
        self.files = {}
        for root, tree in roots:
            for header in sorted(tree.rglob("*.h")):
                key = header.relative_to(root).as_posix()
                self.files.setdefault(key, File(header)).key = key
        # routines.def lists the routines that its routines.h declares in namespace lifted.
        for table in sorted(LIFTED.rglob("routines.def")):
            header = self.files.get(table.with_name("routines.h").relative_to(SOURCE).as_posix())
            if header is None:
                continue
            text = table.read_text()
            found = re.findall(r"^(?:ROUTINE|PENDING)\((?:[^,]*,){3}\s*(\w+)", text, re.M)
            found += re.findall(r"^SAME_AS\((?:[^,]*,){2}\s*(\w+)", text, re.M)
            for name in found:
                header.declared.setdefault(name, set()).add("lifted")
        self.everything = self.declared(self.files)
        self.namespaces = None  # every namespace that a header declares a name in

    def resolve(self, file, include):
        """The header that `include` in `file` names: beside the file first, then on the path."""
        beside = posixpath.normpath(posixpath.join(posixpath.dirname(file.key), include))
        for key in (beside, include):
            if key in self.files:
                return key
        return None

    def closure(self, file):
        """The headers of the game's code that the file brings in, directly or not."""
        seen, todo = set(), [file]
        while todo:
            including = todo.pop()
            for include in including.includes:
                header = self.resolve(including, include)
                if header is not None and header not in seen:
                    seen.add(header)
                    todo.append(self.files[header])
        return seen

    def declared(self, headers):
        return set().union(*(self.files[h].declared.keys() for h in headers))

    def uses(self, headers):
        return set().union(*(self.files[h].uses for h in headers))

    def declares_namespace(self, places):
        if self.namespaces is None:  # The headers are all read before the first question.
            self.namespaces = {
                namespace
                for header in self.files.values()
                for namespaces in header.declared.values()
                for namespace in namespaces
            }
        return any(
            namespace == place or namespace.startswith(place + "::")
            for namespace in self.namespaces
            for place in places
        )


class Unit(File):
    def __init__(self, path, headers, base=None, root=None, place=None, ahead=()):
        super().__init__(path)
        self.name = path.relative_to(base or LIFTED).as_posix()
        self.key = path.relative_to(root or SOURCE).as_posix()
        self.place = place or self.name.split("/")[0]  # the units that may share a batch
        self.bytes = path.stat().st_size
        # `ahead`: the headers that every unit of the place is compiled with first.
        self.headers = headers.closure(self) | set(ahead)
        # A name of external linkage that no header declares is the unit's own as well.
        for name in self.own - headers.everything:
            self.internal.setdefault(name, "")
        # What each namespace-scope `using` brings in, by the `using` as written there: a set of
        # names, or None for any name.
        self.usings = {}
        for namespace, words in self.directives:
            # `using ::testing::_` and `using testing::_` are one `using`.
            head = 2 if words[1] in ("namespace", "enum") else 1
            rest = words[head + 1 :] if words[head : head + 1] == ["::"] else words[head:]
            written = (namespace, " ".join(words[:head] + rest))
            if words[1] == "namespace":
                target = "::".join(w for w in words[2:] if w != "::")
                names = self.members(headers, namespace, target)
            elif words[1] == "enum":
                names = None
            else:
                names = {words[-1]}
            if names is None or written in self.usings and self.usings[written] is None:
                self.usings[written] = None
            else:
                self.usings[written] = self.usings.get(written, set()) | names
        self.brought = set()
        for names in self.usings.values():
            self.brought |= {None} if names is None else names
        if self.defines:
            self.brought.add(None)

    @staticmethod
    def members(headers, namespace, target):
        """The names that headers declare in the namespace that `using namespace target` names, or
        None where no header declares that namespace (one of the standard library's or
        GoogleTest's), whose names are not known here."""
        places = {target}
        parts = namespace.split("::") if namespace else []
        for k in range(len(parts), 0, -1):
            places.add("::".join(parts[:k] + [target]))
        # A header here may add to the standard library's or GoogleTest's, but never holds them.
        if target.split("::")[0] in ("std", "testing") or not headers.declares_namespace(places):
            return None
        return {
            name
            for header in headers.files.values()
            for name, namespaces in header.declared.items()
            if namespaces & places
        }


def clashes(earlier, later, headers):
    """Why `later` cannot follow `earlier` in one batch, as a list of reasons."""
    reasons = []
    for a, b in ((earlier, later), (later, earlier)):
        for name in sorted(a.internal.keys() & (b.internal.keys() | b.uses)):
            reasons.append(f"{name}: internal in {a.name}, also in {b.name}")
    if later.defines_ahead:
        reasons.append(f"{later.name} defines a macro ahead of an #include")
    # A `using` that the later unit makes itself, in the same namespace, changes nothing for it.
    brought = set()
    if earlier.defines:
        brought.add(None)
    for written, names in earlier.usings.items():
        if written not in later.usings:
            brought |= {None} if names is None else names
    if None in brought:
        reasons.append(f"{earlier.name} leaves a macro or a `using` of any name to {later.name}")
    for name in sorted((brought - {None}) & later.uses):
        reasons.append(f"{name}: a `using` in {earlier.name} brings it to {later.name}")
    only_earlier = earlier.headers - later.headers
    only_later = later.headers - earlier.headers
    # What only the earlier unit's headers declare can meet what the later unit declares or names.
    early = headers.declared(only_earlier)
    for name in sorted(early & (later.uses | later.internal.keys())):
        reasons.append(f"{name}: declared by a header of {earlier.name}, also in {later.name}")
    # Only the later unit's headers come after the earlier unit: what they name can meet it too.
    late = headers.declared(only_later) | headers.uses(only_later)
    for name in sorted(late & (earlier.internal.keys() | early | (earlier.brought - {None}))):
        reasons.append(f"{name}: in a header of {later.name}, also in {earlier.name}")
    return reasons


def units(headers):
    return [Unit(path, headers) for path in sorted(LIFTED.rglob("*.cpp"))]


GV2_TESTS_KEYWORDS = {
    "LABEL", "USES", "EXCLUDE", "WINE", "THREADED", "USES_SCREEN", "UNSANITIZED", "OPTIMIZED",
    "TIMEOUT", "COST", "COSTS"
}


# The header that the game's tests are compiled with ahead of their own text.
GAME_TEST_HEADER = "support/game/game_test.h"


def arguments(words, wanted):
    """The words that follow the keyword `wanted` in a call of gv2_tests or gv2_library."""
    found, keyword = [], None
    for word in words:
        if word in GV2_TESTS_KEYWORDS:
            keyword = word
        elif keyword == wanted:
            found.append(word.replace("gv2::", "gv2_"))
    return found


def test_executables():
    """Each test executable's directory under tests, with the units that it compiles in every build
    (those of gv2_own_sources, but for its platforms' own and those that the call excludes) and
    whether it links the game's test fixture, which its units are then compiled with."""
    libraries = {}  # library -> the targets it uses
    for listing in sorted(SOURCE.rglob("CMakeLists.txt")) + sorted(TESTS.rglob("CMakeLists.txt")):
        for call in re.findall(r"^\s*gv2_library\(([^)]*)\)", listing.read_text(), re.M):
            words = call.split()
            libraries["gv2_" + words[0]] = arguments(words[1:], "USES")

    def links_game(uses):
        seen, todo = set(), list(uses)
        while todo:
            library = todo.pop()
            if library not in seen:
                seen.add(library)
                todo += libraries.get(library, [])
        return "gv2_test_game" in seen

    found = {}
    for listing in sorted(TESTS.rglob("CMakeLists.txt")):
        calls = re.findall(r"^\s*gv2_tests\(([^)]*)\)", listing.read_text(), re.M)
        if not calls:
            continue
        here = listing.parent
        excluded, uses = set(), []
        for call in calls:
            words = call.split()
            excluded |= set(arguments(words[1:], "EXCLUDE"))
            uses += arguments(words[1:], "USES")
        nested = [
            other.parent.relative_to(here).as_posix() + "/"
            for other in here.rglob("CMakeLists.txt")
            if other != listing
        ]
        sources = []
        for path in sorted(here.rglob("*.cpp")):
            name = path.relative_to(here).as_posix()
            parts = name.split("/")[:-1]
            if any(name.startswith(n) for n in nested) or {"posix", "win32"} & set(parts):
                continue
            # A batch includes the unit by its path under tests, which must not find one under src.
            shadowed = (SOURCE / path.relative_to(TESTS)).exists()
            if name not in excluded and not shadowed:
                sources.append(path)
        found[here.relative_to(TESTS).as_posix()] = (sources, links_game(uses))
    return found


def test_headers():
    return Headers([(SOURCE, SOURCE), (TESTS, TESTS)])


def test_units(headers):
    game = set()
    if GAME_TEST_HEADER in headers.files:
        game = headers.closure(headers.files[GAME_TEST_HEADER]) | {GAME_TEST_HEADER}
    return [
        Unit(path, headers, base=TESTS, root=TESTS, place=place, ahead=game if links else set())
        for place, (paths, links) in test_executables().items()
        for path in paths
    ]


def make_groups(all_units, headers, most_bytes=None):
    groups = []  # (module or test directory, [Unit])
    for unit in all_units:
        for place, members in groups:
            full = most_bytes is not None and sum(m.bytes for m in members) + unit.bytes > most_bytes
            if place == unit.place and len(members) < BATCH_SIZE and not full:
                if not any(clashes(member, unit, headers) for member in members):
                    members.append(unit)
                    break
        else:
            groups.append((unit.place, [unit]))
    return [members for _, members in groups]


class Lists:
    """How a list of batches is written: src/lifted/unity-groups.cmake, or the tests'."""

    def __init__(self, tests):
        self.tests = tests
        self.path = TEST_LIST if tests else LIST

    def read(self):
        if self.tests:
            pattern = r"^gv2_test_unity_group\((\S+)\s+(\w+)\s+([^)]*)\)"
            found = re.finditer(pattern, self.path.read_text(), re.M)
            return {m.group(2): [f"{m.group(1)}/{n}" for n in m.group(3).split()] for m in found}
        pattern = re.compile(r"^gv2_unity_group\((\w+)\s+([^)]*)\)", re.M)
        return {m.group(1): m.group(2).split() for m in pattern.finditer(self.path.read_text())}

    def write(self, all_units, headers):
        if self.tests:
            lines = [
                "# Made by scripts/unity-groups.py --write: the batches of test units that",
                "# are compiled as one, by test executable (its directory under tests), with",
                "# their paths in that directory. A build joins those of a batch that the",
                "# executable compiles there; a unit in none is compiled alone.",
            ]
        else:
            lines = [
                "# Made by scripts/unity-groups.py --write: the batches of units that are compiled as one, by",
                "# module. A unit in none is compiled alone.",
            ]
        for members in make_groups(all_units, headers, TEST_BATCH_BYTES if self.tests else None):
            if len(members) < 2:
                continue
            name = members[0].name.removesuffix(".cpp").replace("/", "_")
            if self.tests:
                place = members[0].place
                files = "\n  ".join(m.name.removeprefix(place + "/") for m in members)
                lines.append(f"gv2_test_unity_group({place} {name}\n  {files})")
            else:
                files = "\n  ".join(m.name for m in members)
                lines.append(f"gv2_unity_group({name}\n  {files})")
        self.path.write_text("\n".join(lines) + "\n")

    def check(self, all_units, headers):
        by_name = {unit.name: unit for unit in all_units}
        failed = False
        listed = {}  # unit -> its group
        for group, names in self.read().items():
            members = []
            for name in names:
                if name not in by_name:
                    print(f"{self.path.name}: group {group}: no unit {name}")
                    failed = True
                elif name in listed:
                    print(f"{self.path.name}: group {group}: {name} is in {listed[name]} too")
                    failed = True
                else:
                    listed[name] = group
                    members.append(by_name[name])
            if len({member.place for member in members}) > 1:
                print(f"{self.path.name}: group {group}: units of more than one executable")
                failed = True
            for i, earlier in enumerate(members):
                for later in members[i + 1 :]:
                    for reason in clashes(earlier, later, headers):
                        print(f"{self.path.name}: group {group}: {reason}")
                        failed = True
        if failed:
            print("Give the names other spellings, or run scripts/unity-groups.py --write.")
        return failed


def write(all_units, headers):
    Lists(tests=False).write(all_units, headers)


def check(all_units, headers):
    return Lists(tests=False).check(all_units, headers)


def main():
    if sys.argv[1:] not in ([], ["--write"]):
        sys.exit(__doc__)
    failed = False
    for tests in (False, True):
        headers = test_headers() if tests else Headers()
        all_units = test_units(headers) if tests else units(headers)
        if sys.argv[1:] == ["--write"]:
            Lists(tests).write(all_units, headers)
        else:
            failed |= Lists(tests).check(all_units, headers)
    sys.exit(1 if failed else 0)


if __name__ == "__main__":
    main()
