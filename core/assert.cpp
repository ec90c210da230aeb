// Where a broken contract ends the program: the message on standard error, then abort, so a
// test run or a debugger stops at the place.
#include "core/assert.h"

#include <cstdio>
#include <cstdlib>

namespace nook::detail {

void assertionFailed(const char* condition, const char* message, const char* file, int line) {
  std::fprintf(stderr, "%s:%d: %s (%s)\n", file, line, message, condition);
  std::fflush(stderr);
  std::abort();
}

}  // namespace nook::detail
