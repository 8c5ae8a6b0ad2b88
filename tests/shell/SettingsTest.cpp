/*
 * Exercises reading the start-up settings and writing the exit settings through a SettingsStore
 * laid over an INI held in memory, so no real file is involved. The tests seed or inspect the map
 * of values directly. The separate log of attempted keys shows the order of writes and which keys
 * were skipped after a failure.
 */
#include "shell/Settings.h"

#include <gtest/gtest.h>

#include <map>
#include <vector>

#include "shell/RecentFiles.h"

namespace quill {
namespace {

// An INI in memory that remembers the order of writes and can refuse them.
class MemoryIni final : public IniStore {
 public:
  int readInt(const std::string& section, const std::string& key, int fallback) override {
    auto it = values.find(section + "/" + key);
    // Only an absent key gives the fallback: atoi turns text without a leading number into 0.
    return it == values.end() ? fallback : std::atoi(it->second.c_str());
  }
  std::string readString(const std::string& section, const std::string& key,
                         const std::string& fallback) override {
    auto it = values.find(section + "/" + key);
    return it == values.end() ? fallback : it->second;
  }
  bool writeString(const std::string& section, const std::string& key,
                   const std::string& value) override {
    // Logged before the refusal below, so a failed key still counts as attempted.
    attempts.push_back(key);
    if (failOnKey == key || readOnly) return false;
    values[section + "/" + key] = value;
    return true;
  }
  std::map<std::string, std::string> values;
  std::vector<std::string> attempts;
  std::string failOnKey;
  bool readOnly = false;
};

TEST(Settings, MissingFileGivesDefaults) {
  MemoryIni ini;
  SettingsStore store(ini);
  RecentFileList recent;
  StartupSettings s = ReadStartupSettings(store, recent);
  EXPECT_EQ(s.effectMode, 1);
  EXPECT_EQ(s.gamma[0], 1.0);
  EXPECT_EQ(s.activeColour[2], 255);
  EXPECT_EQ(s.printCalFlag, 0);
  EXPECT_EQ(s.blackGeneration, 33);
  EXPECT_EQ(s.underColourRemoval, 20);
  EXPECT_EQ(recent.slot(0), "");
}

TEST(Settings, OutOfRangeValuesAreClamped) {
  MemoryIni ini;
  ini.values = {{"USER/GammaR", "0"},           {"USER/GammaG", "99999"},
                {"USER/GammaB", "-5"},          {"USER/BlackGeneration", "250"},
                {"USER/UnderColorRemov", "-1"}, {"USER/ActR", "300"},
                {"USER/EffectMode", "42"},      {"USER/File1", "c:\\x.bmp"}};
  SettingsStore store(ini);
  RecentFileList recent;
  StartupSettings s = ReadStartupSettings(store, recent);
  // Both 0 and -5 end at the lower bound, which keeps gamma above zero.
  EXPECT_DOUBLE_EQ(s.gamma[0], 0.001);
  EXPECT_DOUBLE_EQ(s.gamma[1], 16.0);
  EXPECT_DOUBLE_EQ(s.gamma[2], 0.001);
  EXPECT_EQ(s.blackGeneration, 100);
  EXPECT_EQ(s.underColourRemoval, 0);
  // Colours wrap to their low byte instead of clamping: 300 becomes 44, not 255.
  EXPECT_EQ(s.activeColour[0], 300 & 0xFF);
  // An unknown mode such as 42 returns to the default 1 rather than to the nearest valid mode.
  EXPECT_EQ(s.effectMode, 1);
  EXPECT_EQ(recent.slot(1), "c:\\x.bmp");
}

TEST(Settings, ExitKeysInOrderStoppingAtFirstFailure) {
  MemoryIni ini;
  SettingsStore store(ini);
  StartupSettings s;
  s.effectMode = 7;
  s.activeColour = {1, 2, 3};
  RecentFileList recent;
  recent.setSlot(0, "c:\\photos");
  EXPECT_TRUE(WriteExitSettings(store, s, recent));
  // File1 to File4 are written even though only slot 0 was set.
  EXPECT_EQ(ini.attempts, (std::vector<std::string>{"Version", "EffectMode", "ActR", "ActG", "ActB",
                                                    "LastDir", "File1", "File2", "File3", "File4"}));
  EXPECT_EQ(ini.values["USER/Version"], "201");
  EXPECT_EQ(ini.values["USER/EffectMode"], "7");
  EXPECT_EQ(ini.values["USER/ActG"], "2");
  EXPECT_EQ(ini.values["USER/LastDir"], "c:\\photos");

  MemoryIni failing;
  failing.failOnKey = "ActR";
  SettingsStore failingStore(failing);
  // A failure ends only its own group: ActG and ActB are skipped after ActR, yet LastDir and the
  // file slots are still attempted. The result is false even though those later writes succeed.
  EXPECT_FALSE(WriteExitSettings(failingStore, s, recent));
  EXPECT_EQ(failing.attempts, (std::vector<std::string>{"Version", "EffectMode", "ActR", "LastDir",
                                                        "File1", "File2", "File3", "File4"}));
}

TEST(Settings, ReadOnlyFileNeverStopsTheWrites) {
  MemoryIni ini;
  ini.readOnly = true;
  SettingsStore store(ini);
  EXPECT_FALSE(WriteExitSettings(store, StartupSettings{}, RecentFileList{}));
  // The refused write left nothing in the map, so the fallback comes back.
  EXPECT_EQ(store.readInt(kKeyVersion, -1), -1);
}

TEST(Settings, StringValuesAreCutTo127) {
  MemoryIni ini;
  SettingsStore store(ini);
  // Cutting 200 characters to 127 still counts as a successful write.
  ASSERT_TRUE(store.writeString(kKeyFile2, std::string(200, 'p')));
  EXPECT_EQ(ini.values["USER/File2"].size(), 127u);
  EXPECT_EQ(store.readString(kKeyFile3, "keep"), "keep");
}

}  // namespace
}  // namespace quill
