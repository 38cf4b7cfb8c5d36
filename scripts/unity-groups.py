#!/usr/bin/env python3
"""The unity batches of the game's code: units that are compiled as one translation unit.

Usage: unity-groups.py [--write]

The batches are listed in src/lifted/unity-groups.cmake. Without arguments, checks that no batch
there joins units that could change what each other means, and exits 1, naming the names, if one
does. With --write, makes the list afresh: in each module directory, each unit joins the first
batch of fewer than eight units that it does not clash with, in the order of the file names (the
order in which the batch includes them), and a unit that clashes with every batch starts its own.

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
"""
import pathlib
import re
import sys

ROOT = pathlib.Path(__file__).resolve().parent.parent
SOURCE = ROOT / "src"
LIFTED = SOURCE / "lifted"
LIST = LIFTED / "unity-groups.cmake"
BATCH_SIZE = 8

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
        text = path.read_text()
        tokens = []
        for match in TOKEN.finditer(text):
            if match.group("pp"):
                self.preprocessor(match.group("pp"))
            elif match.group("id"):
                tokens.append((match.group("id"), True))
            elif match.group("op"):
                tokens.append((match.group("op"), False))
        self.walk(tokens)

    def preprocessor(self, text):
        words = text.lstrip()[1:].replace("(", " (").split()
        if len(words) >= 2 and words[0] == "define":
            self.defines.add(words[1])
        elif len(words) >= 2 and words[0] == "undef":
            self.defines.discard(words[1])
        elif len(words) >= 2 and words[0] == "include" and words[1].startswith('"'):
            self.includes.append(words[1].strip('"'))

    def walk(self, tokens):
        scopes = []  # (kind, name): a named or unnamed namespace, an unscoped enum, or other
        statement = []
        for i, (text, is_id) in enumerate(tokens):
            if is_id and (i == 0 or tokens[i - 1][0] not in (".", "->", "::")):
                self.uses.add(text)
            at_namespace = all(kind in NAMESPACES for kind, _ in scopes)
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
                statement = []
            elif text == "}":
                if scopes:
                    scopes.pop()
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
    """Every header of the game's code, with what it declares and what it includes."""

    def __init__(self):
        self.files = {}
        for header in sorted(LIFTED.rglob("*.h")):
            self.files[header.relative_to(SOURCE).as_posix()] = File(header)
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

    def closure(self, includes):
        """The headers of the game's code that these includes bring in, directly or not."""
        seen, todo = set(), [i for i in includes if i in self.files]
        while todo:
            header = todo.pop()
            if header in seen:
                continue
            seen.add(header)
            todo += [i for i in self.files[header].includes if i in self.files and i not in seen]
        return seen

    def declared(self, headers):
        return set().union(*(self.files[h].declared.keys() for h in headers))

    def uses(self, headers):
        return set().union(*(self.files[h].uses for h in headers))


class Unit(File):
    def __init__(self, path, headers):
        super().__init__(path)
        self.name = path.relative_to(LIFTED).as_posix()
        self.headers = headers.closure(self.includes)
        # A name of external linkage that no header declares is the unit's own as well.
        for name in self.own - headers.everything:
            self.internal.setdefault(name, "")
        # The names that the namespace-scope `using`s bring in: None stands for any name.
        self.brought = set()
        for namespace, words in self.directives:
            if words[1] == "namespace":
                target = "::".join(w for w in words[2:] if w != "::")
                self.brought |= self.members(headers, namespace, target)
            elif words[1] == "enum":
                self.brought.add(None)
            else:
                self.brought.add(words[-1])
        if self.defines:
            self.brought.add(None)

    @staticmethod
    def members(headers, namespace, target):
        """The names that headers declare in the namespace that `using namespace target` names."""
        places = {target}
        parts = namespace.split("::") if namespace else []
        for k in range(len(parts), 0, -1):
            places.add("::".join(parts[:k] + [target]))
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
    if None in earlier.brought:
        reasons.append(f"{earlier.name} leaves a `using enum` or a macro to {later.name}")
    for name in sorted((earlier.brought - {None}) & later.uses):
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


def make_groups(all_units, headers):
    groups = []  # (module directory, [Unit])
    for unit in all_units:
        directory = unit.name.split("/")[0]
        for place, members in groups:
            if place == directory and len(members) < BATCH_SIZE:
                if not any(clashes(member, unit, headers) for member in members):
                    members.append(unit)
                    break
        else:
            groups.append((directory, [unit]))
    return [members for _, members in groups]


def read_groups():
    pattern = re.compile(r"^gv2_unity_group\((\w+)\s+([^)]*)\)", re.M)
    return {match.group(1): match.group(2).split() for match in pattern.finditer(LIST.read_text())}


def write(all_units, headers):
    lines = [
        "# Made by scripts/unity-groups.py --write: the batches of units that are compiled as one, by",
        "# module. A unit in none is compiled alone.",
    ]
    for members in make_groups(all_units, headers):
        if len(members) < 2:
            continue
        name = members[0].name.removesuffix(".cpp").replace("/", "_")
        files = "\n  ".join(m.name for m in members)
        lines.append(f"gv2_unity_group({name}\n  {files})")
    LIST.write_text("\n".join(lines) + "\n")


def check(all_units, headers):
    by_name = {unit.name: unit for unit in all_units}
    failed = False
    for group, names in read_groups().items():
        members = []
        for name in names:
            if name not in by_name:
                print(f"{LIST.name}: group {group}: no unit {name}")
                failed = True
            else:
                members.append(by_name[name])
        for i, earlier in enumerate(members):
            for later in members[i + 1 :]:
                for reason in clashes(earlier, later, headers):
                    print(f"{LIST.name}: group {group}: {reason}")
                    failed = True
    if failed:
        print("Give the names other spellings, or run scripts/unity-groups.py --write.")
    return failed


def main():
    if sys.argv[1:] not in ([], ["--write"]):
        sys.exit(__doc__)
    headers = Headers()
    all_units = units(headers)
    if sys.argv[1:] == ["--write"]:
        write(all_units, headers)
    else:
        sys.exit(1 if check(all_units, headers) else 0)


if __name__ == "__main__":
    main()
