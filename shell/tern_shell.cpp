/*
 * Reads tern-shell command payloads into records and runs the commands on the window.
 * PayloadReader checks the {"payload": {...}} shape and reads string fields, throwing Malformed
 * with the request channel's message. Each read function catches that and returns it as an Error,
 * so a refusal never escapes as an exception. appearanceCommand sets the theme first, then the
 * background only when parseBackgroundColour accepts the text, and turns any exception from the
 * window into a failure result.
 */
#include "shell/tern_shell.h"

#include <exception>

#include "platform/package_identity.h"

namespace nook {

namespace {

// A refused payload, carrying the request channel's message.
struct Malformed {
  std::string message;
};

// Reads the fields of one record from {"payload": {...}}; every refusal names the record.
class PayloadReader {
 public:
  PayloadReader(const nlohmann::json& arguments, std::string_view command, std::string_view record)
      : command_(command), record_(record) {
    // For the "share" command this gives "invalid args `payload` for command `share`: command
    // share missing required key payload".
    if (!arguments.is_object() || !arguments.contains("payload"))
      throw Malformed{"invalid args `payload` for command `" + command_ + "`: command " + command_ +
                      " missing required key payload"};
    // payload_ points into arguments, so the reader must not outlive them.
    payload_ = &arguments.at("payload");
    if (!payload_->is_object()) refuse("invalid type " + std::string(payload_->type_name()));
  }

  std::string text(const char* field) const {
    if (!payload_->contains(field)) refuse(std::string("missing field `") + field + "`");
    const auto& value = payload_->at(field);
    // A number field, for example, gives "invalid type for `text`: number".
    if (!value.is_string()) refuse(std::string("invalid type for `") + field + "`: " + value.type_name());
    return value.get<std::string>();
  }

  // For example, a missing "text" for share ends with ": missing field `text`, expected struct
  // ShareRequest".
  [[noreturn]] void refuse(const std::string& detail) const {
    throw Malformed{"invalid args `payload` for command `" + command_ + "`: " + detail + ", expected struct " +
                    record_};
  }

 private:
  std::string command_;
  std::string record_;
  const nlohmann::json* payload_ = nullptr;
};

int hexDigit(char c) {
  if (c >= '0' && c <= '9') return c - '0';
  if (c >= 'a' && c <= 'f') return c - 'a' + 10;
  if (c >= 'A' && c <= 'F') return c - 'A' + 10;
  // -1 marks a character that is not a hexadecimal digit.
  return -1;
}

}  // namespace

Result<AppearanceRequest> readAppearanceRequest(const nlohmann::json& arguments) {
  try {
    const PayloadReader reader(arguments, "appearance", "AppearanceRequest");
    AppearanceRequest request;
    const std::string scheme = reader.text("appearance");
    // Only exactly "light" or "dark" is accepted, so "Dark" is refused; the scheme is checked
    // before the background is read.
    if (scheme == "light")
      request.appearance = platform::Theme::light;
    else if (scheme == "dark")
      request.appearance = platform::Theme::dark;
    else
      reader.refuse("unknown variant `" + scheme + "`, expected `light` or `dark`");
    request.background = reader.text("background");
    return request;
  } catch (const Malformed& refused) {
    return Error{refused.message};
  }
}

Result<ShareRequest> readShareRequest(const nlohmann::json& arguments) {
  try {
    const PayloadReader reader(arguments, "share", "ShareRequest");
    return ShareRequest{reader.text("text")};
  } catch (const Malformed& refused) {
    return Error{refused.message};
  }
}

std::optional<platform::Colour> parseBackgroundColour(std::string_view text) {
  constexpr std::string_view space = " \t\n\r\f\v";
  const auto first = text.find_first_not_of(space);
  if (first == std::string_view::npos) return std::nullopt;
  // Trims both ends: "  #1A2b3C\n" becomes "#1A2b3C".
  text = text.substr(first, text.find_last_not_of(space) - first + 1);
  // Short forms like "#abc" and names like "red" give no colour.
  if (text.size() != 7 || text[0] != '#') return std::nullopt;
  int channels[3];
  for (int i = 0; i < 3; ++i) {
    const int high = hexDigit(text[1 + 2 * i]), low = hexDigit(text[2 + 2 * i]);
    if (high < 0 || low < 0) return std::nullopt;
    // A pair such as "1A" gives 1*16+10 = 26.
    channels[i] = high * 16 + low;
  }
  return platform::Colour{static_cast<std::uint8_t>(channels[0]), static_cast<std::uint8_t>(channels[1]),
                          static_cast<std::uint8_t>(channels[2])};
}

ChannelResult channelCommand() {
  return ChannelResult::success(platform::runsFromStorePackage() ? "microsoft-store" : "direct");
}

ChannelResult requestReviewCommand() { return ChannelResult::success(); }

ChannelResult appearanceCommand(platform::Surface& window, const AppearanceRequest& request) {
  try {
    window.setTheme(request.appearance);
    // A background that does not parse leaves the current one in place and is not an error.
    if (const auto colour = parseBackgroundColour(request.background)) window.setBackground(*colour);
  } catch (const std::exception& error) {
    return ChannelResult::failure(error.what());
  }
  return ChannelResult::success();
}

// Always fails with unsupportedMessage; the text is not used.
ChannelResult shareCommand(const ShareRequest&) { return ChannelResult::failure(std::string(unsupportedMessage)); }

}  // namespace nook
