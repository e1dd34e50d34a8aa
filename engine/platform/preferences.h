#pragma once
// Small key-value settings (int, float, string) in "prefs.json" in the persistent folder.
// Read on first use; written by Flush (and at quit by the application) when what the file
// holds differs from the values, or it was touched from outside since. The write goes through
// the shared files::DurableWriter: with its thread running, a write that fails on the disk
// is warned about when its report is delivered (the next Flush, Reload or drain).
#include <string>
#include <string_view>

namespace engine {

class Preferences {
 public:
  static int GetInt(std::string_view key, int fallback = 0);
  static float GetFloat(std::string_view key, float fallback = 0.0f);
  static std::string GetString(std::string_view key, std::string_view fallback = {});
  static void SetInt(std::string_view key, int value);
  static void SetFloat(std::string_view key, float value);
  static void SetString(std::string_view key, std::string_view value);
  static bool HasKey(std::string_view key);
  static void DeleteKey(std::string_view key);
  static void DeleteAll();
  // False (and a logged warning) when the file cannot be written; with the writer thread
  // running, true means written or handed to the writer.
  static bool Flush();
  // Forgets the values in memory; the next access reads the file again (tests, data-dir
  // change). Waits first for the writes asked, so that the file read is the latest.
  static void Reload();
};

}  // namespace engine
