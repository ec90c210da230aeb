// The store review prompt: counts the distinct local dates on which the game started and,
// after 3 (then 10) of them, asks the store for a rating once five minutes of visible play have
// passed with nothing else on screen. The record lives under "nook.review". The owner calls
// `tick` every 10 s while `running()`; the date and visibility come in as arguments.
#pragma once

#include <ctime>
#include <string>
#include <string_view>

namespace nook {

class Host;

inline constexpr std::string_view reviewKey = "nook.review";
inline constexpr std::string_view reviewChannels[] = {"play", "app-store", "mac-app-store"};

struct ReviewRecord {
  double days = 0;   // distinct local dates on which the game started
  std::string last;  // the local date text of the last counted start
  double asked = 0;  // review requests made

  bool operator==(const ReviewRecord&) const = default;
};

// Each member of the stored record when it has the right type, else its default.
ReviewRecord reviewRecordFrom(const std::string* stored);

// The platform's plain local date text, as "Mon Jul 15 2024".
std::string plainDateText(const std::tm& local);

class ReviewPrompt {
 public:
  static constexpr double tickMs = 10000;
  static constexpr double visibleNeededMs = 300000;
  static constexpr double firstThreshold = 3;
  static constexpr double secondThreshold = 10;

  // Reads the record, counts `today` when it is a new date (and writes the record), and arms
  // the visible-time ticks when a threshold is reached and the channel may be asked. `host`
  // outlives the prompt or its next `stop`.
  void start(Host& host, const std::string& today);
  void stop() { running_ = false; }

  // One 10 s tick: counts visible time and, once five minutes are reached with no sheet open
  // and no tip shown, stops, writes the record with one more request and asks the host.
  void tick(bool visible, bool sheetOpen, bool tipShown);

  bool running() const { return running_; }
  const ReviewRecord& record() const { return record_; }
  double visibleMs() const { return visibleMs_; }

 private:
  Host* host_ = nullptr;
  ReviewRecord record_;
  double visibleMs_ = 0;
  bool running_ = false;
};

}  // namespace nook
