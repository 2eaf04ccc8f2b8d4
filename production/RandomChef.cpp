#include "production/RandomChef.h"

#include "platform/GameObject.h"
#include "platform/Random.h"
#include "platform/anim/SkeletonAnimation.h"

void RandomChef::Awake() {
  if (!animator) animator = gameObject()->GetComponentInChildren<SkeletonAnimation>(true);
  waitForSeconds = WaitForSeconds(changeTime);
  StartCoroutine(PlayAnimation());
}

void RandomChef::SetSpeed(int value) {
  if (animator) animator->timeScale = static_cast<float>(value);
}

Routine RandomChef::PlayAnimation() {
  // One routine loops for the chef's life; starting a fresh one per clip would allocate a new
  // routine frame every changeTime seconds.
  for (;;) {
    int index = lastIndex;
    while (index == lastIndex) index = Random::Range(0, static_cast<int>(animations.size()));
    lastIndex = index;
    if (animator) animator->SetAnimation(0, animations[index], true);
    co_await waitForSeconds;
  }
}
