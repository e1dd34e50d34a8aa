#pragma once
// Motion helpers for behaviours: critically damped smoothing, moving toward a point by at most
// a distance, and spherical interpolation of rotations. All of them are safe to call with a
// zero or negative frame time (paused game): they then leave the value where it is.
#include <limits>

#include "engine/math/math.h"

namespace engine {

constexpr float kNoSpeedLimit = std::numeric_limits<float>::infinity();

// Moves `current` toward `target` like a critically damped spring that settles in about
// `smoothTime` seconds; `velocity` carries the spring's state between calls.
float SmoothApproach(float current, float target, float& velocity, float smoothTime, float deltaTime,
                     float maxSpeed = kNoSpeedLimit);
Vec3 SmoothApproach(Vec3 current, Vec3 target, Vec3& velocity, float smoothTime, float deltaTime,
                    float maxSpeed = kNoSpeedLimit);
Vec2 SmoothApproach(Vec2 current, Vec2 target, Vec2& velocity, float smoothTime, float deltaTime,
                    float maxSpeed = kNoSpeedLimit);

// Steps from `current` toward `target` by at most `maxDistance`, never past it.
float MoveToward(float current, float target, float maxDistance);
Vec3 MoveToward(Vec3 current, Vec3 target, float maxDistance);

// Shortest-arc spherical interpolation; t is clamped to [0, 1].
Quat Slerp(const Quat& a, const Quat& b, float t);
// The rotation `r` followed by a turn of `degrees` about the world's z axis.
Quat TurnAboutZ(const Quat& r, float degrees);
// The angle in degrees between two rotations (0 to 180).
float AngleBetween(const Quat& a, const Quat& b);

}  // namespace engine
