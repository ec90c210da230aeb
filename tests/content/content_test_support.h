// Helpers shared by the format tests: the message a parse fails with, and documents changed
// at one JSON pointer.
#pragma once

#include <functional>
#include <string>

#include "content/json_check.h"

namespace nook::testing {

inline std::string failureOf(const std::function<void()>& work) {
  try {
    work();
  } catch (const ContentError& error) {
    return error.what();
  }
  return "no failure";
}

// `document` with the value at `pointer` replaced by `value` (JSON text), or removed when
// `value` is empty.
inline Json changed(const std::string& document, const std::string& pointer, const std::string& value) {
  Json json = Json::parse(document);
  Json::json_pointer at(pointer);
  if (value.empty())
    json[at.parent_pointer()].erase(at.back());
  else
    json[at] = Json::parse(value);
  return json;
}

}  // namespace nook::testing
