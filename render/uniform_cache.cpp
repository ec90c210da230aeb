/*
 * Fetches each uniform's location from GL on the first request for that name and serves later
 * requests from a map.
 */
#include "render/uniform_cache.h"

namespace nook::render {

GLint UniformCache::operator[](const char* name) {
  auto found = locations_.find(name);
  if (found == locations_.end()) found = locations_.emplace(name, glGetUniformLocation(program_, name)).first;
  return found->second;
}

}  // namespace nook::render
