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


class Checkout:
    """A checkout's src and tests in a temporary directory, for the batches of the test units."""

    def __init__(self, test, files):
        self.directory = tempfile.TemporaryDirectory()
        test.addCleanup(self.directory.cleanup)
        root = pathlib.Path(self.directory.name)
        for name, text in files.items():
            path = root / name
            path.parent.mkdir(parents=True, exist_ok=True)
            path.write_text(textwrap.dedent(text))
        groups.SOURCE, groups.TESTS = root / "src", root / "tests"
        groups.LIFTED = groups.SOURCE / "lifted"
        groups.TEST_LIST = groups.TESTS / "unity-groups.cmake"
        self.headers = groups.test_headers()
        self.units = {u.name: u for u in groups.test_units(self.headers)}

    def clashes(self, earlier, later):
        return groups.clashes(self.units[earlier], self.units[later], self.headers)


GAME_TEST = """
#pragma once
namespace lifted {
class GameTest {};
void Plant(unsigned address);
}
"""


class TestClashes(unittest.TestCase):
    def test_cases(self):
        game = '#include "support/game/game_test.h"\n'
        cases = [
            # (why, earlier unit, later unit, clashes)
            (
                "a fixture class of one name in two units",
                "namespace lifted { namespace { class Riders : public GameTest {}; } }",
                "namespace lifted { namespace { class Riders : public GameTest {}; } }",
                True,
            ),
            (
                "the names that TEST and TEST_F make are the executable's own",
                "TEST(Riders, Follow) { int a = 1; }\nTEST_F(Riders, Wait) {}",
                "TEST(Riders, Lead) { int b = 2; }\nTEST_F(Riders, Stop) {}",
                False,
            ),
            (
                "a matcher is a helper of its own name",
                'MATCHER(IsOdd, "") { return arg % 2; }',
                "TEST(Numbers, Odd) { EXPECT_THAT(3, IsOdd()); }",
                True,
            ),
            (
                "one suite instantiated with one prefix twice",
                "INSTANTIATE_TEST_SUITE_P(All, Sizes, testing::Values(1, 2));",
                "INSTANTIATE_TEST_SUITE_P(All, Sizes, testing::Values(3));",
                True,
            ),
            (
                "other suites instantiated with one prefix",
                "INSTANTIATE_TEST_SUITE_P(All, Sizes, testing::Values(1, 2));",
                "INSTANTIATE_TEST_SUITE_P(All, Widths, testing::Values(3));",
                False,
            ),
            (
                "a using-directive of a namespace that no header here declares",
                "using namespace vendor::files;",
                'TEST(Files, Open) { Open("a"); }',
                True,
            ),
            (
                "a using-directive of the standard library, to which a header adds",
                '#include "hash.h"\nusing namespace std;',
                "namespace { int Min(int a, int b) { return a < b ? a : b; } }",
                True,
            ),
            (
                "a using-declaration that the later unit makes too, in the same namespace",
                "namespace lifted { namespace { using ::testing::ElementsAre; } }",
                "namespace lifted { namespace {\nusing testing::ElementsAre;\n"
                "TEST(A, B) { EXPECT_THAT(v, ElementsAre(1)); }\n} }",
                False,
            ),
            (
                "a using-declaration that the later unit makes in another namespace",
                "using ::testing::ElementsAre;",
                "namespace lifted { namespace {\nusing testing::ElementsAre;\n} }\n"
                "TEST(A, B) { EXPECT_THAT(v, ElementsAre(1)); }",
                True,
            ),
            (
                "a macro defined ahead of an #include, and undefined after, begins a batch",
                '#define SANITIZED 1\n#include "support/game/game_test.h"\n#undef SANITIZED',
                "TEST(A, B) {}",
                False,
            ),
            (
                "a macro defined ahead of an #include cannot follow another unit",
                "TEST(A, B) {}",
                '#define SANITIZED 1\n#include "support/game/game_test.h"\n#undef SANITIZED',
                True,
            ),
            (
                "the game fixture's header comes ahead of every unit of a game test",
                game + "namespace lifted { TEST_F(GameTest, A) {} }",
                "namespace lifted { namespace { void Plant(int) {} } }",
                False,
            ),
            (
                "a header beside the unit declares a later helper's name",
                '#include "draw.h"\nTEST(A, B) {}',
                "namespace lifted { namespace { void Draw(int) {} } }",
                True,
            ),
        ]
        for why, earlier, later, expected in cases:
            with self.subTest(why):
                tree = Checkout(
                    self,
                    {
                        "tests/support/game/game_test.h": GAME_TEST,
                        "tests/game/CMakeLists.txt": "gv2_tests(game USES gv2::test_game)",
                        "tests/support/game/CMakeLists.txt": "gv2_library(test_game USES gv2::kit)",
                        "tests/game/draw.h": HEADER,
                        "tests/game/hash.h": "namespace std { template <> struct hash<Id> {}; }",
                        "tests/game/a_test.cpp": earlier,
                        "tests/game/b_test.cpp": later,
                    },
                )
                self.assertEqual(
                    bool(tree.clashes("game/a_test.cpp", "game/b_test.cpp")), expected
                )

    def test_the_game_fixture_comes_ahead_only_where_the_executable_links_it(self):
        earlier = '#include "support/game/game_test.h"\nnamespace lifted { TEST_F(GameTest, A) {} }'
        later = "namespace lifted { namespace { void Plant(int) {} } }"
        for uses, expected in (("gv2::test_game", False), ("gv2::test_runtime", False),
                               ("gv2::test_log", True)):
            with self.subTest(uses):
                tree = Checkout(
                    self,
                    {
                        "tests/support/game/game_test.h": GAME_TEST,
                        "tests/support/game/CMakeLists.txt": "gv2_library(test_game USES gv2::kit)",
                        "tests/support/runtime/CMakeLists.txt":
                            "gv2_library(test_runtime USES gv2::port\n  gv2::test_game)",
                        "tests/game/CMakeLists.txt": f"gv2_tests(game LABEL play USES {uses})",
                        "tests/game/a_test.cpp": earlier,
                        "tests/game/b_test.cpp": later,
                    },
                )
                self.assertEqual(
                    bool(tree.clashes("game/a_test.cpp", "game/b_test.cpp")), expected
                )


