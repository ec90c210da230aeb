// The info card: a bordered panel with the clock and date on the left, the weather icon, the
// temperature and the weather word on the right, and across both columns a line on what the cat
// is doing with a small cat icon. All texts arrive ready to show.
#pragma once

#include <string>

#include "ui/widget.h"

namespace nook::ui {

struct InfoCardData {
  std::string time;
  std::string date;
  std::string temperature;
  std::string weather;
  std::string icon;  // a pixel icon name
  std::string cat;   // empty when the room has no cat
  bool operator==(const InfoCardData&) const = default;
};

class InfoCard : public Widget {
 public:
  explicit InfoCard(InfoCardData data) : data_(std::move(data)) {}

  Size measure(const LayoutContext& context, double maxWidth) override;
  void arrange(const LayoutContext& context, const Rect& rect) override;
  void draw(DrawContext& context) const override;

  // Replaces the shown record; answers whether anything changed (only then is a redraw needed).
  bool update(InfoCardData data);
  const InfoCardData& data() const { return data_; }

  // Parts of the card after arrange() (for tests); the right column follows the current texts.
  Rect weatherIcon() const;
  Rect catIcon() const;

 private:
  double rowsHeight(const LayoutContext& context) const;

  InfoCardData data_;
  const TextShaper* shaper_ = nullptr;  // kept from arrange(); lives as long as the interface
  double smallText_ = 13;
  double lineLarge_ = 21;
  double lineSmall_ = 15;
};

}  // namespace nook::ui
