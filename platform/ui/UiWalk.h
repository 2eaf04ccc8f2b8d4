#pragma once
// The one order in which canvases and their graphics are drawn, which is also the order in which
// pointer hits are resolved (the last drawn wins). World canvases come first, then screen
// canvases, each group by sortingOrder; inside a canvas, parents before children and earlier
// siblings before later ones.

#include <functional>
#include <vector>

#include "platform/Math.h"

class Scene;
class Canvas;
class Graphic;
class GameObject;
class CanvasMapping;

void CollectCanvases(const Scene& scene, std::vector<Canvas*>& out);

// Calls visit(graphic, screenRect, clip) for every active graphic of the canvas in draw order;
// clip is the screen rectangle of the nearest RectMask above it, or the whole screen.
void WalkCanvas(Canvas* canvas, const std::function<void(Graphic*, const Rect&, const Rect&)>& visit);
// The same with the canvas's mapping already read (CanvasMapping(canvas)).
void WalkCanvas(Canvas* canvas, const CanvasMapping& mapping,
                const std::function<void(Graphic*, const Rect&, const Rect&)>& visit);

// The top-most raycast-target graphic under a screen point, or nullptr.
Graphic* HitTest(const Scene& scene, Vector2 screenPoint);
