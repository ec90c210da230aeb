/*
 * Turns the program's arguments into a CommandLine record. It throws std::invalid_argument with a
 * message for the user on an unknown option, on a missing or malformed value, or on --size or
 * --scale without --headless. Options that take a value consume the next argument through the
 * value lambda, and sizes are parsed by parseSize and parseDimension. usageText is the matching
 * help text.
 */
#include "shell/command_line.h"

#include <charconv>
#include <stdexcept>

namespace nook {

namespace {

std::optional<int> parseDimension(std::string_view text) {
  int value = 0;
  const auto [end, error] = std::from_chars(text.data(), text.data() + text.size(), value);
  // from_chars must consume the whole text, so "12a", " 12" and "+12" are rejected, as are 0 and
  // anything above 16384.
  if (error != std::errc() || end != text.data() + text.size() || value < 1 || value > 16384) return std::nullopt;
  return value;
}

}  // namespace

std::optional<platform::Size> parseSize(const std::string& text) {
  // The split is at the first "x": "1000x600" gives 1000 and 600, while "1000x600x2" fails because
  // "600x2" is not all digits.
  const auto x = text.find('x');
  if (x == std::string::npos) return std::nullopt;
  const auto width = parseDimension(std::string_view(text).substr(0, x));
  const auto height = parseDimension(std::string_view(text).substr(x + 1));
  if (!width || !height) return std::nullopt;
  return platform::Size{*width, *height};
}

CommandLine parseCommandLine(const std::vector<std::string>& arguments) {
  CommandLine line;
  bool sizeGiven = false;
  bool scaleGiven = false;
  for (std::size_t i = 0; i < arguments.size(); ++i) {
    const std::string& argument = arguments[i];
    // Advancing i here keeps an option's value from being read as the next option; a trailing
    // option with no value throws.
    auto value = [&]() -> const std::string& {
      if (i + 1 >= arguments.size()) throw std::invalid_argument(argument + " needs a value");
      return arguments[++i];
    };
    if (argument == "--headless")
      line.headless = true;
    else if (argument == "--automation")
      line.automation = true;
    else if (argument == "--version")
      line.version = true;
    else if (argument == "--help" || argument == "-h")
      line.help = true;
    else if (argument == "--size") {
      const auto size = parseSize(value());
      if (!size) throw std::invalid_argument("--size needs WIDTHxHEIGHT, for example 1000x600");
      line.size = *size;
      sizeGiven = true;
    } else if (argument == "--scale") {
      const std::string& text = value();
      // Exactly one digit from 1 to 4, so "10" and "01" are rejected.
      if (text.size() != 1 || text[0] < '1' || text[0] > '4') throw std::invalid_argument("--scale needs 1, 2, 3 or 4");
      line.scale = text[0] - '0';
      scaleGiven = true;
    } else if (argument == "--data-dir") {
      line.dataDir = value();
      if (line.dataDir.empty()) throw std::invalid_argument("--data-dir needs a folder");
    } else if (argument == "--api-base") {
      line.apiBase = value();
      if (line.apiBase.empty()) throw std::invalid_argument("--api-base needs a URL");
    } else {
      throw std::invalid_argument("unknown option " + argument);
    }
  }
  // Checked after the loop, so --headless may come before or after --size or --scale.
  if (sizeGiven && !line.headless) throw std::invalid_argument("--size applies to --headless only");
  if (scaleGiven && !line.headless) throw std::invalid_argument("--scale applies to --headless only");
  return line;
}

std::string usageText() {
  return "Usage: nook [options]\n"
         "\n"
         "A calm room with a cat, in a window.\n"
         "\n"
         "Options:\n"
         "  --headless         run without a window, drawing off-screen\n"
         "  --size WxH         the off-screen size with --headless (default 1000x600)\n"
         "  --scale N          device pixels per layout pixel with --headless, 1 to 4 (default 1)\n"
         "  --automation       answer inspection requests as JSON lines on standard input/output\n"
         "  --data-dir DIR     the per-user data folder (default $XDG_DATA_HOME/me.brindle.nook,\n"
         "                     else ~/.local/share/me.brindle.nook)\n"
         "  --api-base URL     the content server's API base (also NOOK_API_BASE)\n"
         "  --version          print the version and exit\n"
         "  --help             print this help and exit\n";
}

}  // namespace nook
