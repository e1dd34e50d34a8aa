#include "engine/world/picture_warm_up.h"

#include <typeindex>

#include "engine/assets/assets.h"
#include "engine/render/display.h"
#include "engine/render/picture.h"
#include "engine/scene/runtime.h"

namespace engine {

PictureWarmUp::PictureWarmUp(Display& display) : _display(display) {
  _loadedToken = Assets::Loaded().Subscribe([this](const std::string& path, std::type_index type) {
    if (type == std::type_index(typeid(Picture))) _read.push_back(path);
  });
  _sceneToken = Runtime::Get().SceneLoaded.Subscribe([this](const std::string&) { Warm(); });
}

PictureWarmUp::~PictureWarmUp() {
  Runtime::Get().SceneLoaded.Unsubscribe(_sceneToken);
  Assets::Loaded().Unsubscribe(_loadedToken);
}

void PictureWarmUp::Warm() {
  if (!_display.IsOpen()) {
    _read.clear();
    return;
  }
  // Taken from the cache the load filled; a picture that cannot be read says so once, as its
  // first draw would have.
  std::vector<std::string> paths;
  paths.swap(_read);
  for (const auto& path : paths) {
    std::string error;
    if (auto picture = Assets::Load<Picture>(path, &error)) picture->TextureFor(_display);
  }
}

}  // namespace engine
