#pragma once
// A posed bone of a figure. Each frame the figure resets the local values to the setup pose and
// applies its tracks; `extraRotation` is then added on top, so game code can turn a bone over any
// clip (aiming) by setting it once: it stays until changed. (A handler of the figure's
// updateLocal may also add to `rotation` itself, for that frame only.) The world map is in
// figure space, before the object's transform, scale and mirroring.

#include <string>

#include "platform/Math.h"
#include "platform/anim/Affine2.h"
#include "platform/anim/SkeletonData.h"

class Bone {
 public:
  explicit Bone(const BoneData& data) : data_(&data) { SetToSetupPose(); }

  const std::string& name() const { return data_->name; }
  int parent() const { return data_->parent; }
  const BoneData& data() const { return *data_; }

  // Local pose, relative to the parent bone.
  float x = 0, y = 0;
  float rotation = 0;  // degrees
  float scaleX = 1, scaleY = 1;
  // Degrees added after the clips are applied; kept until changed.
  float extraRotation = 0;

  // Local values back to the setup pose; extraRotation is kept.
  void SetToSetupPose();
  Affine2 LocalMatrix() const { return Affine2::Make(x, y, rotation + extraRotation, scaleX, scaleY); }

  // Figure-space map, position and angle (degrees) of this bone from the last pose.
  const Affine2& world() const { return world_; }
  Vector2 WorldPosition() const { return {world_.x0, world_.y0}; }
  float WorldRotation() const;

 private:
  friend class SkeletonAnimation;
  const BoneData* data_;
  Affine2 world_;
};
