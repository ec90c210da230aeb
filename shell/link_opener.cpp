#include "shell/link_opener.h"

#include <algorithm>
#include <spawn.h>
#include <stdexcept>
#include <unistd.h>

#include <sys/wait.h>

#include "shell/lower_case.h"

extern char** environ;

namespace nook {

namespace {

bool plainAscii(std::string_view url) {
  return std::all_of(url.begin(), url.end(), [](char c) {
    const auto byte = static_cast<unsigned char>(c);
    return byte > 0x20 && byte < 0x7f && c != '\\';
  });
}

}  // namespace

bool linkAllowed(const LinkAllowList& allow, std::string_view url) {
  if (url.empty() || !plainAscii(url)) return false;
  for (const auto& exact : allow.exactAddresses)
    if (!exact.empty() && url == exact) return true;

  constexpr std::string_view scheme = "https://";
  if (url.size() < scheme.size() || lowerCase(url.substr(0, scheme.size())) != scheme) return false;
  const std::string_view rest = url.substr(scheme.size());
  const auto authorityEnd = rest.find_first_of("/?#");
  // The pattern's "/*" takes every path, query and fragment; only the host decides.
  const std::string host = lowerCase(rest.substr(0, authorityEnd));
  return std::find(allow.hosts.begin(), allow.hosts.end(), host) != allow.hosts.end();
}

void LinkOpener::open(std::string_view url) const {
  if (!linkAllowed(allow_, url))
    throw std::runtime_error("url not allowed on the configured scope: " + std::string(url));

  // A short-lived child starts the launcher and leaves at once, so the launcher is adopted by
  // init and never lingers as a zombie of the game; the child's status tells whether it started.
  const std::string address(url);
  const pid_t child = ::fork();
  if (child < 0) throw std::runtime_error("cannot open the link: no process could be started");
  if (child == 0) {
    char* argv[] = {const_cast<char*>(launcher_.c_str()), const_cast<char*>(address.c_str()), nullptr};
    pid_t launcher = 0;
    ::_exit(::posix_spawnp(&launcher, launcher_.c_str(), nullptr, nullptr, argv, environ) == 0 ? 0 : 1);
  }
  int status = 0;
  while (::waitpid(child, &status, 0) < 0 && errno == EINTR) {
  }
  if (!WIFEXITED(status) || WEXITSTATUS(status) != 0)
    throw std::runtime_error("cannot open the link: " + launcher_ + " could not be started");
}

}  // namespace nook
