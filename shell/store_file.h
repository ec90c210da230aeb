// The per-user key-value store file: one JSON object of text values. It is read once when
// loaded and rewritten whole on every save, atomically: the new text goes to a temporary file
// beside it, is flushed to disk, then renamed over the old file, so a crash or a full disk
// leaves either the old or the new content, never a truncated file.
#pragma once

#include <filesystem>
#include <optional>

#include <nlohmann/json.hpp>

namespace nook {

class StoreFile {
 public:
  explicit StoreFile(std::filesystem::path path) : path_(std::move(path)) {}

  // Reads the file; a missing file is an empty store. Throws std::runtime_error when the file
  // cannot be read or is not a JSON object (it is then left as it is).
  void load();
  // Writes the store; throws std::runtime_error on any failure, leaving the old file intact.
  void save() const;

  nlohmann::json& values() { return values_; }
  const std::filesystem::path& path() const { return path_; }

 private:
  std::filesystem::path path_;
  nlohmann::json values_ = nlohmann::json::object();
};

}  // namespace nook
