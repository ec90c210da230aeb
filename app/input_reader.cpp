#include "app/input_reader.h"

#include <iostream>
#include <mutex>
#include <thread>

namespace nook {

struct InputReader::Shared {
  std::mutex mutex;
  EventLoop* loop = nullptr;  // cleared when the reader goes away; guarded by mutex
  std::function<void(std::string)> onLine;
  std::function<void()> onClosed;
};

InputReader::InputReader(EventLoop& loop, std::function<void(std::string)> onLine, std::function<void()> onClosed)
    : shared_(std::make_shared<Shared>()) {
  shared_->loop = &loop;
  shared_->onLine = std::move(onLine);
  shared_->onClosed = std::move(onClosed);
  std::thread([shared = shared_] {
    // Tasks check `loop` again on the main thread: the reader may be gone by the time they run.
    auto deliver = [&](Task task) {
      std::lock_guard lock(shared->mutex);
      if (shared->loop) shared->loop->post(std::move(task));
    };
    std::string line;
    std::streambuf& in = *std::cin.rdbuf();
    for (int c = in.sbumpc(); c != std::char_traits<char>::eof(); c = in.sbumpc()) {
      if (c != '\n') {
        if (line.size() <= maxInputLineBytes) line.push_back(static_cast<char>(c));
        continue;
      }
      deliver([shared, line] {
        if (shared->loop) shared->onLine(line);
      });
      line.clear();
    }
    // Like getline, a last line without its newline still counts.
    if (!line.empty()) {
      deliver([shared, line] {
        if (shared->loop) shared->onLine(line);
      });
    }
    deliver([shared] {
      if (shared->loop) shared->onClosed();
    });
  }).detach();
}

InputReader::~InputReader() {
  std::lock_guard lock(shared_->mutex);
  shared_->loop = nullptr;
}

}  // namespace nook
