/*
 * Feeds two end points and a pulsing width to the line on the same object. Refresh copies the
 * points on enabling, on new endpoints and, if asked, in every late frame; with that option off
 * the ends stay where they were last put while the width goes on pulsing. An object without a line
 * switches the component off at creation.
 */
#include "game/world/beam_2d.h"

#include <cmath>

#include "engine/platform/log.h"
#include "engine/platform/random.h"
#include "engine/scene/codecs.h"
#include "engine/scene/registry.h"
#include "engine/scene/time.h"

NMT_REGISTER_COMPONENT(Beam2D);

void Beam2D::DescribeFields(engine::FieldList<Beam2D>& f) {
  f.Field("pointA", &Beam2D::pointA)
      .Field("pointB", &Beam2D::pointB)
      .Field("baseWidth", &Beam2D::baseWidth)
      .Field("pulseAmplitude", &Beam2D::pulseAmplitude)
      .Field("pulseSpeed", &Beam2D::pulseSpeed)
      .Field("updateEveryFrame", &Beam2D::updateEveryFrame);
}

void Beam2D::DescribeMethods(engine::MethodList<Beam2D>& m) { m.Method("SetVisible", &Beam2D::SetVisible); }

void Beam2D::OnCreate() {
  _lr = GetComponent<engine::LineStrip>();
  if (!_lr) {
    engine::Log::Error("[Beam2D] Немає LineStrip на об'єкті", DisplayName());
    SetEnabled(false);
    return;
  }
  _lr->SetPointCount(2);
  _lr->worldSpace = true;
  _lr->facing = engine::LineFacing::Camera;
  _lr->SetWidth(baseWidth, baseWidth);
}

void Beam2D::OnEnable() {
  // A random starting phase keeps beams that are enabled together from pulsing in step.
  _time = engine::Random::UniformFloat(0, 10);
  Refresh();
}

void Beam2D::SetEndpoints(engine::Entity* a, engine::Entity* b) {
  pointA = a;
  pointB = b;
  Refresh();
}

void Beam2D::SetVisible(bool visible) {
  if (_lr) _lr->SetEnabled(visible);
}

void Beam2D::Refresh() {
  if (!_lr || !pointA || !pointB) return;
  _lr->SetPoint(0, pointA->GetTransform().Position());
  _lr->SetPoint(1, pointB->GetTransform().Position());
}

void Beam2D::OnLateFrame() {
  if (!_lr) return;
  if (updateEveryFrame) Refresh();
  _time += engine::Time::Delta() * pulseSpeed;
  float width = baseWidth + std::sin(_time) * pulseAmplitude;
  // The defaults swing between 0.07 and 0.17. The floor matters once the amplitude comes close to
  // the base width or exceeds it, where the sum could reach zero or below.
  if (width < 0.01f) width = 0.01f;
  _lr->SetWidth(width, width);
}
