// The user's own sky: the device's zone looked up in the system's zone table, the choice that
// takes it or keeps the room's place, the sun over Tokyo against the almanac, the weather that
// stays the room's, and the zone's city by name in the user's language.
#include "interface/sky_place.h"

#include <cstdlib>
#include <optional>
#include <string>

#include <gtest/gtest.h>

#include "environment/environment.h"
#include "platform/device_zone.h"
#include "tests/environment/nook_world.h"
#include "tests/environment/test_time.h"

namespace nook {
namespace {

using test::nookWorld;
using test::utc;

// Sets TZ for one test and puts back what was there.
class OwnPlaceTest : public ::testing::Test {
 protected:
  void SetUp() override {
    if (const char* tz = std::getenv("TZ")) saved_ = tz;
    if (platform::zoneTableText().empty()) GTEST_SKIP() << "this system has no table of zone locations";
  }
  void TearDown() override {
    if (saved_)
      setenv("TZ", saved_->c_str(), 1);
    else
      unsetenv("TZ");
  }
  static OwnPlace placeOf(const char* zone) {
    setenv("TZ", zone, 1);
    return ownPlace();
  }

 private:
  std::optional<std::string> saved_;
};

TEST_F(OwnPlaceTest, TheSystemTableGivesEachZoneItsCityOrTheRoomsPlace) {
  struct Case {
    const char* zone;
    std::optional<Location> place;  // none: the room's own place
  };
  const Case cases[] = {
      {"Europe/Berlin", Location{"Berlin", 52.5, 13.367}},
      {"Asia/Tokyo", Location{"Tokyo", 35.654, 139.745}},
      {"America/Argentina/Buenos_Aires", Location{"Buenos Aires", -34.6, -58.45}},
      {"Australia/Sydney", Location{"Sydney", -33.867, 151.217}},
      {"Etc/UTC", std::nullopt},
      {"UTC", std::nullopt},
      {"Mars/Olympus_Mons", std::nullopt},
      {"JST-9", std::nullopt},
  };
  for (const Case& c : cases) {
    const OwnPlace own = placeOf(c.zone);
    EXPECT_FALSE(skyPlaceFor("room", own)) << "the room's own place, whatever the zone";
    const std::optional<Location> place = skyPlaceFor("mine", own);
    ASSERT_EQ(place.has_value(), c.place.has_value()) << c.zone;
    if (!place) continue;
    EXPECT_EQ(place->name, c.place->name);
    EXPECT_NEAR(place->latitude, c.place->latitude, 0.01) << c.zone;
    EXPECT_NEAR(place->longitude, c.place->longitude, 0.01) << c.zone;
  }
}

TEST_F(OwnPlaceTest, TokyosSunAsTheAlmanacHasItAndTheRoomsWeather) {
  const std::optional<Location> tokyo = skyPlaceFor("mine", placeOf("Asia/Tokyo"));
  ASSERT_TRUE(tokyo);
  const double real = utc(2024, 6, 21, 6);
  Environment room(&nookWorld(), 180, {});
  Environment own(&nookWorld(), 180, {});
  room.start(real);
  own.start(real);
  own.setSkyLocation(tokyo, real);

  // The National Astronomical Observatory of Japan gives Tokyo's sunrise on 2024-06-21 at
  // 04:25 JST (19:25 UTC the day before): the sun's upper edge on the horizon with refraction,
  // its centre 0.833 degrees below it. The almanac formulas find it within two minutes.
  const double almanacSunrise = utc(2024, 6, 20, 19, 25);
  std::optional<double> sunrise;
  for (double t = almanacSunrise - 30 * test::minuteMs; t < almanacSunrise + 30 * test::minuteMs && !sunrise;
       t += 10000) {
    own.setClock(t, real);
    if (own.state().sky->sun.altitude >= -0.833) sunrise = t;
  }
  ASSERT_TRUE(sunrise);
  EXPECT_NEAR(*sunrise, almanacSunrise, 2 * test::minuteMs);
  EXPECT_EQ(own.stage(), "sunrise");
  room.setClock(*sunrise, real);
  EXPECT_EQ(room.stage(), "sunset") << "21:25 in Munich";

  // Its transit the same day at 11:43 JST, at 90 - 35.65 + 23.44 degrees.
  own.setClock(utc(2024, 6, 21, 2, 43), real);
  EXPECT_NEAR(own.state().sky->sun.altitude, 77.78, 0.1);
  EXPECT_EQ(own.stage(), "day");

  EXPECT_EQ(own.weather(), room.weather()) << "the weather stays the room's";
  EXPECT_EQ(own.season(real), room.season(real));
}

TEST(ZonePlaceName, TheCityInTheUsersLanguageWhereIcuKnowsIt) {
  struct Case {
    const char* zone;
    const char* locale;
    const char* name;
  };
  const Case cases[] = {
      {"Asia/Tokyo", "en-US", "Tokyo"},
      {"Asia/Tokyo", "de-DE", "Tokio"},
      {"Europe/Berlin", "en-US", "Berlin"},
      {"America/Argentina/Buenos_Aires", "en-US", "Buenos Aires"},
      {"Australia/Sydney", "fr-FR", "Sydney"},
      {"Asia/Kolkata", "en-US", "Kolkata"},            // ICU keeps it as Asia/Calcutta
      {"Mars/Olympus_Mons", "en-US", "Olympus Mons"},  // unknown to ICU: the name's own city
  };
  for (const Case& c : cases) EXPECT_EQ(zonePlaceName(c.zone, c.locale), c.name) << c.zone << " " << c.locale;
}

}  // namespace
}  // namespace nook
