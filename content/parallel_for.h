// A small fork-join helper for the loader: decode and parse many files at once.
#pragma once

#include <cstddef>
#include <functional>

namespace nook {

// Runs work(i) for every i in [0, count) on up to the machine's hardware threads (the calling
// thread included). Waits for all of them, then rethrows the failure of the lowest index.
void parallelFor(std::size_t count, const std::function<void(std::size_t)>& work);

}  // namespace nook
