/*
 * Turns an enable into one delayed copy of the source's transform. OnEnable decides whether a copy
 * is due, and the routine reads the source only when it resumes, so it takes the pose reached by
 * then. The _copied flag is set after a finished copy and, with copyOnce on, blocks further ones
 * until SetSource clears it.
 */
#include "game/world/copy_transform_on_enable.h"

#include "engine/scene/codecs.h"
#include "engine/scene/registry.h"

NMT_REGISTER_COMPONENT(CopyTransformOnEnable);

void CopyTransformOnEnable::DescribeFields(engine::FieldList<CopyTransformOnEnable>& f) {
  f.Field("source", &CopyTransformOnEnable::source)
      .Field("copyPosition", &CopyTransformOnEnable::copyPosition)
      .Field("copyRotation", &CopyTransformOnEnable::copyRotation)
      .Field("copyScale", &CopyTransformOnEnable::copyScale)
      .Field("useLocalSpace", &CopyTransformOnEnable::useLocalSpace)
      .Field("offsetX", &CopyTransformOnEnable::offsetX)
      .Field("offsetY", &CopyTransformOnEnable::offsetY)
      .Field("copyOnce", &CopyTransformOnEnable::copyOnce);
}

void CopyTransformOnEnable::SetSource(engine::Entity* t) {
  source = t;
  // Starts no copy by itself: a routine already waiting will read the new source, otherwise the
  // next enable does.
  _copied = false;
}

void CopyTransformOnEnable::OnEnable() {
  if ((copyOnce && _copied) || !source) return;
  // A second enable before the copy ran replaces the waiting routine.
  StopRoutine(_routine);
  _routine = StartRoutine(CopyAtEndOfFrame());
}

engine::Routine CopyTransformOnEnable::CopyAtEndOfFrame() {
  co_await engine::EndOfFrame();
  if (!source) co_return;  // gone by now: nothing copied, so a later source still copies
  const engine::Transform& from = source->GetTransform();
  engine::Transform& to = GetTransform();
  const engine::Vec3 offset{offsetX, offsetY, 0};
  if (useLocalSpace) {
    if (copyPosition) to.SetLocalPosition(from.LocalPosition() + offset);
    if (copyRotation) to.SetLocalRotation(from.LocalRotation());
  } else {
    if (copyPosition) to.SetPosition(from.Position() + offset);
    if (copyRotation) to.SetRotation(from.Rotation());
  }
  if (copyScale) to.SetLocalScale(from.LocalScale());
  _routine = {};
  _copied = true;
}
