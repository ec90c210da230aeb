// The origin of an address (scheme, host and port, the default port written out), for the rule
// that a download follows a redirect only to where it already was: a content server cannot
// send the update check to another server, nor from https to plain http.
#pragma once

#include <optional>
#include <string>
#include <string_view>

namespace nook {

// "https://example.test:443" for "https://Example.test/a?b"; none for an address that is not
// a plain http or https address with a host (user information counts against it).
std::optional<std::string> originOf(std::string_view url);

// Whether a download at `from` may follow a redirect to `to`, which may be relative to `from`.
bool redirectAllowed(std::string_view from, std::string_view to);

// The redirect target resolved against the address that answered it; none when it is no address.
std::optional<std::string> resolvedAgainst(std::string_view from, std::string_view to);

}  // namespace nook
