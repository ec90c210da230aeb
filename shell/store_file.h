// The per-user key-value store file: one JSON object of text values. It is read once when
// loaded and written whole on every save, away from the window's thread (see StoreWriter).
//
// Nothing on disk can stop the store: a file that cannot be read or holds no JSON object is
// moved aside as "<name>.broken-<UTC time>" (kept for the user, never deleted) and the store
// starts empty, so saving works again. Temporary files that a crash left behind are removed
// when the store loads. Trouble that the user should hear about is answered by trouble().
#pragma once

#include <chrono>
#include <filesystem>
#include <memory>
#include <optional>
#include <string>
#include <string_view>

#include <nlohmann/json.hpp>

#include "shell/store_writer.h"

namespace nook {

struct StoreTrouble {
  std::string setAside;    // the name a damaged store file was moved to at load, or ""
  std::string unwritable;  // why the latest save failed (it is tried again), or ""
};

class StoreFile {
 public:
  explicit StoreFile(std::filesystem::path path,
                     std::chrono::milliseconds retryPause = std::chrono::milliseconds(5000));

  // Reads the file (a missing file is an empty store), setting a damaged one aside.
  void load();
  // Hands the current values to the writer and returns at once.
  void save();
  // Waits until the saves asked for so far are written or have failed.
  void flush();

  const nlohmann::json* find(std::string_view key) const;
  void set(const std::string& key, nlohmann::json value);
  bool erase(std::string_view key);
  void clear() { values_.clear(); }
  const StoreValues& values() const { return values_; }

  const std::filesystem::path& path() const { return path_; }
  StoreTrouble trouble() const;

 private:
  // Moves the damaged file aside; false when it cannot be moved.
  bool setDamagedAside();

  std::filesystem::path path_;
  std::chrono::milliseconds retryPause_;
  StoreValues values_;
  // A damaged file that could not be moved aside yet: nothing may replace it until it is.
  bool damagedInPlace_ = false;
  std::string setAside_;
  std::string notSetAside_;              // why the damaged file could not be moved aside
  std::unique_ptr<StoreWriter> writer_;  // made on the first save
};

// "game.json.broken-20250602T030405Z" for a file damaged at that UTC time.
std::string brokenName(const std::string& fileName, std::chrono::system_clock::time_point when);

}  // namespace nook
