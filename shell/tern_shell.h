// The tern-shell commands. "tern" is the name of the shell the front end runs in: the layer that
// owns the process, the window and the per-user files, which the front end asks only through
// Host's request channel (`invoke(command, payload)`), one checked command at a time; its names
// show in the commands ("tern-shell") and the content cache's database ("tern-nook").
// The commands here: the distribution channel, the store review request, the window's
// appearance and sharing. Payloads are read into their records first; a malformed payload is
// refused with a message naming the expected record.
#pragma once

#include <optional>
#include <string>
#include <string_view>

#include <nlohmann/json.hpp>

#include "core/result.h"
#include "host/request_channel.h"
#include "platform/platform.h"

namespace nook {

struct AppearanceRequest {
  platform::Theme appearance = platform::Theme::dark;
  std::string background;  // a CSS colour; only "#rrggbb" changes the background
};

struct ShareRequest {
  std::string text;
};

// The record from the command's arguments ({"payload": {...}}), or the refusal message.
Result<AppearanceRequest> readAppearanceRequest(const nlohmann::json& arguments);
Result<ShareRequest> readShareRequest(const nlohmann::json& arguments);

// Surrounding white space removed, the rest exactly "#" and three hexadecimal pairs (either
// case); anything else is no colour.
std::optional<platform::Colour> parseBackgroundColour(std::string_view text);

// "microsoft-store" when running from an installed store package, else "direct".
ChannelResult channelCommand();
// Nothing to do on the desktop: the rating button opens the store page itself.
ChannelResult requestReviewCommand();
// Sets the window's theme, and its background when the colour parses.
ChannelResult appearanceCommand(platform::Surface& window, const AppearanceRequest& request);
// The desktop has no share sheet.
ChannelResult shareCommand(const ShareRequest& request);

inline constexpr std::string_view unsupportedMessage = "not supported on this platform";

}  // namespace nook
