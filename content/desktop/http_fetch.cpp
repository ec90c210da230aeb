// The libcurl multi loop behind fetchEach.
#include "content/http_fetch.h"

#include <list>
#include <memory>
#include <mutex>
#include <optional>
#include <utility>

#include <curl/curl.h>
#include <fmt/format.h>

#include "content/json_check.h"
#include "content/url_origin.h"

namespace nook {

namespace {

// Counts followed redirects: a transfer may follow five, and a sixth redirect answer fails it in
// finish.
constexpr int maxRedirects = 5;

// One request's state; url moves with each followed redirect while request.url stays for messages.
struct Transfer {
  HttpRequest request;
  std::string url;  // where the request is now, after the redirects followed
  int redirects = 0;
  std::string body;
  bool tooLarge = false;
  CURL* easy = nullptr;
};

std::size_t collect(char* data, std::size_t size, std::size_t count, void* user) {
  auto* transfer = static_cast<Transfer*>(user);
  std::size_t bytes = size * count;
  // Answers up to maxBytes exactly are accepted. With maxBytes 100, 90 bytes held and 20 arriving,
  // 110 exceeds it and the transfer stops.
  if (transfer->body.size() + bytes > transfer->request.maxBytes) {
    transfer->tooLarge = true;
    return 0;  // curl aborts the transfer with a write error
  }
  transfer->body.append(data, bytes);
  return bytes;
}

// Owns the multi handle and its transfers, so every exit path releases them.
class Transfers {
 public:
  Transfers() : multi_(curl_multi_init()) {
    if (!multi_) throw ContentError("content downloads are not available");
  }
  // Releases whatever is still active, which covers fetchEach leaving by an exception
  // mid-transfer.
  ~Transfers() {
    for (Transfer& transfer : active_) release(transfer);
    curl_multi_cleanup(multi_);
  }

  std::size_t count() const { return active_.size(); }
  CURLM* multi() const { return multi_; }

  void add(HttpRequest request) {
    Transfer& transfer = active_.emplace_back();
    transfer.request = std::move(request);
    transfer.easy = curl_easy_init();
    // The new Transfer stays in active_ with a null easy, and release skips it.
    if (!transfer.easy) throw ContentError(transfer.request.url + ": out of memory");
    CURL* easy = transfer.easy;
    transfer.url = transfer.request.url;
    curl_easy_setopt(easy, CURLOPT_URL, transfer.url.c_str());
    curl_easy_setopt(easy, CURLOPT_TIMEOUT_MS, transfer.request.timeoutMs);
    // Keeps curl from using signals for its timeouts, which matters off the main thread.
    curl_easy_setopt(easy, CURLOPT_NOSIGNAL, 1L);
    // Redirects are followed here, not by curl, so that each one can be held to the origin.
    curl_easy_setopt(easy, CURLOPT_FOLLOWLOCATION, 0L);
    curl_easy_setopt(easy, CURLOPT_PROTOCOLS_STR, "http,https");
    curl_easy_setopt(easy, CURLOPT_WRITEFUNCTION, collect);
    // Both the write callback and CURLINFO_PRIVATE reach this list element, whose address stays
    // fixed.
    curl_easy_setopt(easy, CURLOPT_WRITEDATA, &transfer);
    curl_easy_setopt(easy, CURLOPT_PRIVATE, &transfer);
    curl_multi_add_handle(multi_, easy);
  }

