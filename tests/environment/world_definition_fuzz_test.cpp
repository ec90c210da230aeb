// Mutated world files must either pass or fail with a ContentError; any other outcome (a crash,
// another exception) is a fault of the parser.
#include <random>
#include <string>

#include <gtest/gtest.h>

#include "content/world_definition.h"
#include "nook_world.h"

namespace nook {
namespace {

std::string mutate(std::string text, std::mt19937& engine) {
  static const std::string pieces[] = {"-1", "1e309", "\"\"", "null", "[]", "{}", "\"13-45\"", "true", "0.5", "\"x\""};
  std::uniform_int_distribution<std::size_t> at(0, text.size() - 1);
  const int edits = 1 + static_cast<int>(engine() % 4);
  for (int i = 0; i < edits && !text.empty(); ++i) {
    switch (engine() % 4) {
      case 0: text[at(engine) % text.size()] = static_cast<char>(engine() % 128); break;
      case 1: text.erase(at(engine) % text.size(), 1 + engine() % 8); break;
      case 2: text.insert(at(engine) % text.size(), pieces[engine() % std::size(pieces)]); break;
      default: {
        // Replace a value after a colon with another JSON value.
        const std::size_t colon = text.find(':', at(engine) % text.size());
        if (colon == std::string::npos) break;
        const std::size_t end = text.find_first_of(",}]", colon);
        text.replace(colon + 1, (end == std::string::npos ? text.size() : end) - colon - 1,
                     pieces[engine() % std::size(pieces)]);
      }
    }
  }
  return text;
}

TEST(WorldDefinitionFuzz, MutatedFilesPassOrFailCleanly) {
  std::mt19937 engine(20241216);
  int passed = 0;
  for (int round = 0; round < 1000; ++round) {
    const std::string text = mutate(test::nookWorldJson, engine);
    try {
      parseWorldDefinition(parseJsonText(text, "world.json"), "world.json");
      ++passed;
    } catch (const ContentError&) {
    }
  }
  EXPECT_GT(passed, 0);
}

}  // namespace
}  // namespace nook
