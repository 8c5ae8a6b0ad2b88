/*
 * Maps numeric key ids to entries of one INI section and moves the start-up and exit values
 * through them. SettingsStore looks up each id's key name in the string table and passes the call
 * on to the IniStore. ReadStartupSettings brings the effect, gamma, colour and percentage values
 * into range and also fills the recent-file list. WriteExitSettings saves only part of the same
 * record; gamma and the print values are not written back.
 */
#include "shell/Settings.h"

#include <algorithm>

#include "shell/RecentFiles.h"
#include "shell/StringTable.h"

namespace quill {
namespace {

constexpr std::size_t kKeyNameLimit = 32;
constexpr std::size_t kStringValueLimit = 127;
// Indexed by slot, with the directory key first to match slot 0; the reading and writing loops
// rely on this order.
constexpr int kRecentKeys[RecentFileList::kSlots] = {kKeyLastDir, kKeyFile1, kKeyFile2,
                                                     kKeyFile3, kKeyFile4};

}  // namespace

std::string SettingsStore::KeyName(int keyId) { return Text(keyId).substr(0, kKeyNameLimit); }

int SettingsStore::readInt(int keyId, int fallback) {
  return ini_.readInt(kUserSection, KeyName(keyId), fallback);
}

bool SettingsStore::writeInt(int keyId, int value) {
  return ini_.writeString(kUserSection, KeyName(keyId), std::to_string(value));
}

std::string SettingsStore::readString(int keyId, const std::string& fallback) {
  return ini_.readString(kUserSection, KeyName(keyId), fallback).substr(0, kStringValueLimit);
}

bool SettingsStore::writeString(int keyId, const std::string& text) {
  return ini_.writeString(kUserSection, KeyName(keyId), text.substr(0, kStringValueLimit));
}

int SettingsStore::readNamedInt(const std::string& key, int fallback) {
  return ini_.readInt(kUserSection, key, fallback);
}

double GammaFromSetting(int stored) {
  // A stored 2200 becomes 2.2, and 0 becomes 0.001, so the result is never zero or negative.
  return std::clamp(stored / 1000.0, 0.001, 16.0);
}

StartupSettings ReadStartupSettings(SettingsStore& store, RecentFileList& recent) {
  StartupSettings s;
  s.effectMode = store.readInt(kKeyEffectMode, 1);
  // The effect number indexes the effects list; a value from a damaged file starts over
  // with the default effect.
  if (s.effectMode < 0 || s.effectMode >= kEffectCount) s.effectMode = 1;
  s.gamma[0] = GammaFromSetting(store.readInt(kKeyGammaR, 1000));
  s.gamma[1] = GammaFromSetting(store.readInt(kKeyGammaG, 1000));
  s.gamma[2] = GammaFromSetting(store.readInt(kKeyGammaB, 1000));
  // The mask wraps rather than clamps: 256 becomes 0 and -1 becomes 255.
  s.activeColour[0] = static_cast<std::uint8_t>(store.readInt(kKeyActR, 255) & 0xFF);
  s.activeColour[1] = static_cast<std::uint8_t>(store.readInt(kKeyActG, 255) & 0xFF);
  s.activeColour[2] = static_cast<std::uint8_t>(store.readInt(kKeyActB, 255) & 0xFF);
  for (int k = 0; k < RecentFileList::kSlots; ++k)
    recent.setSlot(k, store.readString(kRecentKeys[k], std::string()));
  s.printCalFlag = store.readInt(kKeyPrintCalFlag, 0);
  s.blackGeneration = std::clamp(store.readInt(kKeyBlackGeneration, 33), 0, 100);
  s.underColourRemoval = std::clamp(store.readInt(kKeyUnderColorRemov, 20), 0, 100);
  return s;
}

bool WriteExitSettings(SettingsStore& store, const StartupSettings& current,
                       const RecentFileList& recent) {
  bool ok = store.writeInt(kKeyVersion, kSettingsVersion) &&
            store.writeInt(kKeyEffectMode, current.effectMode) &&
            store.writeInt(kKeyActR, current.activeColour[0]) &&
            store.writeInt(kKeyActG, current.activeColour[1]) &&
            store.writeInt(kKeyActB, current.activeColour[2]);
  // The write stands to the left of && ok, so all five keys are attempted even after an earlier
  // failure.
  for (int k = 0; k < RecentFileList::kSlots; ++k)
    ok = store.writeString(kRecentKeys[k], recent.slot(k)) && ok;
  return ok;
}

}  // namespace quill
