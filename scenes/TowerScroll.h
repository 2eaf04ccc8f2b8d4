#pragma once
// Scrolls the tower: dragging on the world (not on a button or a screen panel) or turning the
// mouse wheel moves the camera it sits on up and down, between the street and the roof. When a
// floor is bought, or added while the roof is in view, the camera glides up with the roof, so
// the new floor and the unlock panel come into view.

#include "platform/Component.h"
#include "platform/Transform.h"

class Camera;
class TowerLayout;

class TowerScroll : public Component {
 public:
  TowerLayout* tower = nullptr;  // borrowed; gives the roof height
  float lowestY = 0;  // camera y that shows the street above the bottom bar
  float roofMargin = 0;  // world units between the roof top and the view top at the highest
  float wheelStep = 1.0f;  // world units per wheel notch
  float followSlack = 1.0f;  // world units below the highest view that still count as the roof
  float followSpeed = 8.0f;  // world units per second of the glide after the roof
  bool dragging = false;
  bool following = false;  // gliding up after the roof

  void Start() override;
  void Update(float dt) override;

  float highestY() const;
  // Moves the camera by dy world units, clamped.
  void ScrollBy(float dy);
  void ScrollToRoof();
  // Glides up after the roof as it rises, wherever the view is: a floor was just bought.
  void FollowRoof() { following = true; }
  void ScrollToStreet();

  template <class B>
  static void Bind(B& b) {
    b.Method("ScrollBy", &TowerScroll::ScrollBy);
    b.Method("ScrollToRoof", &TowerScroll::ScrollToRoof);
    b.Method("ScrollToStreet", &TowerScroll::ScrollToStreet);
    b.Method("FollowRoof", &TowerScroll::FollowRoof);
    b.Field("dragging", &TowerScroll::dragging);
    b.Field("following", &TowerScroll::following);
    b.Property("y", [](const TowerScroll& s) { return s.transform()->localPosition.y; });
    b.Property("highestY", [](const TowerScroll& s) { return s.highestY(); });
  }

 private:
  void HandlePointer();
  void GlideAfterRoof(float dt);
  void Clamp();
  Camera* camera_ = nullptr;
  bool nearRoof_ = false;  // as the last frame ended
  float lastHighest_ = 0;
};
