#pragma once
// Small scene scripts for simple motion: a camera and a windmill driven by the arrow keys,
// a paper plane on a wave, a steady spin, and clouds that scroll and wrap.
#include "engine/math/math.h"
#include "engine/scene/component.h"
#include "engine/serial/fields.h"

// Does nothing: a marker a scene can put on an object.
class NewBehaviourScript : public engine::Component {};

// Moves its object sideways while an arrow key is held (Right wins over Left).
class CameraMovement : public engine::Component {
 public:
  float moveSpeed = 5;
  static void DescribeFields(engine::FieldList<CameraMovement>& f);

 protected:
  void OnFrame() override;
};

// Spins its object; the arrow keys speed it up and slow it down, within ±200 degrees/second.
class ObjectRotator : public engine::Component {
 public:
  float rotationSpeed = 20;  // degrees per second
  float speedStep = 10;      // degrees per second, per second of a held key
  static void DescribeFields(engine::FieldList<ObjectRotator>& f);

 protected:
  void OnFrame() override;
};

// Flies along its right direction and waves along the world's y (or x).
class WavyBullet : public engine::Component {
 public:
  float speed = 5;
  float waveAmplitude = 0.5f;
  float waveFrequency = 5;  // radians per second
  bool waveOnY = true;
  static void DescribeFields(engine::FieldList<WavyBullet>& f);

 protected:
  void OnFirstFrame() override;
  void OnFrame() override;

 private:
  engine::Vec3 _startPos;
  double _spawnTime = 0;
};

// Turns its object about z at a steady speed.
class RotateObject : public engine::Component {
 public:
  float rotationSpeed = 100;  // degrees per second
  static void DescribeFields(engine::FieldList<RotateObject>& f);

 protected:
  void OnFrame() override;
};

// Slides left by up to one tile width and jumps back, once per tile, on game time.
class ScrollingBackground2D : public engine::Component {
 public:
  float scrollSpeed = 2;
  float tileSizeX = 0;  // the tile's width in world units; the scene sets it
  static void DescribeFields(engine::FieldList<ScrollingBackground2D>& f);

 protected:
  void OnFirstFrame() override;
  void OnFrame() override;

 private:
  engine::Vec3 _startPosition;
};
