// Request parsing, the program's own members (bus, state, input, screen) and the answers of
// the automation interface; the room's members are looked up in their table.
#include "app/automation.h"

#include <cctype>
#include <cmath>
#include <new>
#include <stdexcept>

#include "app/automation_room.h"
#include "app/automation_state.h"
#include "app/input_reader.h"
#include "app/room_arguments.h"
#include "app/screen_capture.h"
#include "core/json.h"
#include "core/json_read.h"
#include "room/png_data_url.h"

namespace nook {

namespace {
// Whole sequence numbers a double holds exactly.
const NumberRange sequenceNumbers{"a sequence number", 0, 9007199254740992.0};
// A side as long as a large display's, and at most the pixels of a 4096 x 4096 square: the
// frame's buffers then stay near 150 MB, where a 16384-pixel square took 2.3 GB.
const NumberRange sides{"a size in pixels", 1, 8192};
constexpr long long maxScreenPixels = 4096LL * 4096LL;

Json entryJson(const LoggedSignal& entry) { return Json{{"seq", entry.seq}, {"signal", entry.signal}}; }

}  // namespace

Automation::Automation(SignalBus& bus, RootView& view, const GameInterface* interface, platform::Surface& surface,
                       Dispatch dispatch, Writer write)
    : bus_(bus),
      view_(view),
      interface_(interface),
      surface_(surface),
      dispatch_(std::move(dispatch)),
      write_(std::move(write)) {}

Automation::~Automation() {
  for (WaiterId waiter : waiters_) bus_.cancel(waiter);
}

void Automation::handleLine(const std::string& line) {
  if (line.size() > maxInputLineBytes) {
    fail(nullptr, "a request line may be at most " + std::to_string(maxInputLineBytes) + " bytes");
    return;
  }
  if (line.find_first_not_of(" \t\r") == std::string::npos) return;
  std::optional<Json> parsed = parseJsonLimited(line);
  if (!parsed) {
    fail(nullptr, "the request is not JSON");
    return;
  }
  Json request = std::move(*parsed);
  if (!request.is_object()) {
    fail(nullptr, "a request must be an object with id, call and args");
    return;
  }
  Json id = request.contains("id") ? request["id"] : Json();
  if (!request.contains("call") || !request["call"].is_string()) {
    fail(id, "a request needs a call name");
    return;
  }
  Json args = request.contains("args") ? request["args"] : Json::array();
  if (!args.is_array()) {
    fail(id, "args must be an array");
    return;
  }
  std::string name = request["call"].get<std::string>();
  Json value;
  try {
    value = call(name, args, id);
  } catch (const Json::exception&) {
    // The library's texts speak of its own internals; the caller gets ours.
    fail(id, name + " could not read its arguments");
    return;
  } catch (const std::bad_alloc&) {
    fail(id, name + " ran out of memory");
    return;
  } catch (const std::runtime_error& error) {
    // Our own refusals, and the room's.
    fail(id, error.what());
    return;
  } catch (const std::exception&) {
    fail(id, name + " failed");
    return;
  }
  // `next` answers later; it reports that by giving back the discarded marker.
  if (!value.is_discarded()) answer(id, std::move(value));
}

Json Automation::call(const std::string& name, const Json& args, const Json& id) {
  if (name == "state") return automationState(view_, interface_);
  if (name == "seq") return bus_.seq();
  if (name == "since") return since(args);
  if (name == "next") return next(args, id);
  if (name == "input") return input(args);
  if (name == "frameTimes") return frameTimes(args);
  if (name == "screen") return screen();
  if (name == "resize") return resize(args);
  if (RoomMemberCall member = roomMember(name)) {
    RoomRuntime* room = view_.room();
    if (!room) throw std::runtime_error("the game is not running yet");
    return member(*room, args);
  }
  throw std::runtime_error("unknown call " + name);
}

Json Automation::since(const Json& args) {
  Json entries = Json::array();
  double after = arg(args, 0).is_null() ? 0 : numberArg(args, 0, "since", sequenceNumbers);
  for (const LoggedSignal& entry : bus_.since(static_cast<std::uint64_t>(after))) {
    entries.push_back(entryJson(entry));
  }
  return entries;
}

// Answers later, when the signal comes: the discarded marker tells handleLine not to answer now.
Json Automation::next(const Json& args, const Json& id) {
  std::string kind = textArg(args, 0, "next");
  Json fields = fieldsArg(args, 1, "next");
  std::uint64_t after = bus_.seq();
  if (!arg(args, 2).is_null()) {
    after = static_cast<std::uint64_t>(numberArg(args, 2, "next", sequenceNumbers));
  }
  // A signal already logged completes the wait inside next(), which then returns 0.
  auto pending = std::make_shared<WaiterId>(0);
  WaiterId waiter = bus_.next(kind, fields, after,
                              [this, id, pending, alive = std::weak_ptr<int>(alive_)](const LoggedSignal& entry) {
                                if (alive.expired()) return;
                                if (*pending != 0) std::erase(waiters_, *pending);
                                answer(id, entryJson(entry));
                              });
  *pending = waiter;
  if (waiter != 0) waiters_.push_back(waiter);
  return Json(Json::value_t::discarded);
}

Json Automation::input(const Json& args) {
  // A list of events goes in together, in one turn of the loop: a double tap's two taps then
  // fall inside the tap window however long the frames between requests take. Every event is
  // read before any is dispatched, so a bad one sends none.
  const Json& given = arg(args, 0);
  std::vector<platform::Event> events;
  if (given.is_array()) {
    for (const Json& event : given) events.push_back(parseInputEvent(event));
  } else {
    events.push_back(parseInputEvent(given));
  }
  for (const platform::Event& event : events) dispatch_(event);
  return nullptr;
}

Json Automation::frameTimes(const Json& args) {
  if (!frameTimes_) throw std::runtime_error("frame times are not recorded");
  FrameTimeSummary summary = frameTimes_->summary();
  if (arg(args, 0) == true) frameTimes_->clear();
  return Json{{"count", summary.count}, {"median", summary.median}, {"p95", summary.p95}, {"worst", summary.worst}};
}

Json Automation::screen() {
  if (!surface_.headless()) throw std::runtime_error("screen works only with --headless");
  return pngDataUrl(captureScreen(surface_));
}

Json Automation::resize(const Json& args) {
  if (!surface_.headless()) throw std::runtime_error("resize works only with --headless");
  double width = numberArg(args, 0, "resize", sides);
  double height = numberArg(args, 1, "resize", sides);
  if (std::floor(width) * std::floor(height) > maxScreenPixels) {
    throw std::runtime_error("resize needs a width times height of at most " + std::to_string(maxScreenPixels) +
                             " pixels");
  }
  // The surface reports the new size as a resize event, like a window would.
  surface_.resize(platform::Size{static_cast<int>(width), static_cast<int>(height)});
  return nullptr;
}

void Automation::answer(const Json& id, Json value) {
  write_(
      Json{{"id", id}, {"ok", true}, {"value", std::move(value)}}.dump(-1, ' ', false, Json::error_handler_t::replace));
}

void Automation::fail(const Json& id, const std::string& error) {
  write_(Json{{"id", id}, {"ok", false}, {"error", error}}.dump(-1, ' ', false, Json::error_handler_t::replace));
}

}  // namespace nook
