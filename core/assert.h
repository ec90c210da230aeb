// NOOK_ASSERT(condition, message): a check against misuse by the program itself (a clip popped
// that was never pushed, a pose index out of range), never against outside input, which gets
// a clear error instead. It stays on in every build, the release build the tests run included:
// the checks are cheap, and a broken contract should stop the program where it broke rather
// than draw or store something wrong later.
#pragma once

namespace nook::detail {

[[noreturn]] void assertionFailed(const char* condition, const char* message, const char* file, int line);

}  // namespace nook::detail

#define NOOK_ASSERT(condition, message)                                                         \
  do {                                                                                          \
    if (!(condition)) ::nook::detail::assertionFailed(#condition, message, __FILE__, __LINE__); \
  } while (false)
