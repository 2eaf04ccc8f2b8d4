#pragma once
// Scene content of the manager roster (with its pooled rows), the sell dialog and the overview
// (with the rows it rebuilds at every opening).
//
// What the Game scene must wire:
//  - RegisterManagerPopupClasses() once at start-up (the popups' and rows' registry bindings);
//  - build the roster and the overview after DataManager, GameManager and the service objects
//    (the roster reads the saved profile list and the tutorial when it wakes), on the popups
//    canvas (a screen canvas with a high sortingOrder, under the message dialog, which shows
//    "Manager sold for ..." and the video warnings);
//  - give the overview the elevator and the restaurant (the builder's arguments, or
//    overview->elevator / overview->restaurant when they are made later);
//  - bind the main screen's overview button to OverviewPopup.Show;
//  - bind each floor's, the elevator's and the restaurant's manager button to their
//    ShowManagerProfile, and each ManagerController's activation control to ManagerActivate.
// The components sit on always-active objects named after them; only their panels are shown
// and hidden. The sell dialog is built right after the roster, so it draws over it.

#include "platform/Prefab.h"

class ElevatorController;
class GameObject;
class ManagerPopup;
class OverviewPopup;
class RestaurantController;
class Scene;

void RegisterManagerPopupClasses();
// The roster with its sell dialog (ManagerPopup::sellManager).
ManagerPopup* BuildManagerPopup(Scene& scene, GameObject* canvas);
OverviewPopup* BuildOverviewPopup(Scene& scene, GameObject* canvas, ElevatorController* elevator = nullptr,
                                  RestaurantController* restaurant = nullptr);
// One roster row (a ManagerItem, its controls bound to itself), 420 × 120 canvas units.
Prefab ManagerItemPrefab();
// One overview row (an OverviewItem, its skill control bound to itself), 420 × 118.
Prefab OverviewItemPrefab();
