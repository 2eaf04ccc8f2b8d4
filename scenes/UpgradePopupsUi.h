#pragma once
// Scene content of the three upgrade popups (kitchen, elevator, restaurant): a modal card with
// the level and bonus bars, the statistic rows (now and the gain of the chosen step), the step
// selector with its handle, the diamonds the step awards and the upgrade button with its price.
//
// What the Game scene must wire:
//  - RegisterUpgradePopupClasses() once at start-up (the popups' registry bindings);
//  - build the popups after GameManager and the service objects, on the popups canvas (a screen
//    canvas with a high sortingOrder, over the main screen and under the message dialog);
//  - the elevator and the restaurant each with their popup: pass them to the builder (it sets
//    both directions), or set popup->elevatorController / elevator->elevatorPopup (and the
//    restaurant's pair) when they are made later;
//  - bind each floor's upgrade button to KitchenController.ShowKitchenProperties, the
//    elevator's to ElevatorController.ShowElevatorProperties and the restaurant's to
//    RestaurantController.ShowRestaurantProperties.
// Each popup's component sits on an always-active object named after it; only its "Popup" child
// is shown and hidden.

class ElevatorController;
class ElevatorPopup;
class GameObject;
class KitchenPopup;
class RestaurantController;
class RestaurantPopup;
class Scene;

void RegisterUpgradePopupClasses();
KitchenPopup* BuildKitchenPopup(Scene& scene, GameObject* canvas);
ElevatorPopup* BuildElevatorPopup(Scene& scene, GameObject* canvas, ElevatorController* elevator = nullptr);
RestaurantPopup* BuildRestaurantPopup(Scene& scene, GameObject* canvas, RestaurantController* restaurant = nullptr);
