#pragma once
// A line between two objects with a gently pulsing width (the portal's beam).
#include "engine/scene/component.h"
#include "engine/scene/handle.h"
#include "engine/serial/fields.h"
#include "engine/serial/methods.h"
#include "engine/world/line_strip.h"

class Beam2D : public engine::Component {
 public:
  // Endpoints
  engine::Handle<engine::Entity> pointA;
  engine::Handle<engine::Entity> pointB;
  // Base Width
  float baseWidth = 0.12f;
  float pulseAmplitude = 0.05f;
  float pulseSpeed = 2;  // radians per second
  // Update
  bool updateEveryFrame = true;

  void SetEndpoints(engine::Entity* a, engine::Entity* b);
  void SetVisible(bool visible);

  static void DescribeFields(engine::FieldList<Beam2D>& f);
  static void DescribeMethods(engine::MethodList<Beam2D>& m);

 protected:
  void OnCreate() override;
  void OnEnable() override;
  void OnLateFrame() override;

 private:
  void Refresh();

  engine::Handle<engine::LineStrip> _lr;
  float _time = 0;
};
