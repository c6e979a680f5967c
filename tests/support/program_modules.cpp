// The test programs live in build/tests, away from the modules the game finds beside itself in
// build/src: they are pointed at the build's own, unless the environment already names one.
#include <cstdlib>

namespace {
const bool pointed = [] {
    setenv("JIEDAI_FORMULA_MODULE", JIEDAI_FORMULA_MODULE_FILE, 0);
    setenv("JIEDAI_HTTP_MODULE", JIEDAI_HTTP_MODULE_FILE, 0);
    return true;
}();
}  // namespace
