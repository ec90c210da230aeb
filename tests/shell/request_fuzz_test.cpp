// Random requests built from the characters that matter to paths: whatever comes in, the
// answer is a key of the table or nothing, and a normalised path has no empty, "." or ".."
// segment. A fixed seed keeps failures reproducible.
#include <random>

#include <gtest/gtest.h>

#include "shell/asset_table.h"
#include "shell/tern_shell.h"
#include "tests/shell/compressed_table.h"

namespace nook {
namespace {

// Joins 0 to 12 pieces, each picked uniformly, so the empty request is possible. The pieces mix
// separators, dots, raw and encoded escapes, query and fragment marks, a space and a non-ASCII
// byte.
std::string randomRequest(std::mt19937& random) {
  static const std::vector<std::string> pieces = {"/",       "//",     ".",   "..",   "%2e", "%2E", "%2f",   "%2F",
                                                  "%25",     "%",      "%00", "\\",   "?",   "#",   "index", ".html",
                                                  "privacy", "bundle", "a",   "\xff", " ",   "%5c"};
  std::string request;
  const int count = std::uniform_int_distribution<int>(0, 12)(random);
  for (int i = 0; i < count; ++i)
    request += pieces[std::uniform_int_distribution<std::size_t>(0, pieces.size() - 1)(random)];
  return request;
}

TEST(RequestFuzz, NormalisedPathsHaveOnlyRealSegments) {
  std::mt19937 random(20240611);
  for (int i = 0; i < 20000; ++i) {
    const std::string request = randomRequest(random);
    const std::string path = normaliseRequestPath(request);
    // front() relies on the normalised path never being empty: even an empty request normalises to
    // "/".
    ASSERT_EQ(path.front(), '/') << request;
    ASSERT_EQ(path.find("//"), std::string::npos) << request;
    // Normalising twice changes nothing, unless decoding made new escapes or a query.
    if (path.find_first_of("%?#") == std::string::npos) {
      ASSERT_EQ(normaliseRequestPath(path), path) << request;
    }
    // Appending "/" lets a trailing "." or ".." segment match as well: for example, "/a/.."
    // becomes "/a/../", which contains "/../".
    for (const char* dots : {"/./", "/../"}) ASSERT_EQ((path + "/").find(dots), std::string::npos) << request;
  }
}

// Because /index.html is in the table, resolveRequest must return a key for every request, and
// find() must then locate that key. So no fallback can name a key that does not exist.
TEST(RequestFuzz, AnswersAreAlwaysKeysOfTheTable) {
  const testing::CompressedTable table(
      std::map<std::string, std::string>{{"/index.html", "home"}, {"/privacy/index.html", "p"}, {"/bundle/a", "a"}});
  std::mt19937 random(7);
  for (int i = 0; i < 20000; ++i) {
    const std::string request = randomRequest(random);
    const auto key = resolveRequest(table.table(), request);
    ASSERT_TRUE(key) << "the landing page answers everything else";
    ASSERT_NE(table.table().find(*key), nullptr) << request;
  }
}

// The arguments are an object with a payload of randomly chosen fields and value types, or, about
// one time in four, a bare value. The readers must accept wrong types, nulls and missing fields
// without throwing.
TEST(RequestFuzz, PayloadReadersNeverThrow) {
  std::mt19937 random(11);
  const std::vector<nlohmann::json> values = {
      nullptr, 1, -1.5, true, "", "dark", "light", "#121214", nlohmann::json::array(), nlohmann::json::object()};
  auto pick = [&] { return values[std::uniform_int_distribution<std::size_t>(0, values.size() - 1)(random)]; };
  for (int i = 0; i < 5000; ++i) {
    nlohmann::json payload = nlohmann::json::object();
    for (const char* field : {"appearance", "background", "text"})
      if (random() % 2) payload[field] = pick();
    const nlohmann::json arguments = random() % 4 ? nlohmann::json{{"payload", payload}} : pick();
    EXPECT_NO_THROW(static_cast<void>(readAppearanceRequest(arguments)));
    EXPECT_NO_THROW(static_cast<void>(readShareRequest(arguments)));
  }
}

}  // namespace
}  // namespace nook
