#pragma once
// The loading screen of the first scene: loads the scene "Game" in the background with its
// activation held back while the bar fills over loadingTime; the bar shows 0% on the first frame
// and never 100%, and the game replaces this scene no earlier than loadingTime seconds.

#include <memory>

#include "platform/Component.h"
#include "platform/SceneManager.h"

class Image;
class Text;

class Loading : public Component {
 public:
  static constexpr const char* kGameScene = "Game";

  std::shared_ptr<AsyncOperation> asyncOperation;
  float loadingTime = 2;  // seconds the bar takes
  Text* progressText = nullptr;
  Image* progressFill = nullptr;

  void Start() override;

  template <class B>
  static void Bind(B& b) {
    b.Field("loadingTime", &Loading::loadingTime);
    b.Field("progressText", &Loading::progressText);
    b.Field("progressFill", &Loading::progressFill);
    b.Property("activationAllowed",
               [](const Loading& l) { return l.asyncOperation && l.asyncOperation->allowSceneActivation; });
  }

 private:
  Routine LoadGame();
};
