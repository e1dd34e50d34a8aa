/*
 * Each register call adjusts one static count, then passes whether it is above zero to
 * PauseService.
 */
#include "game/core/pause_panel_registry.h"

#include "game/core/pause_service.h"

void PausePanelRegistry::RegisterOpen() {
  ++_openPanels;
  UpdatePause();
}

void PausePanelRegistry::RegisterClose() {
  if (_openPanels > 0) --_openPanels;
  UpdatePause();
}

void PausePanelRegistry::UpdatePause() {
  if (auto* service = PauseService::Instance()) service->SetPaused(_openPanels > 0);
}
