#include "platform/anim/SkeletonDrawer.h"

#include <vector>

#include "platform/Scene.h"
#include "platform/anim/SkeletonAnimation.h"
#include "platform/render/Renderer.h"

void SkeletonDrawer::EnsureRegistered() {
  static const int id = Renderer::AddWorldDrawer([](const Scene& scene, Renderer::WorldParts& out) {
    static std::vector<DrawPart> parts;  // reused every frame: drawing allocates nothing once warm
    scene.ForEachComponent([&](Component* c) {
      auto* figure = dynamic_cast<const SkeletonAnimation*>(c);
      if (!figure || !figure->isActiveAndEnabled()) return;
      parts.clear();
      figure->CollectParts(parts);
      for (DrawPart& p : parts) out.emplace_back(figure->sortingOrder, std::move(p));
    });
  });
  (void)id;
}