class TestBatches(unittest.TestCase):
    def test_the_units_of_an_executable_are_those_that_every_build_compiles(self):
        files = {
            "tests/menu/CMakeLists.txt":
                "gv2_tests(menu USES gv2::test_game\n  EXCLUDE slips.cpp WINE a_test.cpp)",
            "tests/menu/a_test.cpp": "",
            "tests/menu/slips.cpp": "",
            "tests/menu/pages/b_test.cpp": "",
            "tests/menu/win32/c_test.cpp": "",
            "tests/menu/posix/d_test.cpp": "",
            "tests/menu/shadow_test.cpp": "",
            "src/menu/shadow_test.cpp": "",
            "tests/menu/garage/CMakeLists.txt": "gv2_tests(garage)",
            "tests/menu/garage/e_test.cpp": "",
            "tests/support/CMakeLists.txt": "gv2_library(test_support)",
            "tests/support/f.cpp": "",
        }
        Checkout(self, files)
        found = [
            (place, [path.relative_to(groups.TESTS).as_posix() for path in paths])
            for place, (paths, _) in groups.test_executables().items()
        ]
        self.assertEqual(
            found,
            [
                ("menu", ["menu/a_test.cpp", "menu/pages/b_test.cpp"]),
                ("menu/garage", ["menu/garage/e_test.cpp"]),
            ],
        )

    def test_batches_stay_within_an_executable_and_the_check_reads_them_back(self):
        files = {
            "tests/menu/CMakeLists.txt": "gv2_tests(menu)",
            "tests/menu/garage/CMakeLists.txt": "gv2_tests(garage)",
            "tests/menu/a_test.cpp": "namespace { int Count() { return 1; } }",
            "tests/menu/b_test.cpp": "namespace { int Count() { return 2; } }",
            "tests/menu/c_test.cpp": "TEST(C, D) {}",
            "tests/menu/garage/d_test.cpp": "TEST(D, E) {}",
        }
        tree = Checkout(self, files)
        lists = groups.Lists(tests=True)
        lists.write(list(tree.units.values()), tree.headers)
        self.assertEqual(lists.read(), {"menu_a_test": ["menu/a_test.cpp", "menu/c_test.cpp"]})
        with contextlib.redirect_stdout(io.StringIO()):
            self.assertFalse(lists.check(list(tree.units.values()), tree.headers))

        groups.TEST_LIST.write_text(
            "gv2_test_unity_group(menu menu_a_test\n"
            "  a_test.cpp\n  b_test.cpp\n  garage/d_test.cpp)\n"
            "gv2_test_unity_group(menu menu_c_test\n  c_test.cpp\n  a_test.cpp)\n"
        )
        out = io.StringIO()
        with contextlib.redirect_stdout(out):
            self.assertTrue(lists.check(list(tree.units.values()), tree.headers))
        self.assertIn("Count: internal in menu/a_test.cpp, also in menu/b_test.cpp", out.getvalue())
        self.assertIn("units of more than one executable", out.getvalue())
        self.assertIn("group menu_c_test: menu/a_test.cpp is in menu_a_test too", out.getvalue())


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
