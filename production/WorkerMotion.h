#pragma once
// The walking and figure handling a cook and a waiter share: each keeps one of three figures,
// walks its own transform frame by frame and mirrors the figure on turning.

#include <string>

#include "platform/Math.h"

class GameObject;
class SkeletonAnimation;
class Transform;

namespace WorkerMotion {

// Keeps one of the three figures at random, hides the other two and returns the kept one.
GameObject* KeepOneFigure(GameObject* lila, GameObject* rubio, GameObject* moreno);
// "lila", "moreno" or "rubio" after the kept figure; empty when none is kept.
std::string FigureName(const Transform* kept, const GameObject* lila, const GameObject* moreno,
                       const GameObject* rubio);
// One frame of a walk of at most `maxDistance` toward `target`; true once standing on it.
bool StepToward(Transform& self, Vector3 target, float maxDistance);
// A half turn about the vertical axis is a mirror image in the plane of the floor.
void Mirror(SkeletonAnimation* animator);
// Plays `clip` looping at `speed`.
void PlayLooping(SkeletonAnimation* animator, const std::string& clip, float speed);

}  // namespace WorkerMotion
