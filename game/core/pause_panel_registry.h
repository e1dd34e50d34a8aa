#pragma once
// Counts the shown panels that pause the game (across scene loads) and keeps the pause flag
// on while any is shown.
class PausePanelRegistry {
 public:
  PausePanelRegistry() = delete;

  static void RegisterOpen();
  static void RegisterClose();  // never below zero
  static int OpenCount() { return _openPanels; }

 private:
  // Without a pause service the count is still kept; it takes effect at the next register.
  static void UpdatePause();
  static inline int _openPanels = 0;
};
