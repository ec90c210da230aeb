// Automation lines as a driver may send them: the line's JSON within the depth limit, then the
// parts read from it without the running program. Refusals are std::runtime_error with a text.
#include <cstddef>
#include <cstdint>
#include <stdexcept>
#include <string>

#include "app/automation_parsing.h"
#include "app/room_arguments.h"
#include "core/json_read.h"

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
  const std::string line(reinterpret_cast<const char*>(data), size);
  const std::optional<nook::Json> request = nook::parseJsonLimited(line);
  if (!request || !request->is_object()) return 0;
  const nook::Json args = request->contains("args") ? (*request)["args"] : nook::Json::array();
  const nook::NumberRange anyNumber{"a number", -1e9, 1e9};
  auto refusedOrDone = [](auto&& parse) {
    try {
      parse();
    } catch (const std::runtime_error& error) {
      if (std::string(error.what()).empty()) __builtin_trap();
    }
  };
  refusedOrDone([&] { (void)nook::parseInputEvent(nook::arg(args, 0)); });
  refusedOrDone([&] { (void)nook::parseDateText(nook::textArg(args, 0, "setClock")); });
  refusedOrDone([&] { (void)nook::numberArg(args, 0, "advance", anyNumber); });
  refusedOrDone([&] { (void)nook::flagArg(args, 1, "showCat"); });
  refusedOrDone([&] { (void)nook::fieldsArg(args, 1, "next"); });
  return 0;
}
