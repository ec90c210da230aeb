// The page's music: its audio output (platform::openAudioOutput, over Web Audio) and its track,
// a file beside the game's own files that the browser fetches and decodes at the first play.
#pragma once

#include <memory>
#include <string_view>

#include "ui/music_track.h"

namespace nook::web {

// Where the page keeps the music track, relative to the game's files (the web build installs it
// beside them; the page reads it against its own script's address, see page/nook-page.js).
inline constexpr std::string_view musicTrackAddress = "lofi.mp3";

// Starts the browser fetching the track at `address` and decoding it at the audio context's rate;
// the track plays silence until then and tells `failed` when it cannot be had. None without Web
// Audio.
std::unique_ptr<ui::MusicTrack> openPageTrack(std::string_view address, ui::TrackFailed failed);

}  // namespace nook::web
