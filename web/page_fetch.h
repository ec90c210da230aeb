// HTTP GET through the page's fetch, with an AbortController timeout and a bound on the
// answer's size. The answer comes back in a later loop turn.
#pragma once

#include <cstddef>
#include <functional>
#include <string>

namespace nook::web {

// `done` gets the body, or the failure in the desktop's words: "<url>: <status>",
// "<url>: timed out after <ms> ms", "<url>: answer is larger than <n> bytes", "<url>: <error>".
void fetchBytes(const std::string& url, long timeoutMs, std::size_t maxBytes,
                std::function<void(bool ok, std::string bodyOrError)> done);

}  // namespace nook::web
