/*
 * Builds and manages a desktop autostart entry for the running program. autostartFolder picks the
 * folder from absolute environment paths only, and autostartEntryText renders the entry with the
 * program's path escaped by execArgument. writeAutostartEntry writes a hidden partial file beside
 * the entry, then renames it into place. Removal and the presence check go through error codes:
 * removing a missing entry is no error, and the check returns false instead of throwing.
 */
#include "platform/autostart_entry.h"

#include <cctype>
#include <fstream>
#include <stdexcept>
#include <system_error>

namespace nook::platform {

std::optional<std::filesystem::path> autostartFolder(std::string_view xdgConfigHome, std::string_view home) {
  const std::filesystem::path config(xdgConfigHome);
  // A relative or empty XDG_CONFIG_HOME is skipped and HOME is tried, e.g. "cfg" with HOME
  // "/home/u" gives /home/u/.config/autostart.
  if (!config.empty() && config.is_absolute()) return config / "autostart";
  const std::filesystem::path user(home);
  if (!user.empty() && user.is_absolute()) return user / ".config" / "autostart";
  return std::nullopt;
}

std::string execArgument(std::string_view argument) {
  // An empty argument is never plain, so it comes out as a pair of quotes.
  bool plain = !argument.empty();
  for (char c : argument)
    if (!(std::isalnum(static_cast<unsigned char>(c)) || c == '/' || c == '.' || c == '-' || c == '_' || c == '+'))
      plain = false;
  if (plain) return std::string(argument);
  // Inside double quotes the specification reserves " ` $ and \, each escaped with a backslash;
  // the string escaping of every key's value then doubles each backslash once more (a literal
  // backslash is four). Field codes start with %, so a literal one is %%.
  std::string quoted = "\"";
  // Trace: "/opt/My App/run%1" has a space, so it becomes "/opt/My App/run%%1" inside double
  // quotes.
  for (char c : argument) {
    // Control characters (below 0x20, and DEL) cannot be written in an entry at all, so they throw
    // instead of being escaped.
    if (static_cast<unsigned char>(c) < 0x20 || c == 0x7f)
      throw std::invalid_argument("a desktop entry cannot hold a control character");
    if (c == '\\')
      quoted += "\\\\\\\\";
    else if (c == '"' || c == '`' || c == '$')
      quoted += std::string("\\\\") + c;
    else if (c == '%')
      quoted += "%%";
    else
      quoted += c;
  }
  return quoted + "\"";
}

std::string autostartEntryText(const std::filesystem::path& program, std::string_view name) {
  return "[Desktop Entry]\n"
         "Type=Application\n"
         "Name=" +
         std::string(name) +
         "\n"
         "Exec=" +
         execArgument(program.string()) +
         "\n"
         "Terminal=false\n"
         "X-GNOME-Autostart-enabled=true\n";
}

void writeAutostartEntry(const std::filesystem::path& entry, const std::string& text) {
  std::error_code error;
  std::filesystem::create_directories(entry.parent_path(), error);
  if (error) throw std::runtime_error("the autostart folder could not be made: " + error.message());
  // The partial file sits in the entry's own folder, so the rename stays on one filesystem and
  // swaps the entry in one step; its leading dot keeps it hidden.
  const std::filesystem::path partial = entry.parent_path() / ("." + entry.filename().string() + ".partial");
  {
    std::ofstream out(partial, std::ios::binary | std::ios::trunc);
    out << text;
    // The flush fails both when the file could not be opened and when writing failed, so both
    // cases remove the partial and throw.
    if (!out.flush()) {
      std::filesystem::remove(partial, error);
      throw std::runtime_error("the autostart entry could not be written");
    }
  }
  std::filesystem::rename(partial, entry, error);
  // The partial is removed with its own error code, so the rename's error message is the one
  // reported.
  if (error) {
    std::error_code ignored;
    std::filesystem::remove(partial, ignored);
    throw std::runtime_error("the autostart entry could not be put in place: " + error.message());
  }
}

void removeAutostartEntry(const std::filesystem::path& entry) {
  std::error_code error;
  std::filesystem::remove(entry, error);
  if (error) throw std::runtime_error("the autostart entry could not be removed: " + error.message());
}

bool autostartEntryPresent(const std::filesystem::path& entry) {
  std::error_code error;
  // symlink_status does not follow links, so a dangling link counts as present; an error reading
  // the status counts as absent.
  return std::filesystem::symlink_status(entry, error).type() != std::filesystem::file_type::not_found && !error;
}

std::optional<std::filesystem::path> runningProgram() {
  std::error_code error;
  // /proc/self/exe is the Linux link to the running executable; when it is missing or relative, no
  // path is given.
  std::filesystem::path program = std::filesystem::read_symlink("/proc/self/exe", error);
  if (error || !program.is_absolute()) return std::nullopt;
  return program;
}

}  // namespace nook::platform
