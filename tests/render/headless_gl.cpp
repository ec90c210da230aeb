/*
 * Creates one headless GL context the first time it is asked for and keeps it, or the text of its
 * creation error, for the whole run. Each call makes that context current again.
 */
#include "tests/render/headless_gl.h"

#include <memory>
#include <stdexcept>

#include "platform/headless_context.h"

namespace nook::render::testing {

namespace {

struct Shared {
  std::unique_ptr<platform::HeadlessContext> context;
  std::string error;
};

Shared create() {
  Shared out;
  try {
    out.context = std::make_unique<platform::HeadlessContext>();
  } catch (const std::runtime_error& error) {
    out.error = error.what();
  }
  return out;
}

}  // namespace

bool useHeadlessGl(std::string& whyNot) {
  static Shared shared = create();
  whyNot = shared.error;
  if (!shared.context) return false;
  shared.context->makeCurrent();
  return true;
}

}  // namespace nook::render::testing
