// Maps read from content keep the order of their keys in the file: lights take lamp slots in
// key order, the first matching seat or focus entry wins, presets are shown in file order.
// Content maps are small, so a list of pairs with a linear find is the right shape.
#pragma once

#include <string>
#include <string_view>
#include <utility>
#include <vector>

namespace nook {

template <class T>
using OrderedMap = std::vector<std::pair<std::string, T>>;

// The value under `key`, or null.
template <class T>
const T* findIn(const OrderedMap<T>& map, std::string_view key) {
  for (const auto& [k, v] : map)
    if (k == key) return &v;
  return nullptr;
}

}  // namespace nook
