// A GL 3.3 core context without any window for the renderer's tests and benchmark, made by the
// program's own headless context (platform/headless_context.h). One context serves the whole run.
#pragma once

#include <string>

namespace nook::render::testing {

// Makes the shared context current; false with the reason when the machine offers none.
bool useHeadlessGl(std::string& whyNot);

}  // namespace nook::render::testing

// Fails the test when no headless GL is available: a machine that cannot draw is a fault to
// see, not a reason to pass quietly.
#define NOOK_NEED_GL()                                                                                  \
  do {                                                                                                  \
    std::string whyNot;                                                                                 \
    if (!::nook::render::testing::useHeadlessGl(whyNot)) FAIL() << "headless GL is needed: " << whyNot; \
  } while (false)
