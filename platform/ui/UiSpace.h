#pragma once
// From canvas units to the logical screen (y-down pixels), for drawing and hit tests.

#include "platform/Math.h"

class Canvas;

// The screen rectangle of a rectangle given in the canvas's units; a world canvas goes through
// the main camera.
Rect CanvasRectToScreen(const Canvas* canvas, Rect canvasRect);
// Screen pixels per canvas unit (1 on the screen canvas).
float CanvasScreenScale(const Canvas* canvas);
