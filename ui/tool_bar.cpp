/*
 * Builds a Button per tool spec and keeps parallel ids and groups to look the buttons up. arrange
 * packs group 0 from the left and group 1 so that it ends flush at the right edge.
 */
#include "ui/tool_bar.h"

#include "ui/theme.h"

namespace nook::ui {

namespace {

constexpr double buttonGap = 8;

}  // namespace

std::optional<std::string> toggledSheet(const std::optional<std::string>& open, const std::string& pressed) {
  // Pressing the open sheet's button gives no sheet; any other press opens that one.
  if (open && *open == pressed) return std::nullopt;
  return pressed;
}

ToolBar::ToolBar(std::vector<ToolSpec> tools) {
  for (ToolSpec& tool : tools) {
    ids_.push_back(tool.id);
    groups_.push_back(tool.group);
    children_.push_back(std::make_unique<Button>(ButtonKind::tool, std::move(tool.label), std::move(tool.icon),
                                                 std::move(tool.onPress)));
  }
}

Size ToolBar::measure(const LayoutContext&, double maxWidth) { return {maxWidth, theme::controlLarge}; }

void ToolBar::arrange(const LayoutContext& context, const Rect& rect) {
  bounds_ = rect;
  const double size = theme::controlLarge;
  double left = rect.x;
  std::size_t rightCount = 0;
  for (int group : groups_) rightCount += group == 1 ? 1 : 0;
  // With two right-hand buttons, right starts at rect.right − 120, and 56 + 8 + 56 = 120 ends them
  // flush.
  double right = rect.right() - static_cast<double>(rightCount) * (size + buttonGap) + buttonGap;
  for (std::size_t i = 0; i < children_.size(); ++i) {
    // x is a reference to the group's cursor, so the += below moves the right cursor or the left
    // one.
    double& x = groups_[i] == 1 ? right : left;
    children_[i]->arrange(context, {x, rect.y, size, size});
    x += size + buttonGap;
  }
}

Button* ToolBar::button(const std::string& id) {
  for (std::size_t i = 0; i < ids_.size(); ++i) {
    // The constructor makes every child a Button, which is what this cast relies on.
    if (ids_[i] == id) return static_cast<Button*>(children_[i].get());
  }
  return nullptr;
}

void ToolBar::setOpenSheet(const std::optional<std::string>& id) {
  for (std::size_t i = 0; i < ids_.size(); ++i) static_cast<Button&>(*children_[i]).expanded = id && *id == ids_[i];
}

}  // namespace nook::ui
