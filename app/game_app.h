// The front end as one object the shell starts: it owns the event loop, the worker pool, the
// signal bus and the root view, and with --automation the inspection interface on standard
// input and output. The main loop is single-threaded and comes in two forms: step() is one turn
// of it for a host that owns the loop (an animation-frame callback), run() the desktop's
// blocking loop of steps with a sleep until the next frame, timer or posted task in between.
#pragma once

#include <functional>
#include <memory>
#include <string>

#include "platform/platform.h"
#include "ui/music_track.h"

namespace nook {

class Host;

struct AppOptions {
  bool automation = false;  // answer inspection requests on stdin/stdout (JSON lines)
  std::string apiBase;      // the content server's API base
  std::string dataDir;      // the per-user data folder (store file, content cache)
  std::string siteUrl;      // the product web site, "https://host" (about pages, shared link)
  // With automation: where answers go when the host brings its own request channel (a page's
  // inspection object) and hands requests to automationRequest. None: requests are read from
  // standard input and answered on standard output.
  std::function<void(const std::string& line)> automationAnswers;
  // Opens the music's track at its first play (the desktop decodes the embedded file as it
  // plays, the page has the browser fetch and decode it); none: no music.
  ui::TrackOpener musicTrack;
};

class GameApp {
 public:
  // Sets up the painter, the interface and automation on the calling thread, whose GL context
  // is current, and mounts the root view: the content starts loading at once.
  GameApp(platform::Surface& surface, Host& host, AppOptions options);
  ~GameApp();
  GameApp(const GameApp&) = delete;
  GameApp& operator=(const GameApp&) = delete;

  // One turn of the main loop: the platform's events, the loop tasks and timers that are ready,
  // then one frame when the window can be seen and a frame is due at the pace of the moment
  // (app/draw_rate.h: 60 a second at most, fewer for a calm room). It never
  // waits for work; only presenting the frame may wait for the display. The frame's time is
  // read from the loop's clock after the tasks ran. Answers false once the program is to end:
  // the surface reported quit or, with automation, standard input closed.
  bool step();
  // How long the caller may sleep before the next step (ms): until the next frame, the next
  // timer or a poll for platform events, whichever comes first. A posted task (an automation
  // request, a worker's result) should end the sleep early, as EventLoop::waitForWork does.
  double msUntilNextStep() const;

  // One automation request line from the host's own channel (see automationAnswers); ignored
  // without automation.
  void automationRequest(const std::string& line);

  // The desktop's main loop: steps until one answers false, sleeping in between. Answers the
  // exit status (0).
  int run();

 private:
  struct Parts;
  std::unique_ptr<Parts> parts_;
};

}  // namespace nook
