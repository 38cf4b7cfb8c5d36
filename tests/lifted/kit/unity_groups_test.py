"""scripts/unity-groups.py: which units may share a batch, and the check of the list."""
import contextlib
import importlib.util
import io
import pathlib
import sys
import tempfile
import textwrap
import unittest

SCRIPT = pathlib.Path(sys.argv.pop(1))
spec = importlib.util.spec_from_file_location("unity_groups", SCRIPT)
groups = importlib.util.module_from_spec(spec)
spec.loader.exec_module(groups)

HEADER = """
#pragma once
namespace lifted {
void Draw(unsigned colour);
namespace vu0 {
int Dot(int a, int b);
}
}
"""


DRAW = '#include "lifted/mod/draw.h"\n'


class Tree:
    """A source tree of the game's code in a temporary directory."""

    def __init__(self, test, files):
        self.directory = tempfile.TemporaryDirectory()
        test.addCleanup(self.directory.cleanup)
        source = pathlib.Path(self.directory.name) / "src"
        for name, text in files.items():
            path = source / "lifted" / name
            path.parent.mkdir(parents=True, exist_ok=True)
            path.write_text(textwrap.dedent(text))
        groups.SOURCE, groups.LIFTED = source, source / "lifted"
        groups.LIST = groups.LIFTED / "unity-groups.cmake"
        self.headers = groups.Headers()
        self.units = {u.name: u for u in groups.units(self.headers)}

    def clashes(self, earlier, later):
        return groups.clashes(self.units[earlier], self.units[later], self.headers)


class Clashes(unittest.TestCase):
    def test_cases(self):
        headers = {
            "mod/draw.h": HEADER,
            "mod/slots.h": "namespace lifted { inline constexpr int kSlotBytes = 4; }",
            "mod/other_slots.h": "namespace lifted { constexpr unsigned kSlotBytes = 6; }",
        }
        cases = [
            # (why, earlier unit, later unit, clashes)
            (
                "helpers of one name and other parameters would overload",
                "namespace lifted { namespace { void Step(int a) {} } }",
                "namespace lifted { namespace { void Step(float a) {} } }",
                True,
            ),
            (
                "a static helper hides the header's routine that the later unit calls",
                DRAW + "namespace lifted { static void Draw(int) {} }",
                DRAW + "namespace lifted { void F() { Draw(1u); } }",
                True,
            ),
            (
                "a brace-initialised constant is internal",
                "namespace lifted { constexpr Routine kAttack{0x18D0D8}; }",
                "namespace lifted { void F() { Set(kAttack); } }",
                True,
            ),
            (
                "an enumerator of an unnamed namespace is internal",
                "namespace lifted { namespace { enum Side { kLeft, kRight }; } }",
                "namespace lifted { int F() { return kRight; } }",
                True,
            ),
            (
                "a using-directive brings a header's name to a later use",
                DRAW + "namespace lifted { using namespace vu0; }",
                "namespace lifted { int Dot(int, int); int F() { return Dot(1, 2); } }",
                True,
            ),
            (
                "a using-directive whose names the later unit does not use",
                DRAW + "namespace lifted { using namespace vu0; }",
                "namespace lifted { int F() { return 1; } }",
                False,
            ),
            (
                "a macro that stays defined",
                "#define LIMIT 4\nnamespace lifted { int F() { return LIMIT; } }",
                "namespace lifted { int G() { return 1; } }",
                True,
            ),
            (
                "a macro undefined at the end of its unit",
                "#define LIMIT 4\nnamespace lifted { int F() { return LIMIT; } }\n#undef LIMIT",
                "namespace lifted { int G() { return 1; } }",
                False,
            ),
            (
                "a header that only the earlier unit includes declares a later helper's name",
                DRAW + "namespace lifted { void F() {} }",
                "namespace lifted { namespace { void Draw(int) {} } void G() { Draw(1u); } }",
                True,
            ),
            (
                "the later unit includes that header itself",
                DRAW + "namespace lifted { void F() {} }",
                DRAW + "namespace lifted::garage { namespace { void Draw(int) {} } }",
                False,
            ),
            (
                "a header that only the later unit includes names an earlier helper",
                "namespace lifted { namespace { constexpr int kSlotBytes = 8; } }",
                '#include "lifted/mod/slots.h"\nnamespace lifted { void G() {} }',
                True,
            ),
            (
                "headers that only one unit each includes declare one name",
                '#include "lifted/mod/slots.h"\nnamespace lifted { void F() {} }',
                '#include "lifted/mod/other_slots.h"\nnamespace lifted { void G() {} }',
                True,
            ),
            (
                "a type that a unit defines for itself in a named namespace",
                "namespace lifted { struct Work { int a; }; }",
                "namespace lifted { void G(Work* w); }",
                True,
            ),
            (
                "a constant set by a call",
                "namespace lifted { constexpr F32 kScale = F32::FromBits(0x37800000); }",
                "namespace lifted { constexpr F32 kScale = F32::FromBits(0x30800000); }",
                True,
            ),
            (
                "a function of external linkage that no header declares",
                "namespace lifted { void Helper(int) {} }",
                "namespace lifted { void Helper(float) {} }",
                True,
            ),
            (
                "a routine's body and a function that a header declares",
                DRAW + "namespace lifted { void Draw(unsigned) {} void Step::Body() {} }",
                DRAW + "namespace lifted { void Step::Body() { Draw(1u); } }",
                False,
            ),
            (
                "members, locals and qualified names are not the helper",
                "namespace lifted { namespace { int Count() { return 1; } } }",
                "namespace lifted { int F(S s) { return ns::Count(s.Count + p->Count); } }",
                False,
            ),
        ]
        for why, earlier, later, expected in cases:
            with self.subTest(why):
                tree = Tree(self, {**headers, "mod/a.cpp": earlier, "mod/b.cpp": later})
                self.assertEqual(bool(tree.clashes("mod/a.cpp", "mod/b.cpp")), expected)


