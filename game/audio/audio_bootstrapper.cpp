/*
 * Creates the audio object from its template at start-up and logs an error if the template cannot
 * be loaded. A failure leaves the game without a service, which AnimSfx, for one, checks for.
 */
#include "game/audio/audio_bootstrapper.h"

#include <string>

#include "engine/assets/assets.h"
#include "engine/platform/log.h"
#include "engine/scene/runtime.h"
#include "engine/scene/template.h"
#include "game/audio/audio_service.h"

NMT_STARTUP_HOOK(AudioBootstrapper::EnsureAudioSystem);

void AudioBootstrapper::EnsureAudioSystem() {
  // A repeated call ends here, so it does not build a second audio object.
  if (AudioService::Instance()) return;
  std::string error;
  auto system = engine::Assets::Load<engine::Template>(TemplatePath, &error);
  if (!system) {
    std::string location =
        (engine::Assets::Root() / (std::string(TemplatePath) + ".json")).string();
    if (engine::Assets::Resolve(TemplatePath, engine::Template::AssetExtensions())) {
      // There is a file, but it cannot be read as a template: say why.
      engine::Log::Error("[AudioBootstrapper] " + location + ": " + error);
    } else {
      engine::Log::Error("[AudioBootstrapper] Не знайдено " + location);
    }
    return;
  }
  engine::Instantiate(*system);
}
