/*
 * Drives the background load and the progress bar from one coroutine: each pass draws the current
 * fraction, yields a frame, then adds that frame's time.
 */
#include "services/Loading.h"

#include <string>

#include "core/GameUtilities.h"
#include "core/Rounding.h"
#include "platform/Log.h"
#include "platform/Scene.h"
#include "platform/ui/Image.h"

void Loading::Start() { StartCoroutine(LoadGame()); }

Routine Loading::LoadGame() {
  asyncOperation = SceneManager::LoadSceneAsync(kGameScene);
  if (!asyncOperation) {
    Log::Error("loading: the scene \"", kGameScene, "\" is not registered; the game cannot start");
    co_return;
  }
  asyncOperation->allowSceneActivation = false;
  double timer = 0;
  for (;;) {
    // Checking the time before drawing ends the loop without a last redraw: with loadingTime 2 and
    // frames of 0.5 s the bar shows 0, 25, 50 and 75%, and the fifth pass releases the scene.
    if (timer >= loadingTime) {
      asyncOperation->allowSceneActivation = true;
      co_return;
    }
    double fraction = loadingTime > 0 ? timer / loadingTime : 1;
    if (progressText)
      GameUtilities::String::ToText(progressText, std::to_string(static_cast<int>(RoundToEven(fraction * 100))) + "%");
    if (progressFill) progressFill->fillAmount = static_cast<float>(fraction);
    co_await NextFrame();
    timer += scene()->deltaTime();
  }
}
