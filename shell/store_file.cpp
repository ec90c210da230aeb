#include "shell/store_file.h"

#include <cerrno>
#include <cstring>
#include <fcntl.h>
#include <fstream>
#include <sstream>
#include <stdexcept>
#include <string>
#include <unistd.h>

#include "core/json_read.h"

namespace nook {

namespace fs = std::filesystem;

namespace {

[[noreturn]] void failed(const std::string& what, int error) {
  throw std::runtime_error(what + ": " + std::strerror(error));
}

// Writes all bytes and flushes them to the disk; closes the descriptor either way.
void writeAndSync(int fd, const std::string& bytes, const fs::path& path) {
  std::size_t done = 0;
  while (done < bytes.size()) {
    const ssize_t n = ::write(fd, bytes.data() + done, bytes.size() - done);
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
  if (::close(fd) != 0) failed("cannot close " + path.string(), errno);
}

}  // namespace

void StoreFile::load() {
  std::error_code missing;
  if (!fs::exists(path_, missing)) {
    values_ = nlohmann::json::object();
    return;
  }
  std::ifstream in(path_, std::ios::binary);
  if (!in) throw std::runtime_error("cannot read " + path_.string());
  std::ostringstream text;
  text << in.rdbuf();
  const std::string bytes = text.str();
  const bool readable = jsonNestsWithin(bytes);
  auto parsed = readable ? nlohmann::json::parse(bytes, nullptr, false) : nlohmann::json();
  if (!readable || parsed.is_discarded() || !parsed.is_object())
    throw std::runtime_error(path_.string() + " does not hold a JSON object");
  values_ = std::move(parsed);
}

void StoreFile::save() const {
  std::error_code error;
  if (!path_.parent_path().empty()) fs::create_directories(path_.parent_path(), error);
  if (error) throw std::runtime_error("cannot create " + path_.parent_path().string() + ": " + error.message());

  const fs::path temporary = path_.string() + ".tmp";
  const int fd = ::open(temporary.c_str(), O_WRONLY | O_CREAT | O_TRUNC | O_CLOEXEC, 0600);
  if (fd < 0) failed("cannot write " + temporary.string(), errno);
  try {
    writeAndSync(fd, values_.dump(2) + "\n", temporary);
  } catch (...) {
    ::unlink(temporary.c_str());
    throw;
  }
  if (::rename(temporary.c_str(), path_.c_str()) != 0) {
    const int renameError = errno;
    ::unlink(temporary.c_str());
    failed("cannot replace " + path_.string(), renameError);
  }
  // The rename itself is made durable by flushing the folder.
  const int folder = ::open(path_.parent_path().c_str(), O_RDONLY | O_DIRECTORY | O_CLOEXEC);
  if (folder >= 0) {
    ::fsync(folder);
    ::close(folder);
  }
}

}  // namespace nook
