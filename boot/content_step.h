// The content step over the real content start: the cache in the data folder, the built-in
// bundle from the host's assets, one update checker for the life of the program. The start
// runs on a thread of its own; every call back into the front end is posted to the loop.
//
// This header names only plain types, so the root view's own start-step types and the content
// start's never meet in one file.
#pragma once

#include <functional>
#include <memory>
#include <optional>
#include <string>

#include "core/event_loop.h"
#include "core/result.h"

namespace nook {

class Host;
struct LoadedContent;

class ContentStep {
 public:
  // One loaded bundle offered to the front end with its source ("cache" or "bundle"); it
  // answers through `finished` (success when it started).
  using Candidate = std::function<void(std::shared_ptr<const LoadedContent> content, std::string source,
                                       std::function<void(Result<void> verdict)> finished)>;
  // The start's end: success when a candidate started, else why none did.
  using Finished = std::function<void(Result<void> outcome)>;

  // `report` may be called from the start's threads. An empty `dataDir` means no cache.
  ContentStep(EventLoop& loop, Host& host, const std::string& dataDir, std::string apiBase,
              std::function<void(const std::string&)> report);
  // Stops a start still running (its waiting candidate counts as failed) and the update check.
  ~ContentStep();
  ContentStep(const ContentStep&) = delete;
  ContentStep& operator=(const ContentStep&) = delete;

  // Both callbacks run on the loop. One start at a time.
  void start(Candidate candidate, Finished finished);
  // Calls `then` on the loop once the update check of this start has finished, with the
  // version of the bundle it staged, or none.
  void whenUpdateChecked(std::function<void(std::optional<std::string> staged)> then);

 private:
  // The desktop's threads or the page's asynchronous steps; each build brings its own.
  struct Parts;
  std::unique_ptr<Parts> parts_;
};

}  // namespace nook
