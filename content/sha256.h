// SHA-256 digests of bundle files, written as 64 lower-case hexadecimal digits.
#pragma once

#include <string>
#include <string_view>

namespace nook {

std::string sha256Hex(std::string_view bytes);

}  // namespace nook
