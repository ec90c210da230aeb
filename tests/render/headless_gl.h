// A GL 3.3 core context without any window for the renderer's tests: EGL on Mesa's surfaceless
// platform (llvmpipe works on machines without a GPU). One context serves the whole test run.
#pragma once

#include <string>

namespace nook::render::testing {

// Makes the shared context current; false with a reason when the machine offers none.
bool useHeadlessGl(std::string& whyNot);

}  // namespace nook::render::testing

// Skips the test when no headless GL is available.
#define NOOK_NEED_GL()                                                           \
  do {                                                                           \
    std::string whyNot;                                                          \
    if (!::nook::render::testing::useHeadlessGl(whyNot)) GTEST_SKIP() << whyNot; \
  } while (false)
