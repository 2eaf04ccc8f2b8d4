/*
 * Registers one world drawer that walks the shown figures, skips those surely off camera and hands
 * over the others' parts.
 */
#include "platform/anim/SkeletonDrawer.h"

#include <vector>

#include "platform/Camera.h"
#include "platform/Scene.h"
#include "platform/anim/SkeletonAnimation.h"
#include "platform/render/Renderer.h"

void SkeletonDrawer::EnsureRegistered() {
  // A static initialiser runs once, so later calls add no second drawer.
  static const int id = Renderer::AddWorldDrawer([](const Scene& scene, Renderer::WorldParts& out) {
    static std::vector<DrawPart> parts;  // reused every frame: drawing allocates nothing once warm
    const Camera* camera = Camera::main();
    Vector3 cameraAt = camera ? camera->transform()->position() : Vector3{};
    float ppu = camera ? camera->pixelsPerUnit() : 1;
    scene.ForEachShownOfType<SkeletonAnimation>([&](const SkeletonAnimation* figure) {
      // Without a camera nothing is skipped, and the defaults above go unread.
      if (camera && !figure->MayBeOnScreen(cameraAt, ppu)) return;
      parts.clear();
      figure->CollectParts(parts);
      for (DrawPart& p : parts) out.emplace_back(figure->sortingOrder, std::move(p));
    });
  });
  (void)id;
}
