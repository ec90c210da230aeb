// The shell's build-time configuration: identity, the main window, and the two web origins.
#pragma once

#include <string>
#include <string_view>

#include "platform/platform.h"
#include "shell/security_policy.h"

namespace nook::config {

inline constexpr std::string_view productName = "NookHush";
inline constexpr std::string_view version = "1.0.3";
inline constexpr std::string_view identifier = "me.brindle.nook";

// The product web site (also the content server) and the maker's second web host.
inline constexpr std::string_view productSiteHost = "nookhush.brindle.me";
inline constexpr std::string_view makerHost = "brindle.me";

inline WebOrigins webOrigins() {
  return {"https://" + std::string(productSiteHost), "https://" + std::string(makerHost)};
}

// The content server's API base unless --api-base or NOOK_API_BASE names another.
inline std::string defaultApiBase() { return "https://" + std::string(productSiteHost) + "/api"; }

inline platform::SurfaceOptions mainWindow() {
  platform::SurfaceOptions window;
  window.title = std::string(productName);
  window.appId = std::string(identifier);
  window.windowSize = {1600, 900};
  window.minimumSize = {900, 560};
  window.maximized = true;
  return window;
}

}  // namespace nook::config
