#pragma once
// A prefab is a named builder: Scene::Instantiate makes an object named after it under a parent
// and lets the builder add components and children and wire their references. Components built
// this way wake only after the whole tree is built. The name keys the object pool.

#include <functional>
#include <string>

class GameObject;

struct Prefab {
  std::string name;
  std::function<void(GameObject& root)> build;
  explicit operator bool() const { return static_cast<bool>(build); }
};
