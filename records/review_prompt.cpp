// Day counting, thresholds and the visible-time ticks of the review prompt.
#include "records/review_prompt.h"

#include <algorithm>
#include <array>
#include <cstdio>
#include <optional>

#include <nlohmann/json.hpp>

#include "core/json.h"
#include "core/json_read.h"
#include "host/host.h"
#include "records/json_number.h"

namespace nook {

namespace {
// All three members are written every time. jsonNumber stores whole counts as integers, so days
// 3.0 is written as 3.
void writeRecord(Host& host, const ReviewRecord& record) {
  host.storage().write(
      reviewKey,
      Json{{"days", jsonNumber(record.days)}, {"last", record.last}, {"asked", jsonNumber(record.asked)}}.dump());
}

// Only two requests are ever made: the first after 3 counted days, the second after 10. Any other
// asked value, such as 2 or 0.5, has no threshold, so start() never arms the ticks.
std::optional<double> thresholdFor(double asked) {
  if (asked == 0) return ReviewPrompt::firstThreshold;
  if (asked == 1) return ReviewPrompt::secondThreshold;
  return std::nullopt;
}

}  // namespace

// A null pointer, text that does not parse, or a value that is not an object all give the default
// record. Otherwise each member is taken on its own.
ReviewRecord reviewRecordFrom(const std::string* stored) {
  ReviewRecord record;
  if (!stored) return record;
  const std::optional<Json> parsed = parseJsonLimited(*stored);
  if (!parsed || !parsed->is_object()) return record;
  const Json& value = *parsed;
  if (auto days = value.find("days"); days != value.end() && days->is_number()) record.days = days->get<double>();
  if (auto last = value.find("last"); last != value.end() && last->is_string()) record.last = last->get<std::string>();
  if (auto asked = value.find("asked"); asked != value.end() && asked->is_number()) record.asked = asked->get<double>();
  return record;
}

std::string plainDateText(const std::tm& local) {
  static constexpr std::array<const char*, 7> weekdays{"Sun", "Mon", "Tue", "Wed", "Thu", "Fri", "Sat"};
  static constexpr std::array<const char*, 12> months{"Jan", "Feb", "Mar", "Apr", "May", "Jun",
                                                      "Jul", "Aug", "Sep", "Oct", "Nov", "Dec"};
  char text[32];
  // tm_year counts from 1900, so 124 prints as 2024; the 32-byte buffer easily fits the
  // 15-character text.
  std::snprintf(text, sizeof text, "%s %s %02d %04d", weekdays[static_cast<std::size_t>(local.tm_wday % 7)],
                months[static_cast<std::size_t>(local.tm_mon % 12)], local.tm_mday, local.tm_year + 1900);
  return text;
}

// The run is reset first, so any early return leaves the prompt stopped. The record is written
// only when today differs from last, so several starts on one date count once.
void ReviewPrompt::start(Host& host, const std::string& today) {
  running_ = false;
  host_ = &host;
  visibleMs_ = 0;
  const std::optional<std::string> stored = host.storage().read(reviewKey);
  record_ = reviewRecordFrom(stored ? &*stored : nullptr);
  if (record_.last != today) {
    record_.days += 1;
    record_.last = today;
    writeRecord(host, record_);
  }
  const std::optional<double> threshold = thresholdFor(record_.asked);
  if (!threshold || record_.days < *threshold) return;
  const std::string channel = host.channel();
  // A threshold has been reached, but only the listed distribution channels may be asked for a
  // review.
  if (std::find(std::begin(reviewChannels), std::end(reviewChannels), channel) == std::end(reviewChannels)) return;
  running_ = true;
}

// Time accrues only on visible ticks; 30 visible ticks of 10 s reach the 300000 ms needed. Once
// that is reached, an open sheet or a shown tip puts the request off to a later tick rather than
// cancelling it. The record with the raised count is written before the host is asked.
void ReviewPrompt::tick(bool visible, bool sheetOpen, bool tipShown) {
  if (!running_ || !host_) return;
  if (visible) visibleMs_ += tickMs;
  if (visibleMs_ < visibleNeededMs || sheetOpen || tipShown) return;
  running_ = false;
  record_.asked += 1;
  writeRecord(*host_, record_);
  host_->requestReview();
}

}  // namespace nook
