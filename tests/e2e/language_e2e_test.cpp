// The desktop's language and region through the real program: the texts follow LANG (English
// when no translation matches), the info card's clock follows the region of LC_TIME or LANG,
// also under English texts.
#include <cstdlib>
#include <map>
#include <optional>
#include <string>

#include <gtest/gtest.h>

#include "core/json.h"
#include "nook_program.h"

namespace nook {
namespace {
using testing::NookProgram;
using testing::TemporaryFolder;

// Sets the locale variables (and a UTC clock) for the programs started while it lives, and
// puts the test run's own values back afterwards.
class LocaleEnvironment {
 public:
  explicit LocaleEnvironment(const std::map<std::string, std::string>& values) {
    for (const char* name : {"LANG", "LANGUAGE", "LC_ALL", "LC_TIME", "LC_MESSAGES", "TZ"}) {
      const char* was = std::getenv(name);
      saved_[name] = was ? std::optional<std::string>(was) : std::nullopt;
      unsetenv(name);
    }
    setenv("TZ", "UTC", 1);
    for (const auto& [name, value] : values) setenv(name.c_str(), value.c_str(), 1);
  }
  ~LocaleEnvironment() {
    for (const auto& [name, value] : saved_) {
      if (value)
        setenv(name.c_str(), value->c_str(), 1);
      else
        unsetenv(name.c_str());
    }
  }
  LocaleEnvironment(const LocaleEnvironment&) = delete;
  LocaleEnvironment& operator=(const LocaleEnvironment&) = delete;

 private:
  std::map<std::string, std::optional<std::string>> saved_;
};

TEST(LanguageEndToEnd, TextsFollowTheLanguageAndTheClockTheRegion) {
  struct Case {
    std::map<std::string, std::string> environment;
    const char* time;
    const char* weather;
  };
  const Case cases[] = {
      {{{"LANG", "de_DE.UTF-8"}}, "15:11", "Klar"},
      {{{"LANG", "en_US.UTF-8"}}, "03:11 PM", "Clear"},
      {{{"LANG", "en_GB.UTF-8"}}, "15:11", "Clear"},                              // English texts, British clock
      {{{"LANG", "en_US.UTF-8"}, {"LC_TIME", "de_DE.UTF-8"}}, "15:11", "Clear"},  // a 24-hour LC_TIME
      {{{"LANG", "ja_JP.UTF-8"}}, "15:11", "晴れ"},
  };
  for (const Case& c : cases) {
    const std::string name = c.environment.begin()->second;
    LocaleEnvironment environment(c.environment);
    TemporaryFolder data("nook-language");
    NookProgram program(data.path());
    ASSERT_TRUE(program.waitUntilRunning()) << name;
    program.value("setTimeScale", Json::array({0}));
    program.value("setClock", Json::array({"2024-07-15T15:11Z"}));
    program.value("setWeather", Json::array({"clear"}));
    program.value("setWind", Json::array({0, 200}));
    const Json state =
        program.stateWhen([&](const Json& s) { return s["info"].is_object() && s["info"]["time"] == c.time; });
    ASSERT_TRUE(state["info"].is_object()) << name;
    EXPECT_EQ(state["info"]["time"], c.time) << name;
    EXPECT_EQ(state["info"]["weather"], c.weather) << name;
  }
}

}  // namespace
}  // namespace nook
