// The inspection interface for automation drivers, spoken as JSON lines: a request
// {"id":1,"call":"state","args":[]} is answered {"id":1,"ok":true,"value":...} or
// {"id":1,"ok":false,"error":"..."}. Waiting calls (`next`) answer when their signal comes, so
// answers may come out of order; the id matches them. Angles are in degrees here.
//
// Besides the inspection members there are test-only calls: two that take the real input path,
// `input` (one pointer, wheel or key event in logical window pixels, or a list of them dispatched
// together) and `resize` (headless), and
// `setOptics` (the view settings record: fov, turn, smooth, centred), as the view settings would,
// `screen` (headless: the whole window as last drawn, a PNG data URL) and `frameTimes` (the
// median, 95th percentile and worst of the recent frames in ms; with true, a new record starts).
//
// The members that act on the open room are one table in automation_room.h; the `state`
// snapshot is built in automation_state.h.
#pragma once

#include <functional>
#include <memory>
#include <string>
#include <vector>

#include "app/automation_parsing.h"
#include "app/frame_times.h"
#include "boot/root_view.h"
#include "core/json.h"
#include "core/signal_bus.h"
#include "platform/platform.h"

namespace nook {

class GameInterface;

class Automation {
 public:
  using Writer = std::function<void(const std::string& line)>;
  // Where `input` events go: the same path as the platform's own events.
  using Dispatch = std::function<void(const platform::Event& event)>;

  // `interface` may be null (no interface: its fields of the snapshot stay null); it and every
  // reference outlive this object.
  Automation(SignalBus& bus, RootView& view, const GameInterface* interface, platform::Surface& surface,
             Dispatch dispatch, Writer write);
  ~Automation();
  Automation(const Automation&) = delete;
  Automation& operator=(const Automation&) = delete;

  // Handles one request line; a line that is not a request is answered with id null.
  void handleLine(const std::string& line);
  // The app's record of frame durations, answered by `frameTimes`; it outlives this object.
  void setFrameTimes(FrameTimes* times) { frameTimes_ = times; }

 private:
  Json call(const std::string& name, const Json& args, const Json& id);
  Json next(const Json& args, const Json& id);
  Json since(const Json& args);
  Json input(const Json& args);
  Json frameTimes(const Json& args);
  Json screen();
  Json resize(const Json& args);
  void answer(const Json& id, Json value);
  void fail(const Json& id, const std::string& error);

  SignalBus& bus_;
  RootView& view_;
  const GameInterface* interface_;
  platform::Surface& surface_;
  Dispatch dispatch_;
  Writer write_;
  // Answers that are still waiting (next): forgotten on shutdown.
  std::vector<WaiterId> waiters_;
  FrameTimes* frameTimes_ = nullptr;
  std::shared_ptr<int> alive_ = std::make_shared<int>(0);
};

}  // namespace nook
