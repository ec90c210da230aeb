/*
 * Builds one stage's colour table. Each palette base gets a single colour, chosen by precedence;
 * outdoor bases are then scaled by the stage's outdoor light. That colour is written into four
 * shade rows. Each row is tinted per channel by the stage's tint for that level, and emissive
 * bases skip the tint. Rows are stored one after another, level 0 first, with every base side by
 * side within a row.
 */
#include "render/colour_table.h"

#include <algorithm>
#include <optional>

#include "core/colour.h"
#include "core/numbers.h"

namespace nook::render {

namespace {

// A hex string that does not parse gives black instead of an error, so one bad entry cannot stop
// the table being built.
Rgb hexOrBlack(std::string_view hex) { return parseHex(hex).value_or(Rgb{0, 0, 0}); }

std::uint8_t scaled(std::uint8_t channel, double factor) {
  // Rounds, then clamps to 0..255: channel 100 at factor 0.65 gives 65, and channel 200 at factor
  // 1.5 gives 300, stored as 255.
  return static_cast<std::uint8_t>(std::min(255.0, std::max(0.0, roundHalfUp(channel * factor))));
}

// The stage's own colour for base i: the stage recolouring, or for the two derived sky bases
// a mix of their neighbours, so those two never show their own hex.
std::optional<std::string> stageColour(const Palette& palette, const TimeRecord& record, int i) {
  const PaletteBase& base = palette.bases[std::size_t(i)];
  if (const std::string* named = record.colourOf(base.name)) return *named;
  const auto colourOfName = [&](std::string_view name) -> std::string {
    if (const std::string* named = record.colourOf(name)) return *named;
    if (const auto index = palette.indexOf(name)) return palette.bases[std::size_t(*index)].hex;
    return base.hex;
  };
  // Each neighbour is looked up first in the stage's recolouring, then as a palette hex, and
  // failing both it falls back to this base's own hex.
  if (base.name == "skyHigh") return mixHex(colourOfName("skyTop"), colourOfName("skyMid"), 0.5);
  if (base.name == "skyHaze") return mixHex(colourOfName("skyMid"), colourOfName("skyLow"), 0.5);
  // No answer from the stage: the caller then moves on to the season's overrides and the base's
  // own hex.
  return std::nullopt;
}

}  // namespace

ColourTable buildColourTable(const Palette& palette, std::string_view stage, const ColourOverrides& overrides,
                             double darkestRowFactor, const ColourOverrides& overStage) {
  const TimeRecord& record = palette.time(stage);
  ColourTable table;
  table.bases = int(palette.bases.size());
  // Four levels by four channels per base. Filling with 255 leaves every alpha already opaque.
  table.rgba.assign(std::size_t(table.bases) * 4 * 4, 255);
  for (int i = 0; i < table.bases; ++i) {
    const PaletteBase& base = palette.bases[std::size_t(i)];
    const std::optional<std::string> fromStage = stageColour(palette, record, i);
    Rgb colour{};
    // The precedence is weather, then stage, then season, then the base's own hex.
    if (const auto over = overStage.find(base.name); over != overStage.end()) {
      colour = hexOrBlack(over->second);
    } else if (fromStage) {
      colour = hexOrBlack(*fromStage);
    } else if (const auto override = overrides.find(base.name); override != overrides.end()) {
      colour = hexOrBlack(override->second);
    } else {
      colour = hexOrBlack(base.hex);
    }
    // A colour the stage chose is already meant for that stage, so only the other sources are
    // scaled by its outdoor light.
    if (base.outdoor && !fromStage) {
      for (int c = 0; c < 3; ++c) colour[c] = scaled(colour[c], record.outdoor[c]);
    }
    for (int level = 0; level < 4; ++level) {
      // With 10 bases, level 2 and base 3, the texel starts at byte (2 * 10 + 3) * 4 = 92.
      std::uint8_t* out = table.rgba.data() + (std::size_t(level) * table.bases + i) * 4;
      for (int c = 0; c < 3; ++c) {
        // Emissive bases ignore the tints and show the same colour in all four rows.
        if (base.emissive) {
          out[c] = colour[c];
        } else {
          // The darkest-row factor touches level 0 only; rows 1 to 3 keep the stage's tint alone.
          const double factor = record.tints[level][c] * (level == 0 ? darkestRowFactor : 1.0);
          out[c] = scaled(colour[c], factor);
        }
      }
      out[3] = 255;
    }
  }
  return table;
}

}  // namespace nook::render
