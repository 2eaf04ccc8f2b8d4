#include "production/CoinItemPool.h"

#include "core/GameManager.h"
#include "core/Rounding.h"
#include "platform/Camera.h"
#include "platform/Check.h"
#include "platform/GameObject.h"
#include "platform/Log.h"
#include "platform/Random.h"
#include "platform/Scene.h"
#include "platform/ui/RectTransform.h"
#include "platform/ui/UiSpace.h"
#include "production/CoinItem.h"
#include "production/ObjectPool.h"
#include "services/SoundManager.h"

void CoinItemPool::Start() { waitForSeconds = WaitForSeconds(spawnDeltaTime); }

double CoinItemPool::Share(double cash) const { return itemCount > 0 ? RoundToEven(cash / itemCount) : 0; }

Vector3 CoinItemPool::WorldPositionOf(Transform* target) {
  if (!target) return {};
  auto* rect = target->gameObject()->GetComponent<RectTransform>();
  Camera* camera = Camera::main();
  if (rect && rect->canvas() && camera) {
    Rect onScreen = CanvasRectToScreen(rect->canvas(), rect->rectInCanvas());
    Vector3 world = camera->ScreenToWorld(onScreen.Center());
    world.z = 0;
    return world;
  }
  return target->position();
}

void CoinItemPool::Pool(Transform* target, double cash) {
  if (SoundManager* sound = SoundManager::Instance()) sound->Play("Collect");
  Spawn(target, cash);
}

void CoinItemPool::Spawn(Transform* target, double cash) {
  if (itemCount <= 0) return;
  // The player owns the sum from this moment; waiting for the coins to land would lose it to a
  // quit or a crash during their flight.
  if (GameManager* game = GameManager::Instance()) game->SetCash(Share(cash) * itemCount);
  REQUIRE_OR_RETURN(coinTemplate,
                    "CoinItemPool has no coin template; the burst of ", cash, " is paid without coins");
  // A burst asked for before this object's first frame still keeps its spacing.
  if (waitForSeconds.seconds != spawnDeltaTime) waitForSeconds = WaitForSeconds(spawnDeltaTime);
  Burst burst{target, cash, 0, scene()->time(), scene()->frameCount()};
  Release(burst);
  burst.nextAt += waitForSeconds.seconds;
  if (burst.released < itemCount) bursts_.push_back(burst);
}

void CoinItemPool::Update(float /*dt*/) {
  double now = scene()->time();
  uint64_t frame = scene()->frameCount();
  for (size_t i = 0; i < bursts_.size();) {
    Burst& burst = bursts_[i];
    // Like a timed wait: due when its time has come, and never twice in one frame.
    if (frame > burst.lastFrame && now >= burst.nextAt) {
      Release(burst);
      burst.nextAt += waitForSeconds.seconds;
      burst.lastFrame = frame;
    }
    if (burst.released >= itemCount)
      bursts_.erase(bursts_.begin() + static_cast<std::ptrdiff_t>(i));
    else
      ++i;
  }
}

void CoinItemPool::Release(Burst& burst) {
  ++burst.released;
  Vector3 at = transform()->position();
  float x = Random::Range(at.x - randomRadius, at.x + randomRadius);
  float y = Random::Range(at.y - randomRadius, at.y + randomRadius);
  GameObject* coin = ObjectPool::Spawn(coinTemplate, at, 0);
  if (!coin) return;
  coin->SetParent(coinParent ? coinParent->gameObject() : gameObject());
  coin->transform()->localScale = {1, 1, 1};
  coin->transform()->SetPosition(at);  // a new parent keeps local values; put it back on the spawner
  path_.clear();
  path_.push_back({x, y, 0});
  path_.push_back(WorldPositionOf(burst.target));
  if (auto* item = coin->GetComponent<CoinItem>()) item->Init(path_, Share(burst.cash));
}
