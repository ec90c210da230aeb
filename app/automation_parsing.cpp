// The parts of automation requests read from text alone: input events and date texts.
#include "app/automation_parsing.h"

#include <cctype>
#include <stdexcept>

#include "app/room_arguments.h"

namespace nook {

namespace {

// Window pixels; far outside any screen, well inside what the view's arithmetic takes.
const NumberRange eventNumbers{"a number", -50000, 50000};

// Reads the two decimal digits at `at` as a number from 0 to 99, and refuses a text too short or
// with a non-digit there. The year is built from two calls, so "2024" gives 20 * 100 + 24.
int twoDigits(const std::string& text, std::size_t at) {
  if (at + 2 > text.size() || !std::isdigit(static_cast<unsigned char>(text[at])) ||
      !std::isdigit(static_cast<unsigned char>(text[at + 1]))) {
    throw std::runtime_error("not a date: " + text);
  }
  return (text[at] - '0') * 10 + (text[at + 1] - '0');
}

// Days from 1970-01-01 to the given civil date (proleptic Gregorian calendar).
long long daysFromCivil(long long year, unsigned month, unsigned day) {
  // March counts as the first month, so February and its leap day end the counting year, and
  // January and February count in the year before. Traced for 1970-01-01: year 1969, era 4,
  // yearOfEra 369, dayOfYear 306, dayOfEra 135080, and 4 * 146097 + 135080 - 719468 gives 0.
  year -= month <= 2;
  // Floors the division for negative years, so each era is a whole block of 400 years, which is
  // 146097 days.
  long long era = (year >= 0 ? year : year - 399) / 400;
  unsigned yearOfEra = static_cast<unsigned>(year - era * 400);
  unsigned dayOfYear = (153 * (month + (month > 2 ? -3 : 9)) + 2) / 5 + day - 1;
  unsigned dayOfEra = yearOfEra * 365 + yearOfEra / 4 - yearOfEra / 100 + dayOfYear;
  return era * 146097 + static_cast<long long>(dayOfEra) - 719468;
}

}  // namespace

double parseDateText(const std::string& text) {
  auto bad = [&] { return std::runtime_error("not a date: " + text); };
  // The fixed layout is checked by position: digits at 0-3, 5-6 and 8-9, and dashes at 4 and 7.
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
  // Seconds and their fraction are optional. `at` marks the first character not yet read, and the
  // zone checks below start from it.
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
      // Sums at most nine fraction digits, each worth a tenth of the one before: ".25" adds 0.2
      // and then 0.05. Any later digits are skipped.
      for (std::size_t i = at + 1; i < digits && i < at + 10; ++i, scale /= 10) second += (text[i] - '0') * scale;
      at = digits;
    }
  }
  // Hour 24 passes this check and adds a whole day. The fraction is checked together with its
  // seconds, so 59.999 passes and 60 does not.
  if (hour > 24 || minute > 59 || second >= 60) throw bad();
  ms += hour * 3600000.0 + minute * 60000.0 + second * 1000.0;
  if (at == text.size() || (text[at] == 'Z' && at + 1 == text.size())) return ms;
  if ((text[at] != '+' && text[at] != '-') || at + 6 != text.size() || text[at + 3] != ':') throw bad();
  double offset = twoDigits(text, at + 1) * 3600000.0 + twoDigits(text, at + 4) * 60000.0;
  // An offset says local time is ahead of UTC, so it is taken away. 12:00+02:00 becomes 10:00 UTC,
  // and 12:00-02:00 becomes 14:00.
  return text[at] == '+' ? ms - offset : ms + offset;
}

platform::Event parseInputEvent(const Json& event) {
  if (!event.is_object() || !event.contains("type") || !event["type"].is_string()) {
    throw std::runtime_error("input needs an event with a type");
  }
  std::string type = event["type"].get<std::string>();
  // Each coordinate must be present, numeric and within eventNumbers. The message names both the
  // event type and the field.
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
    // An id that is missing or not an integer becomes 0.
    pointer.id = event.contains("id") && event["id"].is_number_integer() ? event["id"].get<long long>() : 0;
    return pointer;
  }
  // A braced list is evaluated left to right, so x, y and delta are checked in that order and the
  // first missing one is reported.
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

}  // namespace nook
