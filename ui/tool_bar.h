// The tool bar under the picture: two groups of 56 px square buttons, 8 px apart inside a group,
// the first group at the left and the second pushed to the right. A button that opens a sheet is
// drawn in the accent colour while its sheet is open; the home button is disabled while the view
// is at home.
#pragma once

#include <functional>
#include <optional>
#include <string>
#include <vector>

#include "ui/button.h"
#include "ui/widget.h"

namespace nook::ui {

struct ToolSpec {
  std::string id;     // "lights", "info", "advanced", "home", "world", "settings"
  std::string icon;   // pixel icon name
  std::string label;  // accessible label (the localised text)
  int group = 0;      // 0 left, 1 right
  std::function<void()> onPress;
};

// Which sheet is open after pressing a sheet's button: pressing the open one closes it,
// another one replaces it.
std::optional<std::string> toggledSheet(const std::optional<std::string>& open, const std::string& pressed);

class ToolBar : public Widget {
 public:
  explicit ToolBar(std::vector<ToolSpec> tools);

  Size measure(const LayoutContext& context, double maxWidth) override;
  void arrange(const LayoutContext& context, const Rect& rect) override;

  // The button of a tool id, or none.
  Button* button(const std::string& id);
  // Marks the button of the open sheet (none: no sheet open) as expanded.
  void setOpenSheet(const std::optional<std::string>& id);

 private:
  std::vector<std::string> ids_;
  std::vector<int> groups_;
};

}  // namespace nook::ui
