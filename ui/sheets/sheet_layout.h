// Small layout pieces the sheets are built from, beside ui/widget.h's Column (whose 0-high
// children take no gap, so showing or hiding a part needs only a new layout):
// - ShowIf: shows its one child, or nothing (not drawn, not hit, not focusable, 0 high).
// - Hug: keeps its child at the child's own width, at the left (a pill button in a column).
// - Heading: a 16 px semibold section title.
// - NoteLine: a line of small dim text that may be empty (it keeps its height so the controls
//   above and below do not jump when a note comes and goes).
// - LinkRow: a dim label followed by underlined link buttons on one row (wrapping when narrow).
// - HelpText: small dim text wrapped to the width (a line of help under a control).
// And the value of the chip a number selects (nearest, the earlier one on a tie), and
// addSection, which puts a heading over a section's content.
#pragma once

#include <memory>
#include <string>
#include <vector>

#include "ui/button.h"
#include "ui/chip_group.h"
#include "ui/widget.h"

namespace nook::ui {

// Space between the sections of a sheet, and between the groups inside one section.
inline constexpr double sectionGap = 28;
inline constexpr double groupGap = 20;
// Space between a section's heading and its content.
inline constexpr double headingGap = 12;

std::optional<ChipValue> nearestChipValue(const std::vector<ChipOption>& options, double value);

class ShowIf : public Widget {
 public:
  ShowIf(std::unique_ptr<Widget> child, bool shown);
  Size measure(const LayoutContext& context, double maxWidth) override;
  void arrange(const LayoutContext& context, const Rect& rect) override;
  void draw(DrawContext& context) const override;
  // Hiding also disables the child's part of the tree (no hits, no focus).
  void show(bool shown) {
    shown_ = shown;
    enabled = shown;
  }
  bool shown() const { return shown_; }

 private:
  bool shown_;
};

class Hug : public Widget {
 public:
  explicit Hug(std::unique_ptr<Widget> child);
  Size measure(const LayoutContext& context, double maxWidth) override;
  void arrange(const LayoutContext& context, const Rect& rect) override;
};

class Heading : public Widget {
 public:
  explicit Heading(std::string text) : text_(std::move(text)) {}
  Size measure(const LayoutContext& context, double maxWidth) override;
  void draw(DrawContext& context) const override;
  const std::string& text() const { return text_; }

 private:
  std::string text_;
};

class NoteLine : public Widget {
 public:
  Size measure(const LayoutContext& context, double maxWidth) override;
  void arrange(const LayoutContext& context, const Rect& rect) override;
  void draw(DrawContext& context) const override;
  std::string text;

 private:
  double textSize_ = 13;
};

class LinkRow : public Widget {
 public:
  explicit LinkRow(std::string label) : label_(std::move(label)) {}
  Button& add(std::string label, std::function<void()> onPress);
  Size measure(const LayoutContext& context, double maxWidth) override;
  void arrange(const LayoutContext& context, const Rect& rect) override;
  void draw(DrawContext& context) const override;
  const std::string& label() const { return label_; }

 private:
  // The links' rectangles relative to the row's top left, and the row's height.
  std::vector<Rect> place(const LayoutContext& context, double maxWidth, double& height);

  std::string label_;
  double textSize_ = 13;
  double labelHeight_ = 0;
};

class HelpText : public Widget {
 public:
  Size measure(const LayoutContext& context, double maxWidth) override;
  void arrange(const LayoutContext& context, const Rect& rect) override;
  void draw(DrawContext& context) const override;
  std::string text;

 private:
  std::vector<std::string> lines_;
  double textSize_ = 13;
  double lineHeight_ = 0;
};

// Adds to `sheet` a section of `heading` over `content`; answers the content.
template <typename W>
W& addSection(Column& sheet, const std::string& heading, std::unique_ptr<W> content) {
  auto& section = sheet.add(std::make_unique<Column>(headingGap));
  section.add(std::make_unique<Heading>(heading));
  return section.add(std::move(content));
}

}  // namespace nook::ui
