#pragma once
// Keeps its object on a bone of the figure it is a direct child of, turned with the bone: the
// hero's muzzle point rides on the gun hand, so the shots go where the arm aims.

#include <string>

#include "platform/Component.h"
#include "platform/Math.h"

class SkeletonAnimation;

class BoneFollower : public Component {
 public:
  SkeletonAnimation* skeleton = nullptr;  // on the parent object
  std::string boneName;
  Vector2 offset;             // from the bone, in bone space (figure units)
  Vector2 direction{1, 0};    // the bone-space direction the object's x axis takes

  void LateUpdate(float dt) override;
};
