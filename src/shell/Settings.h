// The settings of section "USER" of QUILLORA.INI: key ids, defaults and clamps, over a
// small INI interface that the Windows shell implements with the profile services.
#pragma once

#include <array>
#include <cstdint>
#include <string>
#include <vector>

namespace quill {

class RecentFileList;

// Access to an INI file. Reads return the default when the file or key is missing.
class IniStore {
 public:
  virtual ~IniStore() = default;
  virtual int readInt(const std::string& section, const std::string& key, int fallback) = 0;
  virtual std::string readString(const std::string& section, const std::string& key,
                                 const std::string& fallback) = 0;
  virtual bool writeString(const std::string& section, const std::string& key,
                           const std::string& value) = 0;
  // The lines of a whole section ("key=value" as the file holds them) in file order; empty
  // when the file or the section is missing. The album registry reads its lists with it;
  // a store that cannot list sections gives none.
  virtual std::vector<std::string> readSection(const std::string& section) { return {}; }
};

// Key ids of section "USER"; the names are string-table entries.
enum SettingKey : int {
  kKeyVersion = 2016,
  kKeyGammaR = 2017,
  kKeyGammaG = 2018,
  kKeyGammaB = 2019,
  kKeyActR = 2020,
  kKeyActG = 2021,
  kKeyActB = 2022,
  kKeyLastDir = 2028,
  kKeyFile1 = 2029,
  kKeyFile2 = 2030,
  kKeyFile3 = 2031,
  kKeyFile4 = 2032,
  kKeyPrintCalFlag = 2041,
  kKeyBlackGeneration = 2043,
  kKeyUnderColorRemov = 2044,
  kKeyEffectMode = 2047,
  kKeyMemoryScan = 2048,
  kKeyMultiScan = 2049,
  kKeyCurrCamNum = 2050,
  kKeyCurrCamDate = 2051,
};

constexpr int kSettingsVersion = 201;
constexpr const char* kSettingsFile = "QUILLORA.INI";
constexpr const char* kUserSection = "USER";

class SettingsStore {
 public:
  explicit SettingsStore(IniStore& ini) : ini_(ini) {}
  int readInt(int keyId, int fallback);
  bool writeInt(int keyId, int value);
  // The fallback is the caller's current text; values are cut to 127 characters.
  std::string readString(int keyId, const std::string& fallback);
  bool writeString(int keyId, const std::string& text);
  // Keys spelled literally ("TOPMARGIN", "LEFTMARGIN").
  int readNamedInt(const std::string& key, int fallback);

  IniStore& ini() { return ini_; }

 private:
  static std::string KeyName(int keyId);
  IniStore& ini_;
};

// What start-up reads, already clamped.
struct StartupSettings {
  int effectMode = 1;
  std::array<double, 3> gamma{1.0, 1.0, 1.0};  // red, green, blue
  std::array<std::uint8_t, 3> activeColour{255, 255, 255};
  int printCalFlag = 0;
  int blackGeneration = 33;
  int underColourRemoval = 20;
};

constexpr int kEffectCount = 18;

// The gamma of a stored value (gamma x 1000), clamped to 0.001 to 16.
double GammaFromSetting(int stored);
StartupSettings ReadStartupSettings(SettingsStore& store, RecentFileList& recent);

// Writes the exit keys in their order: "Version" 201, "EffectMode", "ActR", "ActG",
// "ActB", stopping at the first failure; then the five recent-file keys. Returns false
// when any write failed.
bool WriteExitSettings(SettingsStore& store, const StartupSettings& current,
                       const RecentFileList& recent);

}  // namespace quill
