// The root view: boots the game (attempts, one automatic retry, the failure state and its
// retry), owns the one open room, the speech line and the boot screen's dismissal, and keeps
// the screen awake while the window is visible. Drawing is left to the app's painter, which
// reads `bootScreen()` and lets the room draw itself.
//
// The content comes from the content step it is given, rooms from its RoomBuilder, and the
// interface takes part through BootHooks once it attaches itself.
#pragma once

#include <memory>
#include <optional>
#include <string>
#include <vector>

#include "boot/boot_hooks.h"
#include "core/event_loop.h"
#include "core/result.h"
#include "core/signal_bus.h"
#include "platform/platform.h"
#include "room/room_assembly.h"
#include "room/room_runtime.h"

namespace nook {

class Host;
struct LoadedContent;

enum class BootPhase { checking, ready, failed };
const char* bootPhaseName(BootPhase phase);
// Whether entering `to` from `from` emits a "boot" signal: every transition does, even
// checking -> checking for a new attempt, except failed -> failed.
bool bootTransitionSignals(BootPhase from, BootPhase to);

// The boot state; `source` ("cache" or "bundle") and `version` are set only when ready.
struct BootState {
  BootPhase phase = BootPhase::checking;
  std::string source;
  std::string version;
  std::shared_ptr<const LoadedContent> content;
};

// One loaded, validated bundle offered to the start step.
struct BootCandidate {
  std::shared_ptr<const LoadedContent> content;
  std::string source;     // "cache" or "bundle"
  std::string version;    // the manifest version
  std::string startRoom;  // the room the save record opens
};

using StartStep = std::function<void(BootCandidate candidate, Done done)>;

// What the content step hands back once a candidate started: how to learn the outcome of the
// background update check (the staged version, or none) once it has finished.
struct ContentStarted {
  std::function<void(std::function<void(std::optional<std::string> stagedVersion)>)> afterUpdateCheck;
};

// Starts the content: tries the candidate bundles in order, calling the start step with each,
// skipping those whose start step fails, and finishes with the started outcome or the error
// "no content on this device starts".
using ContentStart = std::function<void(StartStep startStep, std::function<void(Result<ContentStarted>)> done)>;

// The content step of a device that has no bundle at all: it finishes, on the next turn of the
// loop, with "no content on this device starts".
ContentStart noContentStart(EventLoop& loop);

// What the painter shows of the boot screen this frame.
struct BootScreenState {
  bool present = true;                // removed 500 ms after the fade began
  double opacity = 1;                 // 1 until the fade, then down to 0 over 500 ms
  std::optional<double> fadeStartMs;  // when the fade began, on the loop's clock
  bool failed = false;                // the failure panel with its retry button is shown
  bool failurePanelInPage = false;    // failed after the boot screen was already gone
};

class RootView {
 public:
  static constexpr double retryPauseMs = 1500;
  static constexpr int retryAttempts = 1;
  static constexpr double firstFrameLimitMs = 15000;
  static constexpr double bootFadeMs = 500;
  static constexpr double speechMs = 3500;

  // `rooms` outlives the view.
  RootView(EventLoop& loop, SignalBus& bus, platform::Surface& surface, Host& host, ContentStart startContent,
           RoomBuilder& rooms, Clock instant, Reporter report);
  // Unmounts: releases the wake lock, timers, waiters and the room.
  ~RootView();
  RootView(const RootView&) = delete;
  RootView& operator=(const RootView&) = delete;

  // The interface's part in booting and opening rooms; null detaches it. Attached hooks outlive
  // the view or detach first.
  void attach(BootHooks* hooks) { hooks_ = hooks; }

  // Mounting: wake lock, boot screen dismissal, first boot attempt.
  void mount();
  // One display refresh stamped `t` (ms on the loop's clock): the room's frame.
  void frame(double t);
  // Pointer, wheel, key, resize and visibility events, from the platform or automation.
  void input(const platform::Event& event);
  // The failure screen's button: a new boot attempt numbered 0.
  void retry();
  // Shows a spoken line for 3500 ms (a new line restarts the wait) and emits "say".
  void say(const std::string& text);
  // Opens the room `roomId` of the current content, replacing the open one; an id that names
  // no room does nothing (a failure to build is reported).
  void openRoom(const std::string& roomId);
  // Lays the screen out again (the window or what sits under the picture changed).
  void relayout() { layout(); }

  const BootState& boot() const { return boot_; }
  const std::string& said() const { return said_; }
  RoomRuntime* room() { return room_.get(); }
  const RoomRuntime* room() const { return room_.get(); }
  bool landscape() const { return landscape_; }
  bool visible() const { return visible_; }
  // Whether the room's picture, once drawn, covers every pixel of the window (landscape), so
  // nothing under it needs painting.
  bool pictureFillsWindow() const;
  BootScreenState bootScreen() const;

 private:
  void attempt(int number);
  void attemptFailed(int number, const Error& error);
  void startStep(BootCandidate candidate, Done done);
  void waitForFirstFrame(std::uint64_t after, Done done);
  void startFirstFrameTimer();
  void finishFirstFrameWait(Result<void> result);
  void setBoot(BootPhase phase, std::string source = {}, std::string version = {});
  void setVisible(bool visible);
  void createRoom(const BootCandidate& candidate, const std::string& roomId);
  void disposeRoom();
  void layout();
  std::weak_ptr<int> lifetime() const { return alive_; }

  EventLoop& loop_;
  SignalBus& bus_;
  platform::Surface& surface_;
  Host& host_;
  ContentStart startContent_;
  RoomBuilder& rooms_;
  BootHooks* hooks_ = nullptr;
  Clock instant_;
  Reporter report_;
  std::shared_ptr<int> alive_ = std::make_shared<int>(0);

  bool mounted_ = false;
  BootState boot_;
  std::optional<BootCandidate> started_;
  std::unique_ptr<RoomRuntime> room_;
  std::vector<std::unique_ptr<RoomRuntime>> retired_;
  bool visible_ = true;
  bool landscape_ = false;
  CanvasRect canvas_;

  std::string said_;
  TimerId speechTimer_ = 0;
  TimerId retryTimer_ = 0;

  struct FirstFrameWait {
    Done done;
    WaiterId waiter = 0;
    TimerId timer = 0;
    bool waitingForVisible = false;
  };
  std::optional<FirstFrameWait> firstFrame_;

  // Boot screen: waits for the first "rendered", then two frames, then fades for 500 ms.
  WaiterId dismissWaiter_ = 0;
  int framesUntilFade_ = -1;  // -1 while not counting
  std::optional<double> fadeStart_;
  TimerId removeTimer_ = 0;
  bool bootScreenPresent_ = true;
  bool bootScreenFailed_ = false;
};

}  // namespace nook
