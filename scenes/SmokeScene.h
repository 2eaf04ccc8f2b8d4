#pragma once
// A small scene that exercises the engine end to end: a button, texts, an animated figure and a
// routine.

class Scene;

void BuildSmokeScene(Scene& scene);
