// HTTP GET for content updates, over libcurl's multi interface: several transfers at once,
// each with its own timeout and a bound on the answer's size, all abortable.
#pragma once

#include <atomic>
#include <cstddef>
#include <functional>
#include <optional>
#include <string>

namespace nook {

struct HttpRequest {
  std::string url;
  long timeoutMs = 8000;
  // Answers longer than this fail; a hostile or broken server must not exhaust memory.
  std::size_t maxBytes = 0;
  // A bundle file's path: an answer longer than `maxBytes` then fails with
  // "<label>: size mismatch" instead of "<url>: answer is larger than <maxBytes> bytes".
  std::string label;
};

// Failures are ContentError: "<url>: <status>" for an answer outside 200..299,
// "<url>: timed out after <ms> ms", an answer longer than `maxBytes` (see `label`),
// "<url>: <transport error>", and "content update was stopped" once `stop` is set.

// Fetches one address and answers its body.
std::string fetchBytes(const HttpRequest& request, const std::atomic<bool>* stop = nullptr);

// Runs up to `parallel` transfers at once. `next` hands out requests until it answers none;
// `received` gets every body on this thread. The first failure (of a transfer or of
// `received`) aborts the transfers still running, `next` is not asked again, and it is thrown.
void fetchEach(int parallel, const std::function<std::optional<HttpRequest>()>& next,
               const std::function<void(const HttpRequest&, std::string body)>& received,
               const std::atomic<bool>* stop = nullptr);

}  // namespace nook
