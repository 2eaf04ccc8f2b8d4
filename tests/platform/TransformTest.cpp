#include "platform/Transform.h"

#include <gtest/gtest.h>

#include "platform/GameObject.h"
#include "platform/Scene.h"

namespace {

// A sprite's pose read in one walk up the parents is bit for bit what the three recursive
// reads give, through turned, scaled, mirrored and moved parents.
TEST(TransformTest, AWorldPoseIsWhatItsRecursiveReadsGive) {
  Scene scene("Pose");
  struct Level {
    Vector3 position;
    float rotation;
    Vector3 scale;
  };
  const Level levels[] = {{{0.1f, 2.7f, 0}, 7.5f, {1.07f, 0.93f, 1}},
                          {{-3.3f, 0.01f, 0.2f}, -33.3f, {-1, 1.1f, 1}},
                          {{0, 0, 0}, 0, {0.37f, 0.37f, 1}},
                          {{1e3f, -7e2f, 0}, 181, {1, -2.5f, 0.5f}}};
  GameObject* parent = nullptr;
  for (const Level& l : levels) {
    GameObject* o = scene.CreateGameObject("Level", parent);
    o->transform()->localPosition = l.position;
    o->transform()->localRotation = l.rotation;
    o->transform()->localScale = l.scale;
    const Transform* t = o->transform();
    Transform::Pose pose = t->WorldPose();
    EXPECT_EQ(pose.position.x, t->position().x);
    EXPECT_EQ(pose.position.y, t->position().y);
    EXPECT_EQ(pose.position.z, t->position().z);
    EXPECT_EQ(pose.rotation, t->rotation());
    EXPECT_EQ(pose.scale.x, t->lossyScale().x);
    EXPECT_EQ(pose.scale.y, t->lossyScale().y);
    EXPECT_EQ(pose.scale.z, t->lossyScale().z);
    parent = o;
  }
}

}  // namespace
