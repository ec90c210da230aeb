// The page's update check: the same steps as the desktop's (content/update_steps.h) with the
// page's fetch, four downloads at a time, single-flight, as asynchronous steps.
#pragma once

#include <functional>
#include <memory>
#include <optional>
#include <string>
#include <vector>

#include "content/content_sources.h"
#include "core/event_loop.h"

namespace nook::web {

class PageUpdateCheck {
 public:
  PageUpdateCheck(EventLoop& loop, const ContentSources& sources, std::function<void(const std::string&)> report);
  ~PageUpdateCheck();
  PageUpdateCheck(const PageUpdateCheck&) = delete;
  PageUpdateCheck& operator=(const PageUpdateCheck&) = delete;

  // Starts a check with the best bundle this device would start (or joins the one running);
  // `waited` runs once, when it finishes or after `waitMs`, whichever comes first.
  void check(std::optional<BundleManifest> current, double waitMs, std::function<void()> waited);
  // `then` gets the version the check staged (or none) once it has finished.
  void whenFinished(std::function<void(std::optional<std::string>)> then);

 private:
  struct Run;
  EventLoop& loop_;
  const ContentSources& sources_;
  std::function<void(const std::string&)> report_;
  std::shared_ptr<Run> run_;
};

}  // namespace nook::web
