#pragma once
// One frame of the game, the same for the window and the headless runner: scene swaps, input and
// pointer routing, finished network replies, then the scene's own frame. Drawing follows.

class Engine {
 public:
  static void Frame(double dt);
};
