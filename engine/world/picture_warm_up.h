#pragma once
// Readies pictures for drawing when a scene loads instead of on their first draw.
#include <string>
#include <vector>

namespace engine {

class Display;

// While it lives, the end of every scene load (Runtime::SceneLoaded) readies each picture read
// from disk since the last load for drawing on `display`: decoded, and made into the display's
// texture. A picture first drawn in the middle of play (a reward that appears, a door that
// opens) then costs what any other draw does; the load takes that time instead. For displays
// that draw every frame: a run that draws only now and then is better off decoding what it
// draws. The display must outlive it.
class PictureWarmUp {
 public:
  explicit PictureWarmUp(Display& display);
  ~PictureWarmUp();
  PictureWarmUp(const PictureWarmUp&) = delete;
  PictureWarmUp& operator=(const PictureWarmUp&) = delete;

 private:
  void Warm();

  Display& _display;
  std::vector<std::string> _read;  // paths of pictures read from disk, not yet readied
  int _loadedToken = 0;
  int _sceneToken = 0;
};

}  // namespace engine
