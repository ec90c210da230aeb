// Starts the built program the way a user would.
#include <cstdio>
#include <filesystem>
#include <string>
#include <unistd.h>

#include <gtest/gtest.h>
#include <sys/wait.h>

namespace {

// A data folder of this test alone, so tests running side by side share no files.
std::string dataDir() {
  return "/tmp/nook-binary-test-" + std::to_string(::getpid()) + "-" +
         ::testing::UnitTest::GetInstance()->current_test_info()->name();
}

// Nothing listens on the loopback discard port, so the update check of a started game fails at
// once instead of looking up the public content server.
const std::string offlineApi = " --api-base http://127.0.0.1:9/api";

struct Run {
  int status = -1;
  std::string output;
};

// A missing binary would otherwise show as puzzling statuses and outputs in every test.
class NookBinary : public ::testing::Test {
 protected:
  void SetUp() override {
    ASSERT_TRUE(std::filesystem::exists(NOOK_BINARY_DIR "/bin/nook"))
        << NOOK_BINARY_DIR "/bin/nook is missing: build the target nook before these tests";
  }
};

// Runs the program through sh with the given environment changes; stdout and stderr together.
Run runNook(const std::string& environment, const std::string& arguments) {
  const std::string command = "env " + environment + " '" NOOK_BINARY_DIR "/bin/nook' " + arguments + " 2>&1";
  Run run;
  FILE* pipe = ::popen(command.c_str(), "r");
  if (!pipe) return run;
  char buffer[512];
  while (std::fgets(buffer, sizeof buffer, pipe)) run.output += buffer;
  const int status = ::pclose(pipe);
  run.status = WIFEXITED(status) ? WEXITSTATUS(status) : -1;
  return run;
}

TEST_F(NookBinary, PrintsItsVersion) {
  const auto run = runNook("", "--version");
  EXPECT_EQ(run.status, 0);
  EXPECT_EQ(run.output, "NookHush 1.0.3\n");
}

TEST_F(NookBinary, HelpListsTheOptions) {
  const auto run = runNook("", "--help");
  EXPECT_EQ(run.status, 0);
  EXPECT_NE(run.output.find("--headless"), std::string::npos);
}

TEST_F(NookBinary, WithoutADisplayTheStartFailsWith101) {
  const auto run = runNook("-u DISPLAY -u WAYLAND_DISPLAY -u SDL_VIDEODRIVER", "--data-dir " + dataDir() + offlineApi);
  EXPECT_EQ(run.status, 101);
  EXPECT_NE(run.output.find("failed to start the game shell: "), std::string::npos) << run.output;
}

TEST_F(NookBinary, HeadlessStartsWithoutADisplayAndEndsWithItsInput) {
  const auto run = runNook("-u DISPLAY -u WAYLAND_DISPLAY", "--headless --size 320x200 --automation --data-dir " +
                                                                dataDir() + offlineApi + " </dev/null");
  std::filesystem::remove_all(dataDir());
  EXPECT_EQ(run.status, 0) << run.output;
  EXPECT_EQ(run.output.find("failed to start the game shell"), std::string::npos) << run.output;
}

TEST_F(NookBinary, ABadOptionIsAUsageError) {
  const auto run = runNook("", "--no-such-option");
  EXPECT_EQ(run.status, 2);
  EXPECT_NE(run.output.find("unknown option --no-such-option"), std::string::npos);
}

}  // namespace
