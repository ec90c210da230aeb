/*
 * Keeps the store's members in memory and ties them to one file on disk. load finishes any pending
 * write, removes a leftover ".tmp", reads the whole file through readObject and moves an
 * unreadable one aside under a brokenName. save hands a snapshot of values_ to a StoreWriter made
 * on first use, which writes on its own thread. While damagedInPlace_ is set every save is held
 * back, and trouble() reports the set-aside name and why the latest save failed.
 */
#include "shell/store_file.h"

#include <cerrno>
#include <cstring>
#include <ctime>
#include <fstream>
#include <sstream>
#include <stdexcept>

#include "core/json_read.h"

namespace nook {

namespace fs = std::filesystem;

namespace {

// The file's object, or none when it cannot be read or is not one. A missing file is an empty
// object.
std::optional<nlohmann::json> readObject(const fs::path& path) {
  std::error_code error;
  // symlink_status examines a link at the path itself rather than its target; any error other than
  // "not found" makes the file unreadable.
  const auto status = fs::symlink_status(path, error);
  if (error && error != std::errc::no_such_file_or_directory) return std::nullopt;
  // A missing file is an empty object, so a first run starts empty and is not treated as damaged.
  if (!fs::exists(status)) return nlohmann::json::object();
  std::ifstream in(path, std::ios::binary);
  if (!in) return std::nullopt;
  std::ostringstream text;
  text << in.rdbuf();
  if (in.bad()) return std::nullopt;
  std::optional<nlohmann::json> parsed = parseJsonLimited(text.str());
  // A parse failure and a top level that is not an object, such as an array, both count as damage.
  if (!parsed || !parsed->is_object()) return std::nullopt;
  return parsed;
}

}  // namespace

std::string brokenName(const std::string& fileName, std::chrono::system_clock::time_point when) {
  const std::time_t seconds = std::chrono::system_clock::to_time_t(when);
  std::tm utc{};
  // gmtime_r gives UTC, so the name does not depend on the local zone; the 16-character stamp fits
  // the 32-byte buffer.
  gmtime_r(&seconds, &utc);
  char stamp[32];
  std::strftime(stamp, sizeof stamp, "%Y%m%dT%H%M%SZ", &utc);
  return fileName + ".broken-" + stamp;
}

StoreFile::StoreFile(fs::path path, std::chrono::milliseconds retryPause)
    : path_(std::move(path)), retryPause_(retryPause) {}

void StoreFile::load() {
  // Waits for any write in flight, so the writer is not using the ".tmp" file while it is removed
  // below, and no write lands after the file is read.
  if (writer_) writer_->flush();
  // A save cut short leaves its temporary file; the store file itself is whole either way.
  std::error_code ignored;
  const fs::path temporary = path_.string() + ".tmp";
  // Only a regular file is removed; a link or folder named ".tmp" is left alone.
  if (fs::is_regular_file(fs::symlink_status(temporary, ignored))) fs::remove(temporary, ignored);

  values_.clear();
  damagedInPlace_ = false;
  std::optional<nlohmann::json> object = readObject(path_);
  if (!object) {
    // The flag is set before the move is tried, so if the move fails, saves stay blocked and the
    // damaged file is not overwritten.
    damagedInPlace_ = true;
    setDamagedAside();
    return;
  }
  for (auto& [key, value] : object->items())
    values_.emplace(key, std::make_shared<const nlohmann::json>(std::move(value)));
}

bool StoreFile::setDamagedAside() {
  // Two damaged files in one second get distinct names rather than one replacing the other.
  const std::string base = brokenName(path_.filename().string(), std::chrono::system_clock::now());
  fs::path aside = path_.parent_path() / base;
  std::error_code error;
  // When the base name is taken, "-2", "-3" and so on are appended until a free name is found.
  for (int n = 2; fs::exists(fs::symlink_status(aside, error)); ++n)
    aside = path_.parent_path() / (base + "-" + std::to_string(n));
  // On failure the errno text is kept for trouble(), and damagedInPlace_ keeps its value.
  if (::rename(path_.c_str(), aside.c_str()) != 0) {
    notSetAside_ = "cannot move the unreadable " + path_.string() + " aside: " + std::strerror(errno);
    return false;
  }
  damagedInPlace_ = false;
  notSetAside_.clear();
  setAside_ = aside.filename().string();
  return true;
}

void StoreFile::save() {
  // Writing over a damaged file that is still in place would delete it.
  if (damagedInPlace_ && !setDamagedAside()) return;
  if (!writer_) writer_ = std::make_unique<StoreWriter>(path_, retryPause_);
  // The snapshot copies only the map and its shared pointers, not the JSON values.
  writer_->submit(values_);
}

void StoreFile::flush() {
  if (writer_) writer_->flush();
}

const nlohmann::json* StoreFile::find(std::string_view key) const {
  const auto found = values_.find(key);
  return found == values_.end() ? nullptr : found->second.get();
}

void StoreFile::set(const std::string& key, nlohmann::json value) {
  // A new shared value replaces the old one instead of changing it, so snapshots already handed to
  // the writer keep what they saw.
  values_[key] = std::make_shared<const nlohmann::json>(std::move(value));
}

bool StoreFile::erase(std::string_view key) {
  const auto found = values_.find(key);
  if (found == values_.end()) return false;
  values_.erase(found);
  return true;
}

StoreTrouble StoreFile::trouble() const {
  StoreTrouble trouble;
  trouble.setAside = setAside_;
  // A damaged file left in place is reported first; otherwise the writer's latest failure, or ""
  // when there is none.
  if (damagedInPlace_)
    trouble.unwritable = notSetAside_;
  else if (writer_)
    trouble.unwritable = writer_->failure().value_or("");
  return trouble;
}

}  // namespace nook
