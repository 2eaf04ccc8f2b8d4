#pragma once
// Scene content of the services: the message dialog, the settings panel, the rating prompt, the
// rewarded-video overlay, the service objects and the loading scene, plus their registration.
//
// Whoever builds the Game scene calls BuildServiceObjects first, then builds the three panels
// on a screen canvas above the main screen (sortingOrder 100 or more), and binds the main
// screen's settings button to SettingPopup.Show with true.

#include <string>

#include "platform/Prefab.h"
#include "scenes/GameContent.h"

class GameObject;
class Notification;
class Rating;
class Scene;
class SettingPopup;

// AdsControl, Tracking, AnalyticsVexa, SoundManager and InitsManager, each on its own object.
void BuildServiceObjects(Scene& scene);
Notification* BuildNotification(Scene& scene, GameObject* canvas);
// The panel's switches are bound to the scene's SoundManager (made when missing); its page
// buttons to the scene's AdsControl when there is one.
SettingPopup* BuildSettingPopup(Scene& scene, GameObject* canvas);
Rating* BuildRating(Scene& scene, GameObject* canvas);
// The local ads provider's full-screen video, on its own top-most canvas.
Prefab VideoOverlayPrefab();
void BuildLoadingScene(Scene& scene);

// Adds the service classes to the registry, the "Loading" scene, the video overlay's look and
// the console commands ads, events and sounds. Safe to call more than once.
void RegisterServices();
// Reads the settings (options.settingsPath, else assets/settings.json), starts sending events
// when a collector is set, then RegisterServices(). False with a message naming a bad member.
bool RegisterServices(const LaunchOptions& options, std::string& error);
