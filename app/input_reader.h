// Reads standard input line by line on its own thread and hands each line to the main thread
// as a task. The automation interface listens this way; the end of input is reported once.
#pragma once

#include <cstddef>
#include <functional>
#include <memory>
#include <string>

#include "core/event_loop.h"

namespace nook {

// Longest line handed on whole (bytes). A request is a few hundred bytes; a megabyte leaves
// room for any real one while a stream without newlines cannot take all memory. A longer line
// is handed on cut to one byte more than this, so the listener can tell and refuse it.
inline constexpr std::size_t maxInputLineBytes = 1 << 20;

class InputReader {
 public:
  // `onLine` and `onClosed` run on the main thread, inside loop tasks.
  InputReader(EventLoop& loop, std::function<void(std::string line)> onLine, std::function<void()> onClosed);
  // Stops delivering. The reading thread may stay blocked in its read until the process ends;
  // it owns nothing of this object's, so that is harmless.
  ~InputReader();
  InputReader(const InputReader&) = delete;
  InputReader& operator=(const InputReader&) = delete;

 private:
  struct Shared;
  std::shared_ptr<Shared> shared_;
};

}  // namespace nook
