// The real executable, started headless on the real scenes: what start-up leaves in the
// data folder and the log.
#include <gtest/gtest.h>
#include <fcntl.h>
#include <signal.h>
#include <sys/wait.h>
#include <unistd.h>

#include <chrono>
#include <filesystem>
#include <random>
#include <string>
#include <thread>
#include <vector>

#include "engine/platform/files.h"
#include "engine/platform/testing/temp_dir.h"
#include "engine/serial/json_record.h"

namespace {

namespace fs = std::filesystem;
namespace files = engine::files;

class GameStartTest : public ::testing::Test {
 protected:
  // Starts the game on `data`, its log going to a file outside that folder.
  pid_t Start(const std::vector<std::string>& extra = {}) {
    std::vector<std::string> args{NMT_GAME_EXE, "--headless", "--frames", "10",
                                  "--data-dir", data.string(), "--assets",
                                  std::string(NMT_SOURCE_DIR) + "/assets"};
    args.insert(args.end(), extra.begin(), extra.end());
    const std::string logPath = (logs / "stderr.txt").string();
    pid_t pid = ::fork();
    if (pid == 0) {
      int fd = ::open(logPath.c_str(), O_WRONLY | O_CREAT | O_TRUNC, 0644);
      if (fd < 0) ::_exit(126);
      ::dup2(fd, STDERR_FILENO);
      ::dup2(fd, STDOUT_FILENO);
      std::vector<char*> argv;
      for (auto& a : args) argv.push_back(a.data());
      argv.push_back(nullptr);
      ::execv(argv[0], argv.data());
      ::_exit(127);
    }
    return pid;
  }
  // Runs to the end; the exit code (-1 for a signal).
  int Run() {
    pid_t pid = Start();
    if (pid < 0) return -1;
    int status = 0;
    ::waitpid(pid, &status, 0);
    return WIFEXITED(status) ? WEXITSTATUS(status) : -1;
  }
  std::string Log() const { return files::ReadAll(logs / "stderr.txt").value_or(""); }
  engine::Json Save() const {
    auto text = files::ReadAll(data / "save.json");
    auto json = text ? engine::ParseJson(*text) : std::nullopt;
    return json ? *json : engine::Json("missing or unparsable");
  }

  engine::testing::TempDir folder;
  fs::path data = folder / "data";
  fs::path logs = folder.Path();
};

TEST_F(GameStartTest, AFirstStartLeavesTheEmptySaveAndRecordsBothScenes) {
  ASSERT_EQ(Run(), 0) << Log();
  engine::Json save = Save();
  ASSERT_TRUE(save.is_object()) << Log();
  std::vector<std::string> keys;
  for (auto it = save.begin(); it != save.end(); ++it) keys.push_back(it.key());
  EXPECT_EQ(keys,
            (std::vector<std::string>{"levels", "lastCompletedScene", "lastCompletedCrystalId"}));
  EXPECT_EQ(save["levels"], engine::Json::array());
  EXPECT_EQ(save["lastCompletedScene"], "");
  EXPECT_EQ(save["lastCompletedCrystalId"], -1);
  EXPECT_FALSE(fs::exists(data / "save.json.tmp"));

  const std::string log = Log();
  EXPECT_NE(log.find("[Analytics] scene_open | scene=Boot, entry_point=unknown"),
            std::string::npos)
      << log;
  EXPECT_NE(log.find("[Analytics] scene_open | scene=HomeScene, entry_point=unknown"),
            std::string::npos);
  EXPECT_NE(log.find("[Analytics] scene_exit | scene=HomeScene, reason=app_quit"),
            std::string::npos);
  EXPECT_EQ(log.find("[SaveService]"), std::string::npos);
}

TEST_F(GameStartTest, AMalformedSaveIsKeptAsideAndAFreshOneWritten) {
  fs::create_directories(data);
  ASSERT_TRUE(files::WriteAll(data / "save.json", "{\"levels\": [{\"sceneName\": "));
  ASSERT_EQ(Run(), 0) << Log();
  EXPECT_NE(Log().find("[SaveService] Load failed: "), std::string::npos) << Log();
  EXPECT_EQ(files::ReadAll(data / "save.json.corrupt"), "{\"levels\": [{\"sceneName\": ");
  EXPECT_EQ(Save()["levels"], engine::Json::array());
  EXPECT_EQ(Save()["lastCompletedCrystalId"], -1);
}

// Start-up reads the save and writes it back; a kill at any moment of it must leave the
// saved level on disk, whole.
TEST_F(GameStartTest, KillingTheGameAtAnyMomentOfStartUpNeverLosesASavedLevel) {
  const std::string saved =
      R"({"levels": [{"sceneName": "Level1", "crystalCollected": true, "crystalId": 2,
          "practiceLampIds": ["a"], "practiceScores": [142.5]}],
          "lastCompletedScene": "Level1", "lastCompletedCrystalId": 2})";
  fs::create_directories(data);
  ASSERT_TRUE(files::WriteAll(data / "save.json", saved));
  // How long a whole run takes here, to spread the kills over it.
  const auto begin = std::chrono::steady_clock::now();
  ASSERT_EQ(Run(), 0) << Log();
  const auto whole = std::chrono::duration_cast<std::chrono::microseconds>(
                         std::chrono::steady_clock::now() - begin)
                         .count();
  std::mt19937 random(2024);
  std::uniform_int_distribution<long long> moment(0, whole + whole / 5);
  int killedMidway = 0;
  for (int round = 0; round < 30; ++round) {
    pid_t pid = Start();
    ASSERT_GT(pid, 0);
    std::this_thread::sleep_for(std::chrono::microseconds(moment(random)));
    ::kill(pid, SIGKILL);
    int status = 0;
    ::waitpid(pid, &status, 0);
    if (WIFSIGNALED(status)) ++killedMidway;
    engine::Json save = Save();
    ASSERT_TRUE(save.is_object()) << "round " << round;
    ASSERT_EQ(save["levels"].size(), 1u) << "round " << round;
    EXPECT_EQ(save["levels"][0]["sceneName"], "Level1");
    EXPECT_EQ(save["levels"][0]["crystalId"], 2);
    EXPECT_EQ(save["levels"][0]["practiceScores"], engine::Json::parse("[142.5]"));
    EXPECT_EQ(save["lastCompletedScene"], "Level1");
  }
  EXPECT_GT(killedMidway, 0);  // the kills did land inside runs
}

}  // namespace
