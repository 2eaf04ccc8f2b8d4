#pragma once
// Dresses the tower in the look of the restaurant being played: the sky, the walls, the shaft,
// the roof art and the name on the billboard. It runs when the scene starts, once the saved
// record says which restaurant that is, and before the first frame is drawn.

#include "core/Configuration.h"
#include "platform/Component.h"

class Camera;
class SpriteRenderer;
class Text;

class RestaurantLook : public Component {
 public:
  Camera* sky = nullptr;
  SpriteRenderer* facade = nullptr;
  SpriteRenderer* shaft = nullptr;
  SpriteRenderer* roof = nullptr;
  Text* billboard = nullptr;
  const Configuration* config = &Configuration::Loaded();  // borrowed
  // The look of a configuration without a list of restaurants (the first restaurant's).
  Configuration::City fallback;

  void Start() override;
  void Apply(const Configuration::City& city);
  // The configured entry of the record's current restaurant (the last one past the list).
  const Configuration::City& Current() const;
};
