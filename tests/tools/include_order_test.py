"""The include check catches an include that climbs the family order however it is spelled."""
import pathlib
import subprocess
import sys
import tempfile
import unittest

ROOT = pathlib.Path(__file__).resolve().parents[2]
sys.path.insert(0, str(ROOT / "tools"))
import check_includes  # noqa: E402


def tree(base, files):
    for name, text in files.items():
        path = base / name
        path.parent.mkdir(parents=True, exist_ok=True)
        path.write_text(text, encoding="utf-8")


class IncludeOrder(unittest.TestCase):
    def test_the_source_tree_keeps_its_order(self):
        self.assertEqual(check_includes.problems(ROOT / "src"), [])

    def test_every_spelling_of_a_climbing_include_is_caught(self):
        with tempfile.TemporaryDirectory() as tmp:
            base = pathlib.Path(tmp)
            tree(base, {
                "outside.h": "",
                "src/CMakeLists.txt": "set(JIEDAI_FAMILIES host flow quiz)\n",
                "src/host/base.h": "",
                "src/host/sdl/window.h": '#include "host/base.h"\n',
                "src/host/engine.cpp": '#include "sdl/window.h"\n#include <host/sdl/window.h>\n',
                "src/host/web/page.cpp": '#include "host/sdl/window.h"\n#include "host/base.h"\n',
                "src/host/web/page.h": "",
                "src/flow/own.h": "",
                "src/flow/fine.cpp": '#include "host/base.h"\n#include "../flow/own.h"\n#include <vector>\n',
                "src/flow/climbs.cpp": '#include "../quiz/draw.h"\n#include "quiz/draw.h"\n',
                "src/flow/escapes.cpp": '#include "../../outside.h"\n',
                "src/flow/paged.cpp": '#include "host/web/page.h"\n',
                "src/quiz/draw.h": '#include "flow/own.h"\n',
            })
            found = check_includes.problems(base / "src")
            self.assertEqual(found, [
                'flow/climbs.cpp:1: #include "../quiz/draw.h" reaches up from flow/ to quiz/',
                'flow/climbs.cpp:2: #include "quiz/draw.h" reaches up from flow/ to quiz/',
                'flow/escapes.cpp:1: #include "../../outside.h" reaches outside src/',
                'flow/paged.cpp:1: #include "host/web/page.h" uses the browser\'s page layer from flow/',
                'host/engine.cpp:1: #include "sdl/window.h" uses the SDL backend from host/',
                'host/engine.cpp:2: #include <host/sdl/window.h> uses the SDL backend from host/',
            ])
            run = subprocess.run([sys.executable, str(ROOT / "tools/check_includes.py"), str(base / "src")],
                                 capture_output=True, text=True)
            self.assertEqual(run.returncode, 1)


if __name__ == "__main__":
    unittest.main()
