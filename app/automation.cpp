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
// Window pixels; far outside any screen, well inside what the view's arithmetic takes.
const NumberRange eventNumbers{"a number", -50000, 50000};
// A side as long as a large display's, and at most the pixels of a 4096 x 4096 square: the
// frame's buffers then stay near 150 MB, where a 16384-pixel square took 2.3 GB.
const NumberRange sides{"a size in pixels", 1, 8192};
constexpr long long maxScreenPixels = 4096LL * 4096LL;

Json entryJson(const LoggedSignal& entry) { return Json{{"seq", entry.seq}, {"signal", entry.signal}}; }

int twoDigits(const std::string& text, std::size_t at) {
  if (at + 2 > text.size() || !std::isdigit(static_cast<unsigned char>(text[at])) ||
      !std::isdigit(static_cast<unsigned char>(text[at + 1]))) {
    throw std::runtime_error("not a date: " + text);
  }
  return (text[at] - '0') * 10 + (text[at + 1] - '0');
}

// Days from 1970-01-01 to the given civil date (proleptic Gregorian calendar).
long long daysFromCivil(long long year, unsigned month, unsigned day) {
  year -= month <= 2;
  long long era = (year >= 0 ? year : year - 399) / 400;
  unsigned yearOfEra = static_cast<unsigned>(year - era * 400);
  unsigned dayOfYear = (153 * (month + (month > 2 ? -3 : 9)) + 2) / 5 + day - 1;
  unsigned dayOfEra = yearOfEra * 365 + yearOfEra / 4 - yearOfEra / 100 + dayOfYear;
  return era * 146097 + static_cast<long long>(dayOfEra) - 719468;
}

}  // namespace

double parseDateText(const std::string& text) {
  auto bad = [&] { return std::runtime_error("not a date: " + text); };
  if (text.size() < 10 || text[4] != '-' || text[7] != '-') throw bad();
  int year = twoDigits(text, 0) * 100 + twoDigits(text, 2);
  int month = twoDigits(text, 5);
  int day = twoDigits(text, 8);
  if (month < 1 || month > 12 || day < 1 || day > 31) throw bad();
  double ms =
      static_cast<double>(daysFromCivil(year, static_cast<unsigned>(month), static_cast<unsigned>(day))) * 86400000.0;
  if (text.size() == 10) return ms;
  if (text[10] != 'T' || text.size() < 16 || text[13] != ':') throw bad();
  int hour = twoDigits(text, 11);
  int minute = twoDigits(text, 14);
  std::size_t at = 16;
  double second = 0;
  if (at < text.size() && text[at] == ':') {
    second = twoDigits(text, at + 1);
    at += 3;
    if (at < text.size() && text[at] == '.') {
      std::size_t digits = at + 1;
      while (digits < text.size() && std::isdigit(static_cast<unsigned char>(text[digits]))) ++digits;
      if (digits == at + 1) throw bad();
      // Read by hand rather than std::stod, whose range error on a long run of digits would
      // reach the answer in the library's words; digits past the nanosecond change nothing.
      double scale = 0.1;
      for (std::size_t i = at + 1; i < digits && i < at + 10; ++i, scale /= 10) second += (text[i] - '0') * scale;
      at = digits;
    }
  }
  if (hour > 24 || minute > 59 || second >= 60) throw bad();
  ms += hour * 3600000.0 + minute * 60000.0 + second * 1000.0;
  if (at == text.size() || (text[at] == 'Z' && at + 1 == text.size())) return ms;
  if ((text[at] != '+' && text[at] != '-') || at + 6 != text.size() || text[at + 3] != ':') throw bad();
  double offset = twoDigits(text, at + 1) * 3600000.0 + twoDigits(text, at + 4) * 60000.0;
  return text[at] == '+' ? ms - offset : ms + offset;
}

platform::Event parseInputEvent(const Json& event) {
  if (!event.is_object() || !event.contains("type") || !event["type"].is_string()) {
    throw std::runtime_error("input needs an event with a type");
  }
  std::string type = event["type"].get<std::string>();
  auto number = [&](const char* name) {
    if (!event.contains(name) || !event[name].is_number()) {
      throw std::runtime_error("a " + type + " event needs a number " + name);
    }
    return checkedNumber(event[name].get<double>(), eventNumbers, "a " + type + " event", name);
  };
  if (type == "pointerdown" || type == "pointermove" || type == "pointerup" || type == "pointercancel") {
    platform::PointerEvent pointer;
    pointer.phase = type == "pointerdown"   ? platform::PointerPhase::down
                    : type == "pointermove" ? platform::PointerPhase::move
                    : type == "pointerup"   ? platform::PointerPhase::up
                                            : platform::PointerPhase::cancel;
    pointer.x = number("x");
    pointer.y = number("y");
    std::string kind = "mouse";
    if (event.contains("pointer")) {
      if (!event["pointer"].is_string()) throw std::runtime_error("pointer must be \"mouse\" or \"touch\"");
      kind = event["pointer"].get<std::string>();
    }
    if (kind != "mouse" && kind != "touch") throw std::runtime_error("pointer must be \"mouse\" or \"touch\"");
    pointer.kind = kind == "touch" ? platform::PointerKind::touch : platform::PointerKind::mouse;
    pointer.id = event.contains("id") && event["id"].is_number_integer() ? event["id"].get<long long>() : 0;
    return pointer;
  }
  if (type == "wheel") return platform::WheelEvent{number("x"), number("y"), number("delta")};
  if (type == "key") {
    if (!event.contains("key") || !event["key"].is_string()) throw std::runtime_error("a key event needs a key");
    bool shift = false;
    if (event.contains("shift")) {
      if (!event["shift"].is_boolean()) throw std::runtime_error("a key event needs true or false as shift");
      shift = event["shift"].get<bool>();
    }
    return platform::KeyEvent{event["key"].get<std::string>(), shift};
  }
  throw std::runtime_error("unknown input type " + type);
}

Automation::Automation(SignalBus& bus, GameView& view, const GameInterface* interface, platform::Surface& surface,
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
