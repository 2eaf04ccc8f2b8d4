/*
 * Resets a bone's local pose and reads its angle off the mapped x axis.
 */
#include "platform/anim/Bone.h"

#include <cmath>

void Bone::SetToSetupPose() {
  x = data_->x;
  y = data_->y;
  rotation = data_->rotation;
  scaleX = data_->scaleX;
  scaleY = data_->scaleY;
}

float Bone::WorldRotation() const { return std::atan2(world_.c, world_.a) * Mathf::Rad2Deg; }
