// The XDG autostart entry that starts the program with the user's session: a desktop entry
// file in $XDG_CONFIG_HOME/autostart (else ~/.config/autostart). The folder comes only from
// absolute paths, the file name is the program's own, and writing replaces the file through a
// rename in the same folder, so a link planted at the entry's name is replaced, never followed.
#pragma once

#include <filesystem>
#include <optional>
#include <string>
#include <string_view>

namespace nook::platform {

// The autostart folder: $XDG_CONFIG_HOME/autostart when that is an absolute path, else
// $HOME/.config/autostart when HOME is absolute; none otherwise.
std::optional<std::filesystem::path> autostartFolder(std::string_view xdgConfigHome, std::string_view home);

// The entry's text: a desktop entry that runs `program` (an absolute path), named `name`.
// Throws std::invalid_argument as execArgument does.
std::string autostartEntryText(const std::filesystem::path& program, std::string_view name);

// A path as one argument of a desktop entry's Exec key: quoted when it holds anything but
// plain characters, with the characters the specification reserves escaped, and % doubled.
// Throws std::invalid_argument for a control character, which no entry can hold.
std::string execArgument(std::string_view argument);

// Writes the entry (making the folder when missing); throws std::runtime_error with the reason.
void writeAutostartEntry(const std::filesystem::path& entry, const std::string& text);
// Removes the entry when it is there; throws std::runtime_error when it cannot.
void removeAutostartEntry(const std::filesystem::path& entry);
// Whether an entry (or anything) is at that path.
bool autostartEntryPresent(const std::filesystem::path& entry);

// The running program's own absolute path, none when the system does not tell.
std::optional<std::filesystem::path> runningProgram();

}  // namespace nook::platform
