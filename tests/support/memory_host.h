// A host whose storage is a map in memory, for the tests of the stored records: writes can be
// made to fail, and the channel and review requests are visible.
#pragma once

#include <map>
#include <string>

#include "tests/support/fakes.h"

namespace nook::testing {

class MemoryStorage : public HostStorage {
 public:
  std::map<std::string, std::string, std::less<>> values;
  bool failWrites = false;
  int writes = 0;

  std::optional<std::string> read(std::string_view key) override {
    auto it = values.find(key);
    if (it == values.end()) return std::nullopt;
    return it->second;
  }
  bool write(std::string_view key, std::string_view text) override {
    ++writes;
    if (failWrites) return false;
    values[std::string(key)] = std::string(text);
    return true;
  }
  void remove(std::string_view key) override {
    if (auto it = values.find(key); it != values.end()) values.erase(it);
  }
};

class MemoryHost : public FakeHost {
 public:
  MemoryStorage memory;
  std::string distribution = "direct";
  int reviewRequests = 0;

  HostStorage& storage() override { return memory; }
  std::string channel() override { return distribution; }
  void requestReview() override { ++reviewRequests; }
};

}  // namespace nook::testing
