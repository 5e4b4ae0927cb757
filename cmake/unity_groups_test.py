"""Tests of the unity grouping: internal names found, and files kept apart where they meet."""
import os
import sys
import tempfile
import unittest

sys.path.insert(0, os.path.dirname(os.path.abspath(__file__)))
import unity_groups  # noqa: E402


class InternalNames(unittest.TestCase):
    def test_names_with_internal_linkage_are_found(self):
        cases = [
            ("namespace {\nbool is_digit(char c) { return c >= '0'; }\n}", {"is_digit"}),
            ("namespace velk {\nnamespace {\nconstexpr int kDigits = 4;\nstruct Item { int a; };\n}\n}",
             {"kDigits", "Item"}),
            ("namespace velk {\nstatic std::string trim(std::string_view text) {\n  return {};\n}\n}", {"trim"}),
            ("namespace {\nconst std::set<std::string> kWords = {\"a{\", \"b\"};\nusing Map = std::map<int, int>;\n}",
             {"kWords", "Map"}),
            ("namespace {\ntemplate <typename T>\nT twice(T v) { return v + v; }\n}", {"twice"}),
        ]
        for text, expected in cases:
            with self.subTest(text=text):
                self.assertTrue(expected <= unity_groups.internal_names(text), unity_groups.internal_names(text))

    def test_names_with_external_linkage_are_not(self):
        text = "namespace velk {\nstd::string trim(std::string_view text) {\n  int local = 0;\n  return {};\n}\n}"
        self.assertEqual(unity_groups.internal_names(text), set())


class Groups(unittest.TestCase):
    def placed(self, files):
        with tempfile.TemporaryDirectory() as root:
            paths = []
            for name, text in files.items():
                path = os.path.join(root, name)
                os.makedirs(os.path.dirname(path), exist_ok=True)
                with open(path, "w", encoding="utf-8") as out:
                    out.write(text)
                paths.append(path)
            sources = [path for path in paths if path.endswith(".cpp")]
            return {os.path.relpath(path, root): group for path, group in unity_groups.groups(root, sources)}

    def test_files_that_share_an_internal_name_never_share_a_group(self):
        placed = self.placed({
            "a/one.cpp": "namespace {\nbool is_digit(char c);\n}",
            "a/two.cpp": "namespace {\nbool is_digit(char32_t c);\n}",
            "a/three.cpp": "namespace {\nint other();\n}",
        })
        self.assertNotEqual(placed["a/one.cpp"], placed["a/two.cpp"])
        self.assertEqual(placed["a/one.cpp"], placed["a/three.cpp"])

    def test_a_file_stays_apart_from_one_whose_header_declares_its_internal_name(self):
        placed = self.placed({
            "a/page.h": "namespace telmor {\nstd::size_t capability_count(const Entry& entry);\n}",
            "a/about.cpp": "#include \"a/page.h\"\nnamespace telmor {\nint about();\n}",
            "a/browse.cpp": "namespace telmor {\nnamespace {\nstd::size_t capability_count(const Entry& e);\n}\n}",
            "a/other.cpp": "namespace telmor {\nnamespace {\nint other();\n}\n}",
        })
        self.assertNotEqual(placed["a/about.cpp"], placed["a/browse.cpp"])
        self.assertEqual(placed["a/about.cpp"], placed["a/other.cpp"])

    def test_one_entity_named_by_using_declarations_may_share_a_group(self):
        placed = self.placed({
            "a/one.cpp": "namespace {\nusing velk::svg_text;\nconstexpr double kLine = 1.5e-3f;\n}",
            "a/two.cpp": "namespace {\nusing velk::svg_text;\nconstexpr double kWidth = 2.0f;\n}",
            "a/three.cpp": "namespace {\nstd::string svg_text(double value);\n}",
            "a/four.cpp": "namespace {\nusing other::svg_text;\n}",
        })
        self.assertEqual(placed["a/one.cpp"], placed["a/two.cpp"])
        self.assertNotEqual(placed["a/one.cpp"], placed["a/three.cpp"])
        self.assertNotEqual(placed["a/one.cpp"], placed["a/four.cpp"])

    def test_folders_and_macros_and_runtime_declarations_keep_files_apart(self):
        placed = self.placed({
            "a/one.cpp": "int f();",
            "b/two.cpp": "int g();",
            "a/macro.cpp": "#define IMGUI_DEFINE_MATH_OPERATORS\nint h();",
            "a/using.cpp": "using namespace metrics;\nint i();",
            "a/runtime.cpp": "extern \"C\" void __cxa_throw(void*, void*, void (*)(void*));",
        })
        self.assertNotEqual(placed["a/one.cpp"], placed["b/two.cpp"])
        for alone in ("a/macro.cpp", "a/using.cpp", "a/runtime.cpp"):
            self.assertEqual(placed[alone], "", alone)

    def test_a_group_holds_at_most_eight_files(self):
        placed = self.placed({f"a/f{i}.cpp": f"int f{i}();" for i in range(9)})
        sizes = {}
        for group in placed.values():
            sizes[group] = sizes.get(group, 0) + 1
        self.assertEqual(sorted(sizes.values()), [1, 8])


if __name__ == "__main__":
    unittest.main()
