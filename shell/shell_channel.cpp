/*
 * Dispatches front-end requests by command name. The constructor fills a name-to-handler map, and
 * invoke answers four tern-shell commands directly and looks every other name up in the map. A
 * missing name becomes "<name> not allowed", and an exception a handler throws becomes a failure
 * carrying its message. The argument helpers check presence and JSON type and throw the channel's
 * "invalid args" text. Store commands work on numbered handles to StoreFile objects kept in
 * stores_, and window commands act on the single surface.
 */
#include "shell/shell_channel.h"

#include <exception>
#include <stdexcept>

#include "platform/autostart_entry.h"
#include "shell/shell_config.h"
#include "shell/tern_shell.h"

namespace nook {

namespace {

// The short command name in messages: "plugin:store|get" -> "get".
std::string shortName(std::string_view command) {
  // Without a bar, the whole name is used.
  const auto bar = command.find('|');
  return std::string(bar == std::string_view::npos ? command : command.substr(bar + 1));
}

const nlohmann::json& argument(const nlohmann::json& arguments, const char* key, std::string_view command) {
  // Arguments that are not a JSON object, such as null or an array, count as missing every key.
  // For example, get without a key gives "invalid args `key` for command `get`: command get
  // missing required key key".
  if (!arguments.is_object() || !arguments.contains(key))
    throw std::runtime_error("invalid args `" + std::string(key) + "` for command `" + shortName(command) +
                             "`: command " + shortName(command) + " missing required key " + key);
  return arguments.at(key);
}

template <typename T>
T typedArgument(const nlohmann::json& arguments, const char* key, std::string_view command, const char* expected) {
  const auto& value = argument(arguments, key, command);
  // Integers of either sign pass for a numeric T, but 1.0 or "1" does not; no conversion between
  // JSON types is tried.
  bool fits = false;
  if constexpr (std::is_same_v<T, std::string>)
    fits = value.is_string();
  else if constexpr (std::is_same_v<T, bool>)
    fits = value.is_boolean();
  else
    fits = value.is_number_integer();
  if (!fits)
    throw std::runtime_error("invalid args `" + std::string(key) + "` for command `" + shortName(command) +
                             "`: invalid type " + value.type_name() + ", expected " + expected);
  return value.get<T>();
}

}  // namespace

ShellChannel::ShellChannel(platform::Surface& window, std::filesystem::path dataDir, LinkOpener opener,
                           std::optional<AutostartPlace> autostart)
    : window_(window), dataDir_(std::move(dataDir)), opener_(std::move(opener)) {
  // Handlers are added with emplace, which keeps the first handler for a name, so a later
  // registration of the same name is ignored.
  addAppCommands();
  addWindowCommands();
  addStoreCommands();
  if (autostart) addAutostartCommands(*autostart);
  // The url is checked against the allow-list inside open; a refusal or a launch failure throws
  // and becomes the command's failure.
  handlers_.emplace(command::openUrl, [this](const nlohmann::json& arguments) {
    opener_.open(typedArgument<std::string>(arguments, "url", command::openUrl, "a string"));
    return nlohmann::json();
  });
}

ChannelResult ShellChannel::invoke(std::string_view name, const nlohmann::json& payload) {
  // The tern-shell commands read their own records, so their refusals name the record.
  if (name == command::shellChannel) return channelCommand();
  if (name == command::shellRequestReview) return requestReviewCommand();
  if (name == command::shellAppearance) {
    const Result<AppearanceRequest> request = readAppearanceRequest(payload);
    if (!request.ok()) return ChannelResult::failure(request.error().message);
    return appearanceCommand(window_, request.value());
  }
  if (name == command::shellShare) {
    const Result<ShareRequest> request = readShareRequest(payload);
    if (!request.ok()) return ChannelResult::failure(request.error().message);
    return shareCommand(request.value());
  }

  const auto handler = handlers_.find(name);
  // Any unregistered name is refused here, including the autostart commands when no autostart
  // place was given.
  if (handler == handlers_.end()) return ChannelResult::failure(std::string(name) + " not allowed");
  // Every std::exception from a handler becomes a failure carrying what(); the tern-shell branches
  // above lie outside this try.
  try {
    return ChannelResult::success(handler->second(payload));
  } catch (const std::exception& error) {
    return ChannelResult::failure(error.what());
  }
}

void ShellChannel::addAppCommands() {
  // The build-time constants are returned as JSON strings, and no arguments are read.
  handlers_.emplace("plugin:app|name", [](const nlohmann::json&) { return nlohmann::json(config::productName); });
  handlers_.emplace("plugin:app|version", [](const nlohmann::json&) { return nlohmann::json(config::version); });
  handlers_.emplace("plugin:app|identifier", [](const nlohmann::json&) { return nlohmann::json(config::identifier); });
}

void ShellChannel::addWindowCommands() {
  // Window commands name their window; the shell has only "main".
  auto checkLabel = [](const nlohmann::json& arguments, std::string_view command) {
    // A missing or non-string label throws "invalid args", and any string other than "main" throws
    // "window not found".
    if (typedArgument<std::string>(arguments, "label", command, "a string") != "main")
      throw std::runtime_error("window not found");
  };
  handlers_.emplace(command::windowIsFullscreen, [this, checkLabel](const nlohmann::json& arguments) {
    checkLabel(arguments, command::windowIsFullscreen);
    return nlohmann::json(window_.fullscreen());
  });
  handlers_.emplace(command::windowSetFullscreen, [this, checkLabel](const nlohmann::json& arguments) {
    checkLabel(arguments, command::windowSetFullscreen);
    window_.setFullscreen(typedArgument<bool>(arguments, "value", command::windowSetFullscreen, "a boolean"));
    return nlohmann::json();
  });
  handlers_.emplace(command::windowClose, [this, checkLabel](const nlohmann::json& arguments) {
    checkLabel(arguments, command::windowClose);
    window_.requestClose();
    return nlohmann::json();
  });
  handlers_.emplace(command::windowSetAlwaysOnTop, [this, checkLabel](const nlohmann::json& arguments) {
    checkLabel(arguments, command::windowSetAlwaysOnTop);
    window_.setAlwaysOnTop(typedArgument<bool>(arguments, "value", command::windowSetAlwaysOnTop, "a boolean"));
    return nlohmann::json();
  });
  handlers_.emplace("plugin:window|inner_size", [this, checkLabel](const nlohmann::json& arguments) {
    checkLabel(arguments, "plugin:window|inner_size");
    const auto size = window_.pixelSize();
    return nlohmann::json{{"width", size.width}, {"height", size.height}};
  });
  handlers_.emplace("plugin:window|title", [checkLabel](const nlohmann::json& arguments) {
    checkLabel(arguments, "plugin:window|title");
    // The title answered is the configured product name and is not read from the surface.
    return nlohmann::json(config::productName);
  });
}

void ShellChannel::addAutostartCommands(const AutostartPlace& place) {
  // place is captured by value, so the handlers keep their own copy of both paths.
  handlers_.emplace(command::autostartEnable, [place](const nlohmann::json&) {
    try {
      platform::writeAutostartEntry(place.entry, platform::autostartEntryText(place.program, config::productName));
    } catch (const std::invalid_argument& error) {
      // Rethrown as std::runtime_error with the same message.
      throw std::runtime_error(error.what());
    }
    return nlohmann::json();
  });
  handlers_.emplace(command::autostartDisable, [place](const nlohmann::json&) {
    platform::removeAutostartEntry(place.entry);
    return nlohmann::json();
  });
  handlers_.emplace(command::autostartIsEnabled, [place](const nlohmann::json&) {
    return nlohmann::json(platform::autostartEntryPresent(place.entry));
  });
}

StoreFile& ShellChannel::storeFor(const nlohmann::json& arguments, std::string_view command) {
  // The handle is read from rid and must be a JSON integer.
  const auto handle = typedArgument<long long>(arguments, "rid", command, "a store handle");
  const auto store = stores_.find(handle);
  // An integer never handed out by load is refused.
  if (store == stores_.end()) throw std::runtime_error("the store handle is not open");
  return *store->second;
}

void ShellChannel::addStoreCommands() {
  handlers_.emplace(command::storeLoad, [this](const nlohmann::json& arguments) {
    const std::string name = typedArgument<std::string>(arguments, "path", command::storeLoad, "a string");
    // A store is a plain file name inside the data folder, never a path leading elsewhere.
    if (name.empty() || name == "." || name == ".." || name.find_first_of("/\\") != std::string::npos)
      throw std::runtime_error("a store must be a file name in the data folder");
    // For example, "settings.json" becomes dataDir/settings.json. A second load of the same name
    // returns the existing handle without reading the file again.
    const auto path = dataDir_ / name;
    for (const auto& [handle, store] : stores_)
      if (store->path() == path) return nlohmann::json(handle);
    auto store = std::make_unique<StoreFile>(path);
    // load runs before the store is registered, so if it throws, no handle is used up and nothing
    // is kept.
    store->load();
    stores_.emplace(nextStore_, std::move(store));
    // Handles count up from 1; the post-increment returns the handle just stored.
    return nlohmann::json(nextStore_++);
  });
  handlers_.emplace(command::storeGet, [this](const nlohmann::json& arguments) {
    const auto& store = storeFor(arguments, command::storeGet);
    const nlohmann::json* value =
        store.find(typedArgument<std::string>(arguments, "key", command::storeGet, "a string"));
    // A missing key answers JSON null.
    return value ? *value : nlohmann::json();
  });
  handlers_.emplace(command::storeSet, [this](const nlohmann::json& arguments) {
    auto& store = storeFor(arguments, command::storeSet);
    store.set(typedArgument<std::string>(arguments, "key", command::storeSet, "a string"),
              argument(arguments, "value", command::storeSet));
    return nlohmann::json();
  });
  handlers_.emplace("plugin:store|has", [this](const nlohmann::json& arguments) {
    return nlohmann::json(storeFor(arguments, "plugin:store|has")
                              .find(typedArgument<std::string>(arguments, "key", "plugin:store|has", "a string")) !=
                          nullptr);
  });
  handlers_.emplace(command::storeDelete, [this](const nlohmann::json& arguments) {
    auto& store = storeFor(arguments, command::storeDelete);
    // The answer is whatever erase returns, converted to JSON.
    return nlohmann::json(store.erase(typedArgument<std::string>(arguments, "key", command::storeDelete, "a string")));
  });
  // The store has no defaults, so clearing and resetting are the same.
  for (const char* name : {"plugin:store|clear", "plugin:store|reset"})
    handlers_.emplace(name, [this, name](const nlohmann::json& arguments) {
      // name is captured so that each of the two handlers reports its own command in errors.
      storeFor(arguments, name).clear();
      return nlohmann::json();
    });
  handlers_.emplace("plugin:store|keys", [this](const nlohmann::json& arguments) {
    auto keys = nlohmann::json::array();
    // keys, values and entries all walk values() in the same order; each element's value is
    // dereferenced.
    for (const auto& [key, value] : storeFor(arguments, "plugin:store|keys").values()) keys.push_back(key);
    return keys;
  });
  handlers_.emplace("plugin:store|values", [this](const nlohmann::json& arguments) {
    auto values = nlohmann::json::array();
    for (const auto& [key, value] : storeFor(arguments, "plugin:store|values").values()) values.push_back(*value);
    return values;
  });
  handlers_.emplace("plugin:store|entries", [this](const nlohmann::json& arguments) {
    auto entries = nlohmann::json::array();
    for (const auto& [key, value] : storeFor(arguments, "plugin:store|entries").values())
      entries.push_back({key, *value});
    return entries;
  });
  handlers_.emplace("plugin:store|length", [this](const nlohmann::json& arguments) {
    return nlohmann::json(storeFor(arguments, "plugin:store|length").values().size());
  });
  handlers_.emplace("plugin:store|reload", [this](const nlohmann::json& arguments) {
    // Reloading keeps the handle and reads the file again into the same StoreFile.
    storeFor(arguments, "plugin:store|reload").load();
    return nlohmann::json();
  });
  // The write happens away from this thread; a failure shows in the next answers of save and
  // trouble while the writer tries again.
  handlers_.emplace(command::storeSave, [this](const nlohmann::json& arguments) {
    auto& store = storeFor(arguments, command::storeSave);
    store.save();
    // A failure already recorded by the writer makes this save fail, even though the write just
    // requested may still succeed.
    if (const std::string failure = store.trouble().unwritable; !failure.empty()) throw std::runtime_error(failure);
    return nlohmann::json();
  });
  handlers_.emplace(command::storeTrouble, [this](const nlohmann::json& arguments) {
    const StoreTrouble trouble = storeFor(arguments, command::storeTrouble).trouble();
    return nlohmann::json{{"setAside", trouble.setAside}, {"unwritable", trouble.unwritable}};
  });
}

}  // namespace nook
