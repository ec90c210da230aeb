// Downloads follow a redirect only within their origin: a content server cannot hand the
// update check to another server, another port, or plain http.
#include <httplib.h>
#include <memory>
#include <string>
#include <thread>

#include <gtest/gtest.h>

#include "content/http_fetch.h"
#include "content/url_origin.h"
#include "content_test_support.h"

namespace nook {
namespace {

using testing::failureOf;

// A loopback server that answers "/target" with its name and "/go?to=<address>" with a 302
// to that address.
class RedirectingServer {
 public:
  // Binding to any free loopback port before the listening thread starts gives a known port at
  // once and keeps two servers in one test from colliding.
  explicit RedirectingServer(std::string name) {
    server_.Get("/target", [name](const httplib::Request&, httplib::Response& response) {
      response.set_content(name, "text/plain");
    });
    // Copies the to parameter into Location unchanged, so a test can send a relative, absolute,
    // scheme-relative or foreign target.
    server_.Get("/go", [](const httplib::Request& request, httplib::Response& response) {
      response.status = 302;
      response.set_header("Location", request.get_param_value("to"));
    });
    port_ = server_.bind_to_any_port("127.0.0.1");
    thread_ = std::thread([this] { server_.listen_after_bind(); });
  }
  // stop() makes listen_after_bind return on the server thread. Only then can join finish; joining
  // first would block forever.
  ~RedirectingServer() {
    server_.stop();
    thread_.join();
  }
  int port() const { return port_; }
  std::string base() const { return "http://127.0.0.1:" + std::to_string(port_); }
  std::string redirectTo(const std::string& address) const {
    // Query-encodes the target so its own ?, / and : stay inside the single to value, even when it
    // is itself a /go address.
    return base() + "/go?to=" + httplib::detail::encode_query_param(address);
  }

 private:
  httplib::Server server_;
  std::thread thread_;
  int port_ = 0;
};

std::string fetched(const std::string& url) { return fetchBytes({url, 5000, 1 << 20, {}}); }

TEST(DownloadRedirects, AreFollowedWithinTheOrigin) {
  RedirectingServer server("origin");
  EXPECT_EQ(fetched(server.redirectTo("/target")), "origin") << "a relative target";
  EXPECT_EQ(fetched(server.redirectTo(server.base() + "/target")), "origin") << "an absolute target";
  // An explicit port plus a ./ segment still resolves into the same origin.
  EXPECT_EQ(fetched(server.redirectTo("http://127.0.0.1:" + std::to_string(server.port()) + "/./target")), "origin");
  // A chain of five stays within the limit.
  std::string chain = "/target";
  // Four wrappings plus the outer redirectTo give five 302 hops before /target. With one wrapping
  // the request would be /go?to=/go?to=/target, which is two hops.
  for (int i = 0; i < 4; ++i) chain = "/go?to=" + httplib::detail::encode_query_param(chain);
  EXPECT_EQ(fetched(server.redirectTo(chain)), "origin");
}

// A second live server on its own port means the "another port" case would really answer "other"
// if the redirect were followed.
TEST(DownloadRedirects, ToAnotherOriginAreRefused) {
  RedirectingServer server("origin");
  RedirectingServer other("other");
  struct Case {
    const char* what;
    std::string target;
  } cases[] = {
      {"another port", other.base() + "/target"},
      {"another host name for the same server", "http://localhost:" + std::to_string(server.port()) + "/target"},
      {"user information", "http://user@127.0.0.1:" + std::to_string(server.port()) + "/target"},
      {"a scheme-relative address elsewhere", "//127.0.0.1:" + std::to_string(other.port()) + "/target"},
      {"https on the same host and port", "https://127.0.0.1:" + std::to_string(server.port()) + "/target"},
      {"another scheme", "file:///etc/passwd"},
  };
  for (const Case& c : cases) {
    const std::string url = server.redirectTo(c.target);
    // The expected message uses resolvedAgainst, so a relative or scheme-relative target appears
    // in its absolute form.
    EXPECT_EQ(failureOf([&] { fetched(url); }),
              url + ": a redirect to " + *resolvedAgainst(url, c.target) + " leaves the origin")
        << c.what;
  }
}

TEST(DownloadRedirects, AnEndlessChainStops) {
  RedirectingServer server("origin");
  std::string chain = "/target";
  // Six wrappings give seven hops, two past the five that the earlier test shows still succeed.
  for (int i = 0; i < 6; ++i) chain = "/go?to=" + httplib::detail::encode_query_param(chain);
  const std::string url = server.redirectTo(chain);
  EXPECT_EQ(failureOf([&] { fetched(url); }), url + ": more than 5 redirects");
}

TEST(UrlOrigin, SchemeHostAndPortDecide) {
  struct Case {
    const char* from;
    const char* to;
    bool allowed;
  } cases[] = {
      {"https://nook.example/api/latest", "/api/files/a", true},
      {"https://nook.example/api/latest", "https://NOOK.example:443/x", true},
      {"https://nook.example/api/latest", "files/a", true},
      {"https://nook.example/api/latest", "http://nook.example/api/latest", false},
      {"https://nook.example/api/latest", "http://nook.example:443/api/latest", false},
      {"https://nook.example/api/latest", "//evil.test/x", false},
      {"https://nook.example/api/latest", "https://nook.example.evil.test/x", false},
      {"https://nook.example/api/latest", "https://nook.example:8443/x", false},
      {"https://nook.example/api/latest", "https://nook.example@evil.test/x", false},
      {"https://nook.example/api/latest", "https://evil.test/?https://nook.example/", false},
      {"https://nook.example/api/latest", "https://xn--nok-nla.example/x", false},
      {"https://nook.example/api/latest", "ftp://nook.example/x", false},
      {"https://nook.example/api/latest", "javascript:alert(1)", false},
      {"https://nook.example/api/latest", "data:text/plain,hi", false},
      {"http://nook.example/api/latest", "https://nook.example/api/latest", false},
      {"http://nook.example/api/latest", "http://nook.example:80/x", true},
  };
  for (const Case& c : cases) EXPECT_EQ(redirectAllowed(c.from, c.to), c.allowed) << c.from << " -> " << c.to;
  // originOf lower-cases the host, writes the default port (443 for https) and drops path, query
  // and fragment. It gives nullopt for user information or text that is not an address.
  EXPECT_EQ(originOf("https://Nook.Example/a?b#c"), "https://nook.example:443");
  EXPECT_EQ(originOf("http://127.0.0.1:8080/"), "http://127.0.0.1:8080");
  EXPECT_EQ(originOf("https://user:pw@nook.example/"), std::nullopt);
  EXPECT_EQ(originOf("not an address"), std::nullopt);
}

}  // namespace
}  // namespace nook
