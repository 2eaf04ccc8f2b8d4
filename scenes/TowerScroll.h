#pragma once
// Scrolls the tower: a drag that starts anywhere but on a popup or a scrolling list, or the mouse
// wheel anywhere but there, moves the camera it sits on up and down, between the street and the
// roof. A press becomes a drag once it travels past the pointer router's slop, so a tap on a
// floor's button still taps it. A floor bought out of sight brings the view up to it; a
// floor bought in sight leaves the view where the player put it. The hall button, shown while
// the hall is out of view, glides back down to the street.

#include "platform/Component.h"
#include "platform/Event.h"
#include "platform/Math.h"
#include "platform/Transform.h"

class Camera;
class GameObject;
class TowerLayout;

class TowerScroll : public Component {
 public:
  TowerLayout* tower = nullptr;  // borrowed; gives the roof height
  GameObject* hallButton = nullptr;  // borrowed, optional; shown while the view is above the hall
  float lowestY = 0;  // camera y that shows the street above the bottom bar
  float roofMargin = 0;  // world units between the roof top and the view top at the highest
  float topBarUnits = 0;  // world units the top bar covers at the top of the view
  float bottomBarUnits = 0;  // and the bottom bar at the bottom
  int uiSortingLimit = 0;  // presses on screen canvases above this order (popups) are not drags of the tower
  float wheelStep = 1.0f;  // world units per wheel notch
  float followSpeed = 8.0f;  // world units per second of the slowest glide
  float hallButtonHeight = 1.5f;  // world units above the street from which the hall button shows: the hall half hidden
  bool dragging = false;
  bool following = false;  // gliding towards glideTarget
  Subscription kitchenUnlocked;  // the glide to a bought floor, set when the scene is built

  void Start() override;
  void Update(float dt) override;

  float highestY() const;
  // Moves the camera by dy world units, clamped.
  void ScrollBy(float dy);
  void ScrollToRoof();
  void ScrollToStreet();
  // A floor was just added on top: glide up to the roof unless the new floor is already in view.
  void FollowRoof();
  // Glides down to the street (the hall button).
  void ScrollToHall();
  // Whether the world span [bottomY, topY] is wholly in view between the bars.
  bool InView(float bottomY, float topY) const;

  template <class B>
  static void Bind(B& b) {
    b.Method("ScrollBy", &TowerScroll::ScrollBy);
    b.Method("ScrollToRoof", &TowerScroll::ScrollToRoof);
    b.Method("ScrollToStreet", &TowerScroll::ScrollToStreet);
    b.Method("ScrollToHall", &TowerScroll::ScrollToHall);
    b.Method("FollowRoof", &TowerScroll::FollowRoof);
    b.Field("dragging", &TowerScroll::dragging);
    b.Field("following", &TowerScroll::following);
    b.Property("y", [](const TowerScroll& s) { return s.transform()->localPosition.y; });
    b.Property("highestY", [](const TowerScroll& s) { return s.highestY(); });
  }

 private:
  enum class Glide { None, Roof, Street };
  void HandlePointer();
  void Move(float dt);
  void Clamp();
  bool BlocksTower(Vector2 screenPoint) const;
  Camera* camera_ = nullptr;
  Glide glide_ = Glide::None;
  bool pressOnTower_ = false;  // the held press may become a drag of the tower
  Vector2 pressAt_;
};
