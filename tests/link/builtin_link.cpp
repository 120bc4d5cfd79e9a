// These tests drive the link libraries' backend linked into the test program, not the module the
// editor and fontconv load beside themselves (the fontconv tests cover that one).
#include "link/backend.h"

namespace {

const bool kBuiltin = (calclink::useBackend(&calclink::tiBackend()), true);

} // namespace
