// Opens links outside the game with the system's default handler, for addresses on the
// allow-list only: any https address on the product web site host or the maker's second host,
// and the store review address of the channel the shell reports. The address reaches the
// handler as one argument of an argument vector, never through a shell.
#pragma once

#include <string>
#include <string_view>
#include <vector>

namespace nook {

struct LinkAllowList {
  std::vector<std::string> hosts;           // "https://" + host + "/*"
  std::vector<std::string> exactAddresses;  // e.g. the store review address, matched whole
};

// Whether the address is on the allow-list. The host must be exactly an allowed host: no user
// information, no port, no look-alike suffix; addresses with spaces, control characters,
// backslashes or non-ASCII bytes are refused outright so that no other URL parser can read a
// different host out of them.
bool linkAllowed(const LinkAllowList& allow, std::string_view url);

class LinkOpener {
 public:
  // launcher: the program that opens an address, given it as its only argument.
  explicit LinkOpener(LinkAllowList allow, std::string launcher = "xdg-open")
      : allow_(std::move(allow)), launcher_(std::move(launcher)) {}

  // Throws std::runtime_error with the refusal or the launch failure.
  void open(std::string_view url) const;

 private:
  LinkAllowList allow_;
  std::string launcher_;
};

}  // namespace nook
