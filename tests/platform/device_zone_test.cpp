// The device's time zone: the forms a zone setting comes in, the TZ variable first, and the
// database's links followed to their zones.
#include "platform/device_zone.h"

#include <cstdlib>
#include <filesystem>
#include <optional>
#include <string>

#include <gtest/gtest.h>

namespace nook::platform {
namespace {

TEST(ZoneNameOf, EveryFormOfASettingGivesTheName) {
  struct Case {
    std::string_view setting;
    std::string_view name;
  };
  const Case cases[] = {
      {"Asia/Tokyo", "Asia/Tokyo"},
      {":Asia/Tokyo", "Asia/Tokyo"},         // the TZ form for a file of the database
      {"Europe/Berlin\n", "Europe/Berlin"},  // a line of /etc/timezone
      {"  America/Argentina/Buenos_Aires \r\n", "America/Argentina/Buenos_Aires"},
      {"/usr/share/zoneinfo/Australia/Sydney", "Australia/Sydney"},  // where /etc/localtime links
      {"../usr/share/zoneinfo/Europe/Berlin", "Europe/Berlin"},
      {":/usr/share/zoneinfo/posix/Asia/Tokyo", "Asia/Tokyo"},
      {"/usr/share/zoneinfo/right/Etc/UTC", "Etc/UTC"},
      {"JST-9", "JST-9"},  // a POSIX rule: no place, no table knows it
      {"", ""},
      {" \n", ""},
  };
  for (const Case& c : cases) EXPECT_EQ(zoneNameOf(c.setting), c.name) << '"' << c.setting << '"';
}

// Sets TZ for one test and puts back what was there.
class DeviceTimeZone : public ::testing::Test {
 protected:
  void SetUp() override {
    if (const char* tz = std::getenv("TZ")) saved_ = tz;
  }
  void TearDown() override {
    if (saved_)
      setenv("TZ", saved_->c_str(), 1);
    else
      unsetenv("TZ");
  }

 private:
  std::optional<std::string> saved_;
};

TEST_F(DeviceTimeZone, TheTzVariableComesFirst) {
  setenv("TZ", "Asia/Tokyo", 1);
  EXPECT_EQ(deviceTimeZone(), "Asia/Tokyo");
  setenv("TZ", ":America/Argentina/Buenos_Aires", 1);
  EXPECT_EQ(deviceTimeZone(), "America/Argentina/Buenos_Aires");
  setenv("TZ", "JST-9", 1);
  EXPECT_EQ(deviceTimeZone(), "JST-9");
}

TEST_F(DeviceTimeZone, ALinkOfTheDatabaseLeadsToItsZone) {
  if (!std::filesystem::is_symlink(std::filesystem::path(zoneInfoFolder) / "Japan"))
    GTEST_SKIP() << "this system's zone database keeps no link named Japan";
  setenv("TZ", "Japan", 1);
  EXPECT_EQ(deviceTimeZone(), "Asia/Tokyo");
  setenv("TZ", "../../../etc/passwd", 1);
  EXPECT_EQ(deviceTimeZone(), "../../../etc/passwd") << "names that leave the database are not followed";
}

TEST_F(DeviceTimeZone, WithoutTzTheSystemSettingsTell) {
  unsetenv("TZ");
  const std::string zone = deviceTimeZone();
  EXPECT_FALSE(zone.empty()) << "/etc/timezone, /etc/localtime or ICU name a zone";
  EXPECT_EQ(zone.find('\n'), std::string::npos);
  EXPECT_NE(zone.front(), ':');
}

}  // namespace
}  // namespace nook::platform
