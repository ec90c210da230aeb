/*
 * Turns the store's map into text and puts it on disk from a worker thread. submit replaces the
 * single pending snapshot and counts it in submitted_. run takes that snapshot under mutex_,
 * writes it with the lock released through writeFileAtomically, then records attempted_ and
 * failure_ and wakes flush through changed_. A failed snapshot goes back to pending unless a newer
 * one has arrived, and is retried after retryPause_ or sooner. The destructor sets stopping_, so
 * run makes one last attempt at whatever is pending and then returns.
 */
#include "shell/store_writer.h"

#include <cerrno>
#include <cstring>
#include <fcntl.h>
#include <stdexcept>
#include <unistd.h>

namespace nook {

namespace fs = std::filesystem;

namespace {

// Takes the saved error code, because the close calls made before it can change errno.
[[noreturn]] void failed(const std::string& what, int error) {
  throw std::runtime_error(what + ": " + std::strerror(error));
}

// Writes all bytes and flushes them to the disk; closes the descriptor either way.
void writeAndSync(int fd, const std::string& bytes, const fs::path& path) {
  std::size_t done = 0;
  while (done < bytes.size()) {
    const ssize_t n = ::write(fd, bytes.data() + done, bytes.size() - done);
    // An interrupted write is retried; a partial write moves done forward and the loop writes the
    // rest.
    if (n < 0 && errno == EINTR) continue;
    if (n < 0) {
      const int error = errno;
      ::close(fd);
      failed("cannot write " + path.string(), error);
    }
    done += static_cast<std::size_t>(n);
  }
  if (::fsync(fd) != 0) {
    const int error = errno;
    ::close(fd);
    failed("cannot flush " + path.string(), error);
  }
  // A failing close also fails the save, with its own errno.
  if (::close(fd) != 0) failed("cannot close " + path.string(), errno);
}

// Compact output, with no indentation.
std::string dumped(const nlohmann::json& value) {
  // Text that is not UTF-8 is written with replacement characters rather than not at all.
  return value.dump(-1, ' ', false, nlohmann::json::error_handler_t::replace);
}

}  // namespace

std::string storeText(const StoreValues& values) {
  // For example, {"a":1} becomes "{\n  \"a\": 1\n}\n" and an empty map becomes "{}\n"; keys are
  // dumped as JSON strings, so they come out quoted and escaped.
  std::string text = "{";
  const char* separator = "\n  ";
  for (const auto& [key, value] : values) {
    text += separator;
    text += dumped(nlohmann::json(key));
    text += ": ";
    text += dumped(*value);
    separator = ",\n  ";
  }
  text += values.empty() ? "}\n" : "\n}\n";
  return text;
}

void writeFileAtomically(const fs::path& path, const std::string& text) {
  std::error_code error;
  // error stays clear when there is no parent folder, so the check below fails only when a real
  // create fails.
  if (!path.parent_path().empty()) fs::create_directories(path.parent_path(), error);
  if (error) throw std::runtime_error("cannot create " + path.parent_path().string() + ": " + error.message());

  const fs::path temporary = path.string() + ".tmp";
  // O_TRUNC overwrites a ".tmp" left by an earlier crash; mode 0600 applies only when the file is
  // created.
  const int fd = ::open(temporary.c_str(), O_WRONLY | O_CREAT | O_TRUNC | O_CLOEXEC, 0600);
  if (fd < 0) failed("cannot write " + temporary.string(), errno);
  // If writing or syncing fails, the temporary is unlinked and the old file remains as it was.
  try {
    writeAndSync(fd, text, temporary);
  } catch (...) {
    ::unlink(temporary.c_str());
    throw;
  }
  // The temporary sits in the same folder, so rename replaces the file in one step.
  if (::rename(temporary.c_str(), path.c_str()) != 0) {
    const int renameError = errno;
    ::unlink(temporary.c_str());
    failed("cannot replace " + path.string(), renameError);
  }
  // The rename itself is made durable by flushing the folder.
  const int folder = ::open(path.parent_path().c_str(), O_RDONLY | O_DIRECTORY | O_CLOEXEC);
  // Flushing the folder is best effort: if it cannot be opened or synced, the save still counts as
  // done.
  if (folder >= 0) {
    ::fsync(folder);
    ::close(folder);
  }
}

StoreWriter::StoreWriter(fs::path path, std::chrono::milliseconds retryPause)
    : path_(std::move(path)), retryPause_(retryPause), thread_([this] { run(); }) {}

StoreWriter::~StoreWriter() {
  {
    std::lock_guard lock(mutex_);
    // Set under the lock so run cannot check its condition and then miss the wake-up.
    stopping_ = true;
  }
  changed_.notify_all();
  // join waits for the final attempt to finish.
  thread_.join();
}

void StoreWriter::submit(StoreValues snapshot) {
  {
    std::lock_guard lock(mutex_);
    // An older snapshot that has not been written yet is dropped here.
    pending_ = std::move(snapshot);
    ++submitted_;
  }
  changed_.notify_all();
}

void StoreWriter::flush() {
  std::unique_lock lock(mutex_);
  // wanted is fixed now, so later submits do not lengthen this wait. Because attempted_ also
  // advances on a failed attempt, flush returns after a failure too.
  const std::uint64_t wanted = submitted_;
  changed_.wait(lock, [&] { return !writing_ && attempted_ >= wanted; });
}

std::optional<std::string> StoreWriter::failure() const {
  std::lock_guard lock(mutex_);
  return failure_;
}

void StoreWriter::run() {
  std::unique_lock lock(mutex_);
  while (true) {
    changed_.wait(lock, [this] { return pending_ || stopping_; });
    // Stopping with nothing pending ends the thread.
    if (!pending_) return;
    // Read before the write: if stopping_ was already set, this is the final attempt.
    const bool lastAttempt = stopping_;
    StoreValues snapshot = std::move(*pending_);
    pending_.reset();
    // generation covers every snapshot this one replaced, so a flush waiting on any of them is
    // released.
    const std::uint64_t generation = submitted_;
    writing_ = true;
    // Unlocked so submit, flush and failure() never wait on the disk.
    lock.unlock();
    std::optional<std::string> failure;
    try {
      writeFileAtomically(path_, storeText(snapshot));
    } catch (const std::exception& error) {
      failure = error.what();
    }
    lock.lock();
    writing_ = false;
    attempted_ = generation;
    failure_ = failure;
    changed_.notify_all();
    // On success failure_ is now empty and the loop goes back to waiting.
    if (!failure) continue;
    // A newer snapshot waiting in pending_ takes precedence over retrying the failed one.
    if (!pending_) pending_ = std::move(snapshot);
    // While stopping, only one attempt is made.
    if (lastAttempt) return;
    // Tried again after the pause, or at once for a newer snapshot or the end of the run.
    changed_.wait_for(lock, retryPause_, [&] { return stopping_ || submitted_ != generation; });
  }
}

}  // namespace nook
