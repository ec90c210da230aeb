// The boot screen's failure texts in the user's language. They are built in, not in the
// content's locale files, because they show when no content could be read.
#pragma once

#include <string>
#include <vector>

#include "ui/boot_screen.h"

namespace nook::ui {

// The texts of the first preferred language that has them ("de-AT" takes German), else English.
BootTexts bootTextsFor(const std::vector<std::string>& preferred);

}  // namespace nook::ui
