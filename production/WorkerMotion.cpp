/*
 * Free functions without state of their own that act on the figures, transform and animator passed
 * in. The caller keeps the figure returned by KeepOneFigure and calls StepToward once a frame
 * until it reports arrival.
 */
#include "production/WorkerMotion.h"

#include "platform/GameObject.h"
#include "platform/Random.h"
#include "platform/Transform.h"
#include "platform/anim/SkeletonAnimation.h"

namespace WorkerMotion {

GameObject* KeepOneFigure(GameObject* lila, GameObject* rubio, GameObject* moreno) {
  GameObject* kept = nullptr;
  switch (Random::Range(1, 4)) {
    case 1: kept = lila; break;
    case 2: kept = rubio; break;
    default: kept = moreno; break;
  }
  // If the chosen figure is null, the others are still hidden and the caller gets null.
  for (GameObject* figure : {lila, rubio, moreno})
    if (figure) figure->SetActive(figure == kept);
  return kept;
}

std::string FigureName(const Transform* kept, const GameObject* lila, const GameObject* moreno,
                       const GameObject* rubio) {
  // The null tests below keep a missing figure from matching when none was kept.
  const GameObject* figure = kept ? kept->gameObject() : nullptr;
  if (figure && figure == lila) return "lila";
  if (figure && figure == moreno) return "moreno";
  if (figure && figure == rubio) return "rubio";
  return "";
}

bool StepToward(Transform& self, Vector3 target, float maxDistance) {
  // Arrival is reported one call after the step that lands: 10 units at 4 per call go 4, 8, 10,
  // and the fourth call returns true. The exact comparison relies on MoveTowards ending precisely
  // on the target.
  if (self.localPosition == target) return true;
  self.localPosition = Vector3::MoveTowards(self.localPosition, target, maxDistance);
  return false;
}

void Mirror(SkeletonAnimation* animator) {
  if (animator) animator->flipX = !animator->flipX;
}

void PlayLooping(SkeletonAnimation* animator, const std::string& clip, float speed) {
  if (!animator) return;
  // The time scale belongs to the animator, so it also applies to clips set later without a new
  // speed.
  animator->timeScale = speed;
  animator->SetAnimation(0, clip, true);
}

}  // namespace WorkerMotion
