// A loopback address that accepts connections and never answers: a content server that keeps
// the update check waiting until its own time limit, so the boot stays in "checking" for a while.
#pragma once

#include <string>
#include <unistd.h>

#include <arpa/inet.h>
#include <netinet/in.h>
#include <sys/socket.h>

namespace nook::testing {

class SilentServer {
 public:
  SilentServer() {
    socket_ = ::socket(AF_INET, SOCK_STREAM, 0);
    sockaddr_in address{};
    address.sin_family = AF_INET;
    address.sin_addr.s_addr = htonl(INADDR_LOOPBACK);
    address.sin_port = 0;
    socklen_t length = sizeof address;
    if (socket_ < 0 || ::bind(socket_, reinterpret_cast<sockaddr*>(&address), sizeof address) != 0 ||
        ::listen(socket_, 16) != 0 || ::getsockname(socket_, reinterpret_cast<sockaddr*>(&address), &length) != 0)
      return;
    port_ = ntohs(address.sin_port);
  }
  ~SilentServer() {
    if (socket_ >= 0) ::close(socket_);
  }
  SilentServer(const SilentServer&) = delete;
  SilentServer& operator=(const SilentServer&) = delete;

  // The API base to hand the program; empty when no socket could be opened.
  std::string apiBase() const { return port_ ? "http://127.0.0.1:" + std::to_string(port_) + "/api" : ""; }

 private:
  int socket_ = -1;
  int port_ = 0;
};

}  // namespace nook::testing
