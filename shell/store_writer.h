// Writes the store file away from the window's thread. The newest snapshot wins: a save asked
// for while another is being written replaces any snapshot still waiting, so a burst of saves
// costs one or two writes and the frames never wait for the disk. A failed write is kept and
// tried again after a pause, or at once when a newer snapshot arrives.
#pragma once

#include <chrono>
#include <condition_variable>
#include <cstdint>
#include <filesystem>
#include <map>
#include <memory>
#include <mutex>
#include <optional>
#include <string>
#include <thread>

#include <nlohmann/json.hpp>

namespace nook {

// The store's members. Values are shared and never changed in place, so a snapshot is a copy
// of the map alone, however large the values are.
using StoreValues = std::map<std::string, std::shared_ptr<const nlohmann::json>, std::less<>>;

// The file's text: one JSON object, a member per line.
std::string storeText(const StoreValues& values);

// Replaces the file atomically: the text goes to "<file>.tmp" beside it, is flushed to disk and
// renamed over the file, so a crash or a full disk leaves the old or the new content, never a
// mix. Creates the folder when missing. Throws std::runtime_error, leaving the old file intact.
void writeFileAtomically(const std::filesystem::path& path, const std::string& text);

class StoreWriter {
 public:
  explicit StoreWriter(std::filesystem::path path,
                       std::chrono::milliseconds retryPause = std::chrono::milliseconds(5000));
  // Writes what is still waiting (one attempt), then stops.
  ~StoreWriter();
  StoreWriter(const StoreWriter&) = delete;
  StoreWriter& operator=(const StoreWriter&) = delete;

  void submit(StoreValues snapshot);
  // Waits until every submitted snapshot is on disk or the latest attempt failed.
  void flush();
  // Why the latest attempt failed; none once a write succeeded.
  std::optional<std::string> failure() const;

 private:
  void run();

  const std::filesystem::path path_;
  const std::chrono::milliseconds retryPause_;
  mutable std::mutex mutex_;
  std::condition_variable changed_;
  std::optional<StoreValues> pending_;
  std::uint64_t submitted_ = 0;  // snapshots handed in so far
  std::uint64_t attempted_ = 0;  // the count at the snapshot last written or tried
  bool writing_ = false;
  bool stopping_ = false;
  std::optional<std::string> failure_;
  std::thread thread_;  // last: starts once everything above is ready
};

}  // namespace nook
