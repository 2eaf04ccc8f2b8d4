/*
 * Runs one frame in a fixed order: scene swaps come first, so the rest sees the new scene. With no
 * scene, pointer routing, network replies and the step are skipped.
 */
#include "platform/Engine.h"

#include "platform/HttpClient.h"
#include "platform/Input.h"
#include "platform/Scene.h"
#include "platform/SceneManager.h"
#include "platform/audio/AudioPlayer.h"
#include "platform/ui/PointerRouter.h"

void Engine::Frame(double dt) {
  SceneManager::ProcessPending();
  AudioPlayer::Instance().AdoptOpenedDevice();
  Scene* scene = Scene::Current();
  Input::BeginFrame();
  if (!scene) return;
  PointerRouter::Shared().Process(*scene);
  HttpClient::Shared().DeliverCompleted();
  scene->Step(dt);
}
