// A labelled group of pill chips that wrap onto further rows. As a choice it is a radio group
// whose checked chip (value equal to `selected`) is drawn in the accent colour; with `actions`
// the chips are plain commands. `bare` hides the visible label (it stays the accessible name).
#pragma once

#include <functional>
#include <optional>
#include <string>
#include <variant>
#include <vector>

#include "ui/widget.h"

namespace nook::ui {

using ChipValue = std::variant<std::string, double>;

struct ChipOption {
  ChipValue value;
  std::string label;
};

// The option whose number is nearest to `value`; on a tie the earlier one. Options that hold
// text are skipped. None when no option holds a number.
std::optional<std::size_t> nearestChip(const std::vector<ChipOption>& options, double value);

struct ChipGroupSettings {
  std::string label;
  bool bare = false;
  bool actions = false;
};

class ChipGroup : public Widget {
 public:
  ChipGroup(ChipGroupSettings settings, std::vector<ChipOption> options, std::optional<ChipValue> selected,
            std::function<void(const ChipValue&)> onPick);

  Size measure(const LayoutContext& context, double maxWidth) override;
  void arrange(const LayoutContext& context, const Rect& rect) override;
  void draw(DrawContext& context) const override;

  void select(std::optional<ChipValue> value) { selected_ = std::move(value); }
  const std::optional<ChipValue>& selected() const { return selected_; }
  // A new label for one option (e.g. a text whose number changed); the owner lays out again.
  void setOptionLabel(std::size_t index, std::string label) { options_.at(index).label = std::move(label); }
  const std::vector<ChipOption>& options() const { return options_; }
  // The chip rectangles after arrange(), in option order (for tests and hit areas).
  std::vector<Rect> chipRects() const;

 private:
  class Chip;
  struct Flow {
    std::vector<Rect> chips;  // relative to the chips' top left
    double height = 0;
  };
  Flow flow(const LayoutContext& context, double maxWidth) const;
  double labelHeight(const LayoutContext& context) const;

  ChipGroupSettings settings_;
  std::vector<ChipOption> options_;
  std::optional<ChipValue> selected_;
  std::function<void(const ChipValue&)> onPick_;
  double textSize_ = 13;
};

}  // namespace nook::ui
