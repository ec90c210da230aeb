/*
 * Finds the device's time zone name by trying, in order, the TZ variable, /etc/timezone, the
 * /etc/localtime link and ICU's host detection. Each of the first three is cleaned up through
 * zoneNameOf. The chosen name is then resolved through the zone database's links to the zone it
 * leads to. zoneTableText joins the database's two zone tables into one text for parsing.
 */
#include "platform/device_zone.h"

#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <memory>
#include <sstream>
#include <system_error>

#include <unicode/timezone.h>
#include <unicode/unistr.h>

namespace nook::platform {

namespace {

namespace fs = std::filesystem;

std::string fileText(const fs::path& path) {
  std::ifstream in(path, std::ios::binary);
  if (!in) return {};
  std::ostringstream text;
  text << in.rdbuf();
  return text.str();
}

// The zone a database link leads to ("Japan" to "Asia/Tokyo"), or the name itself when it is
// no link or lies outside the database.
std::string followLink(const std::string& name) {
  // Absolute names and names holding ".." are refused, so the lookup cannot leave the database
  // folder.
  if (name.empty() || name.front() == '/' || name.find("..") != std::string::npos) return name;
  std::error_code error;
  const fs::path root = fs::canonical(fs::path(zoneInfoFolder), error);
  if (error) return name;
  const fs::path path = root / name;
  if (!fs::is_symlink(path, error)) return name;
  const fs::path target = fs::canonical(path, error);
  if (error) return name;
  const fs::path relative = target.lexically_relative(root);
  // A target outside the database, such as a link pointing elsewhere, leaves the name unchanged.
  if (relative.empty() || *relative.begin() == "..") return name;
  return relative.generic_string();
}

std::string icuHostZone() {
  std::unique_ptr<icu::TimeZone> zone(icu::TimeZone::detectHostTimeZone());
  if (!zone) return {};
  icu::UnicodeString id;
  zone->getID(id);
  std::string name;
  id.toUTF8String(name);
  // ICU reports Etc/Unknown when it cannot tell, and that counts as no zone here.
  return name == "Etc/Unknown" ? std::string() : name;
}

}  // namespace

std::string zoneNameOf(std::string_view setting) {
  constexpr std::string_view blank = " \t\r\n";
  const std::size_t first = setting.find_first_not_of(blank);
  if (first == std::string_view::npos) return {};
  // Trace: " :/usr/share/zoneinfo/posix/Europe/Paris\n" is trimmed, loses its colon, the folder
  // and then the posix/ variant, leaving "Europe/Paris".
  setting = setting.substr(first, setting.find_last_not_of(blank) - first + 1);
  if (setting.front() == ':') setting.remove_prefix(1);
  constexpr std::string_view folder = "zoneinfo/";
  // The last "zoneinfo/" is used, so only what follows its final occurrence is kept.
  if (const std::size_t at = setting.rfind(folder); at != std::string_view::npos)
    setting.remove_prefix(at + folder.size());
  for (std::string_view variant : {"posix/", "right/"})
    if (setting.starts_with(variant)) setting.remove_prefix(variant.size());
  return std::string(setting);
}

std::string deviceTimeZone() {
  std::string name;
  if (const char* tz = std::getenv("TZ")) name = zoneNameOf(tz);
  if (name.empty()) name = zoneNameOf(fileText("/etc/timezone"));
  if (name.empty()) {
    std::error_code error;
    const fs::path target = fs::read_symlink("/etc/localtime", error);
    if (!error) name = zoneNameOf(target.generic_string());
  }
  if (name.empty()) name = icuHostZone();
  return followLink(name);
}

std::string zoneTableText() {
  const fs::path root(zoneInfoFolder);
  std::string text = fileText(root / "zone.tab");
  // A newline is added when zone.tab lacks one, so its last line does not run into zone1970.tab's
  // first; a missing file adds nothing.
  if (!text.empty() && text.back() != '\n') text += '\n';
  return text + fileText(root / "zone1970.tab");
}

}  // namespace nook::platform
