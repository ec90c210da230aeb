// mpg123 reading the track from memory through replaced reader callbacks, so the decoder can
// seek back to the start for the loop.
#include "ui/mp3_loop.h"

#include <algorithm>
#include <cstdio>
#include <cstring>
#include <mutex>

#include <mpg123.h>

namespace nook::ui {

namespace {

ssize_t readMemory(void* handle, void* buffer, size_t count) {
  auto* memory = static_cast<Mp3Loop::Memory*>(handle);
  const std::size_t left = memory->bytes.size() - memory->position;
  const std::size_t n = std::min(count, left);
  std::memcpy(buffer, memory->bytes.data() + memory->position, n);
  memory->position += n;
  return static_cast<ssize_t>(n);
}

off_t seekMemory(void* handle, off_t offset, int whence) {
  auto* memory = static_cast<Mp3Loop::Memory*>(handle);
  const auto size = static_cast<off_t>(memory->bytes.size());
  off_t base = 0;
  if (whence == SEEK_CUR)
    base = static_cast<off_t>(memory->position);
  else if (whence == SEEK_END)
    base = size;
  const off_t target = base + offset;
  if (target < 0 || target > size) return -1;
  memory->position = static_cast<std::size_t>(target);
  return target;
}

bool libraryReady() {
  static std::once_flag once;
  static bool ready = false;
  std::call_once(once, [] { ready = mpg123_init() == MPG123_OK; });
  return ready;
}

}  // namespace

std::unique_ptr<Mp3Loop> Mp3Loop::open(std::string bytes) {
  if (!libraryReady()) return nullptr;
  std::unique_ptr<Mp3Loop> loop(new Mp3Loop());
  loop->memory_.bytes = std::move(bytes);
  int error = 0;
  loop->handle_ = mpg123_new(nullptr, &error);
  if (!loop->handle_) return nullptr;
  mpg123_handle* h = loop->handle_;
  mpg123_param(h, MPG123_FLAGS, MPG123_GAPLESS | MPG123_QUIET | MPG123_FORCE_STEREO | MPG123_FORCE_FLOAT, 0);
  mpg123_format_none(h);
  const long* rates = nullptr;
  size_t rateCount = 0;
  mpg123_rates(&rates, &rateCount);
  for (size_t i = 0; i < rateCount; ++i) mpg123_format(h, rates[i], MPG123_STEREO, MPG123_ENC_FLOAT_32);
  if (mpg123_replace_reader_handle(h, &readMemory, &seekMemory, nullptr) != MPG123_OK) return nullptr;
  if (mpg123_open_handle(h, &loop->memory_) != MPG123_OK) return nullptr;
  long rate = 0;
  int channels = 0;
  int encoding = 0;
  if (mpg123_getformat(h, &rate, &channels, &encoding) != MPG123_OK) return nullptr;
  if (channels != 2 || encoding != MPG123_ENC_FLOAT_32 || rate <= 0) return nullptr;
  // Lock the format so the whole track decodes the same way.
  mpg123_format_none(h);
  mpg123_format(h, rate, MPG123_STEREO, MPG123_ENC_FLOAT_32);
  loop->rate_ = static_cast<int>(rate);
  // The length comes from the encoder's info frame when there is one (no scan of the whole
  // file, so the first play does not stall); a track that yields nothing is no music.
  const off_t length = mpg123_length(h);
  if (length <= 0 || mpg123_seek(h, 0, SEEK_SET) < 0) return nullptr;
  loop->length_ = static_cast<std::size_t>(length);
  return loop;
}

Mp3Loop::~Mp3Loop() {
  if (handle_) {
    mpg123_close(handle_);
    mpg123_delete(handle_);
  }
}

void Mp3Loop::read(float* samples, std::size_t frames) {
  auto* out = reinterpret_cast<unsigned char*>(samples);
  std::size_t wanted = frames * 2 * sizeof(float);
  bool wrappedEmpty = false;  // a wrap with nothing decoded since: the track cannot play
  while (wanted > 0 && !broken_) {
    size_t done = 0;
    const int result = mpg123_read(handle_, out, wanted, &done);
    out += done;
    wanted -= done;
    if (done > 0) wrappedEmpty = false;
    if (result == MPG123_OK || result == MPG123_NEW_FORMAT) {
      if (done == 0 && result == MPG123_OK) broken_ = true;
      continue;
    }
    if (result == MPG123_DONE && !wrappedEmpty) {
      wrappedEmpty = true;
      if (mpg123_seek(handle_, 0, SEEK_SET) >= 0) continue;
    }
    broken_ = true;
  }
  std::memset(out, 0, wanted);
}

// The bytes are decoded in open(), so the track never fails after it has been answered.
TrackOpener mp3Track(std::function<std::optional<std::string>()> read) {
  return [read = std::move(read)](const TrackFailed&) -> std::unique_ptr<MusicTrack> {
    std::optional<std::string> bytes = read();
    if (!bytes) return nullptr;
    return Mp3Loop::open(std::move(*bytes));
  };
}

}  // namespace nook::ui