class Batches(unittest.TestCase):
    def test_clashing_units_go_to_other_batches_within_their_module(self):
        helper = "namespace lifted {{ namespace {{ void H{}() {{}} }} }}"
        files = {f"mod/u{k}.cpp": helper.format(k) for k in range(10)}
        files["mod/u3.cpp"] = "namespace lifted { namespace { void H0(int) {} } }"
        files["other/v.cpp"] = "namespace lifted { void V() {} }"
        tree = Tree(self, files)
        made = groups.make_groups(list(tree.units.values()), tree.headers)
        made = [[unit.name for unit in members] for members in made]
        self.assertEqual(
            made,
            [
                [f"mod/u{k}.cpp" for k in (0, 1, 2, 4, 5, 6, 7, 8)],  # eight at most
                ["mod/u3.cpp", "mod/u9.cpp"],
                ["other/v.cpp"],
            ],
        )

    def test_the_check_names_a_clash_and_a_missing_unit_and_passes_the_written_list(self):
        tree = Tree(
            self,
            {
                "mod/a.cpp": "namespace lifted { namespace { void Step() {} } }",
                "mod/b.cpp": "namespace lifted { namespace { void Step(int) {} } }",
            },
        )
        groups.LIST.write_text("gv2_unity_group(mod_a\n  mod/a.cpp\n  mod/b.cpp\n  mod/gone.cpp)\n")
        out = io.StringIO()
        with contextlib.redirect_stdout(out):
            self.assertTrue(groups.check(list(tree.units.values()), tree.headers))
        self.assertIn("no unit mod/gone.cpp", out.getvalue())
        self.assertIn("Step: internal in mod/a.cpp, also in mod/b.cpp", out.getvalue())

        groups.write(list(tree.units.values()), tree.headers)
        self.assertNotIn("gv2_unity_group", groups.LIST.read_text())  # each is alone: no batch
        with contextlib.redirect_stdout(io.StringIO()):
            self.assertFalse(groups.check(list(tree.units.values()), tree.headers))


if __name__ == "__main__":
    unittest.main()
