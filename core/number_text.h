// Numbers written the way the program's texts show them: the shortest decimal text that reads
// back as the same double, with no trailing ".0" ("1", "0.5", "2.25", "-3", "1e+21").
#pragma once

#include <string>

namespace nook {

std::string numberText(double value);

}  // namespace nook
