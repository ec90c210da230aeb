// The interface's life (its records and widgets, its timers, its place in the root view) and
// what it reports of itself to inspection.
#include "interface/game_interface.h"

#include "interface/game_interface_parts.h"

namespace nook {

// Member order matters. records_ is made before choices_, which takes records_->music. The
// callback passed to choices_ calls showChoice on this, and the open-room callback reads the view
// each time it runs.
GameInterface::GameInterface(EventLoop& loop, SignalBus& bus, RootView& view, Host& host, const ui::TextShaper& shaper,
                             InterfaceOptions options, std::unique_ptr<platform::AudioOutput> audio, Reporter report)
    : loop_(loop),
      bus_(bus),
      view_(view),
      host_(host),
      shaper_(shaper),
      options_(std::move(options)),
      report_(std::move(report)),
      records_(std::make_unique<Records>(bus, options_.musicTrack, std::move(audio))),
      choices_(std::make_unique<Choices>([&view] { return view.room(); }, host, records_->music,
                                         [this](Choices::Shown shown) { showChoice(shown); })),
      widgets_(std::make_unique<Widgets>()) {
  rebuildBar();
  scheduleInfo();
  // Attaching comes last, after the bar is built and the info timer is scheduled, because once
  // attached the view may call the hooks.
  view_.attach(this);
}

GameInterface::~GameInterface() {
  // Detaching first stops the view from calling hooks while the interface is torn down. The timers
  // are cleared and the review and music are stopped after that.
  view_.attach(nullptr);
  for (TimerId timer : {infoTimer_, shareTimer_, reviewTimer_}) loop_.clearTimeout(timer);
  records_->review.stop();
  records_->music.dispose();
}

// Ready needs both a finished boot and an open room.
bool GameInterface::ready() const { return view_.boot().phase == BootPhase::ready && view_.room(); }

Room* GameInterface::room() {
  RoomRuntime* runtime = view_.room();
  return runtime ? &runtime->room() : nullptr;
}

bool GameInterface::batterySaver() const {
  const Settings* settings = choices_->current();
  return settings && settings->batterySaver;
}

InterfaceReadout GameInterface::readout() const {
  const Records& r = *records_;
  const Widgets& w = *widgets_;
  InterfaceReadout out;
  if (r.scripts) out.save = r.scripts->save();
  out.sheet = openSheet_;
  if (w.sheet) {
    out.sheetBox = w.sheet->sheet();
    if (w.sheetContent)
      for (ui::NamedBox control : w.sheetContent->namedControls())
        out.sheetControls.push_back({std::move(control.name), w.sheet->onScreen(control.box)});
  }
  // The bar is reported only when ready; before that the field stays none. Of the six fixed ids, a
  // button the bar lacks is skipped.
  if (ready()) {
    std::vector<BarButtonReadout> bar;
    for (const char* id : {"lights", "info", "advanced", "home", "world", "settings"})
      if (const ui::Button* button = w.bar->button(id)) bar.push_back({id, button->bounds(), button->enabled});
    out.bar = std::move(bar);
  }
  if (w.tipShown && w.tip) out.tipBox = w.tip->bounds();
  out.tip = r.tips.current();
  // Only the notice at the front of the waiting queue is reported.
  if (!r.notices.waiting.empty()) out.notice = r.notices.waiting.front();
  // The settings are copied into the readout, which stays none before a bundle started.
  if (const Settings* settings = choices_->current()) out.settings = *settings;
  out.info = r.info;
  out.musicVolume = r.music.volume();
  out.musicPlaying = r.music.playing();
  return out;
}

}  // namespace nook