  // Detaches a finished transfer and answers its body, or throws its failure. A redirect that
  // stays on the origin starts the transfer again at its target and answers none.
  std::optional<std::pair<HttpRequest, std::string>> finish(CURL* easy, CURLcode result) {
    Transfer* transfer = nullptr;
    curl_easy_getinfo(easy, CURLINFO_PRIVATE, reinterpret_cast<char**>(&transfer));
    long status = 0;
    curl_easy_getinfo(easy, CURLINFO_RESPONSE_CODE, &status);
    char* location = nullptr;
    curl_easy_getinfo(easy, CURLINFO_REDIRECT_URL, &location);
    std::string redirectFailure;
    // Only a completed transfer with a 3xx status and a curl-reported target counts as a redirect;
    // a 3xx without a target falls through to the status check below.
    if (result == CURLE_OK && status >= 300 && status <= 399 && location) {
      if (transfer->redirects >= maxRedirects)
        redirectFailure = fmt::format("{}: more than {} redirects", transfer->request.url, maxRedirects);
      else if (!redirectAllowed(transfer->url, location))
        redirectFailure = fmt::format("{}: a redirect to {} leaves the origin", transfer->request.url, location);
      else {
        transfer->url = location;
        ++transfer->redirects;
        // The redirect answer's own body is dropped so the next answer starts empty; removing and
        // re-adding the handle restarts it at the new URL.
        transfer->body.clear();
        curl_multi_remove_handle(multi_, easy);
        curl_easy_setopt(easy, CURLOPT_URL, transfer->url.c_str());
        curl_multi_add_handle(multi_, easy);
        return std::nullopt;
      }
    }
    // Taken out before release and removal, since removal destroys the Transfer.
    HttpRequest request = std::move(transfer->request);
    std::string body = std::move(transfer->body);
    bool tooLarge = transfer->tooLarge;
    release(*transfer);
    active_.remove_if([&](const Transfer& t) { return &t == transfer; });
    if (!redirectFailure.empty()) throw ContentError(redirectFailure);
    // An answer outside 2xx fails with its status, whatever happened to its body.
    bool answered = status != 0;
    // status 0 means no HTTP answer, and with CURLE_OK it still fails, as "0". A 404 fails as
    // "url: 404" even when curl also reported an error.
    if ((answered || result == CURLE_OK) && (status < 200 || status > 299))
      throw ContentError(fmt::format("{}: {}", request.url, status));
    // In the shown downloads a labelled request has maxBytes set to the file's declared size, so
    // going over it reads as a size mismatch.
    if (tooLarge && !request.label.empty()) throw ContentError(request.label + ": size mismatch");
    if (tooLarge) throw ContentError(fmt::format("{}: answer is larger than {} bytes", request.url, request.maxBytes));
    if (result == CURLE_OPERATION_TIMEDOUT)
      throw ContentError(fmt::format("{}: timed out after {} ms", request.url, request.timeoutMs));
    if (result != CURLE_OK) throw ContentError(fmt::format("{}: {}", request.url, curl_easy_strerror(result)));
    return std::pair{std::move(request), std::move(body)};
  }

 private:
  void release(Transfer& transfer) {
    if (!transfer.easy) return;
    curl_multi_remove_handle(multi_, transfer.easy);
    curl_easy_cleanup(transfer.easy);
    transfer.easy = nullptr;
  }

  CURLM* multi_;
  std::list<Transfer> active_;  // a list: transfers must not move while curl holds them
};

void initialiseCurl() {
  // call_once makes curl_global_init run once per process even when fetchEach starts on several
  // threads.
  static std::once_flag once;
  std::call_once(once, [] { curl_global_init(CURL_GLOBAL_DEFAULT); });
}

}  // namespace

// Keeps up to parallel transfers open, pulling requests from next until it answers none, and hands
// each finished body to received on the calling thread in completion order. Exceptions from next,
// received or a failed transfer end the call, and Transfers frees every handle on the way out.
void fetchEach(int parallel, const std::function<std::optional<HttpRequest>()>& next,
               const std::function<void(const HttpRequest&, std::string body)>& received,
               const std::atomic<bool>* stop) {
  initialiseCurl();
  Transfers transfers;
  bool exhausted = false;
  auto refill = [&] {
    // A parallel of 0 adds nothing, so the call returns without a request.
    while (!exhausted && transfers.count() < static_cast<std::size_t>(parallel)) {
      std::optional<HttpRequest> request = next();
      if (!request)
        exhausted = true;
      else
        transfers.add(std::move(*request));
    }
  };
  refill();
  while (transfers.count() > 0) {
    // Checked once per round, so a stop waits for at most one perform and one poll of up to 50 ms.
    if (stop && stop->load()) throw ContentError("content update was stopped");
    int running = 0;
    curl_multi_perform(transfers.multi(), &running);
    int left = 0;
    while (CURLMsg* message = curl_multi_info_read(transfers.multi(), &left)) {
      if (message->msg != CURLMSG_DONE) continue;
      auto finished = transfers.finish(message->easy_handle, message->data.result);
      // A followed redirect delivers nothing and keeps its slot, so no refill is needed.
      if (!finished) continue;
      received(finished->first, std::move(finished->second));
      // Each delivery frees a slot, which is refilled at once.
      refill();
    }
    // Sleeps until curl has activity or 50 ms pass.
    if (transfers.count() > 0) curl_multi_poll(transfers.multi(), nullptr, 0, 50, nullptr);
  }
}

// Sends one request through fetchEach with a single slot; its failures throw as they would there.
std::string fetchBytes(const HttpRequest& request, const std::atomic<bool>* stop) {
  std::string answer;
  bool handed = false;
  fetchEach(
      1,
      [&]() -> std::optional<HttpRequest> {
        if (handed) return std::nullopt;
        handed = true;
        return request;
      },
      [&](const HttpRequest&, std::string body) { answer = std::move(body); }, stop);
  return answer;
}

}  // namespace nook
