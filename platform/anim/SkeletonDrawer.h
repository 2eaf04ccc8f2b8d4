#pragma once
// Hands the parts of every active figure to the renderer, each with its figure's sorting order.
// The first figure that wakes registers it, so no start-up code has to remember to.

class SkeletonDrawer {
 public:
  static void EnsureRegistered();
};
