/*
 * Imitates a video network with a countdown and a few flags. Initialize starts the load, Update
 * counts it down to ready, Show uses up the ready video and opens an overlay, and the overlay's
 * end starts the next load. A show that fails is queued and reported by Update, so those handlers
 * wait until Update is called.
 */
#include "services/LocalVideoProvider.h"

#include <algorithm>
#include <cmath>
#include <nlohmann/json.hpp>

#include "platform/Console.h"
#include "platform/GameObject.h"
#include "platform/Log.h"
#include "platform/Scene.h"
#include "services/VideoOverlay.h"

LocalVideoProvider::LocalVideoProvider() = default;

// An overlay can outlive its provider. Its callback checks this flag through a weak pointer, so a
// late end skips VideoClosed on the dead object but still gives the player's handler its result.
LocalVideoProvider::~LocalVideoProvider() { *alive_ = false; }

void LocalVideoProvider::Initialize(const std::string& gameId) {
  gameId_ = gameId;
  // A repeated call changes only the stored id; a load under way is not restarted.
  if (initialized_) return;
  initialized_ = true;
  if (!ready_) loadLeft_ = loadSeconds;
}

bool LocalVideoProvider::IsReady(const std::string& /*placement*/) const {
  // One pool of videos serves every placement.
  return initialized_ && ready_ && !showing_;
}

void LocalVideoProvider::Fail(ResultHandler onResult) { failed_.push_back(std::move(onResult)); }

void LocalVideoProvider::Show(const std::string& placement, ResultHandler onResult) {
  Scene* scene = Scene::Current();
  if (!IsReady(placement) || !scene) {
    Fail(std::move(onResult));
    return;
  }
  // The video is used up even when the scripted outcome is Failed, so the next show must wait for
  // a full load again.
  ready_ = false;
  if (scripted_ == ShowResult::Failed) {
    loadLeft_ = loadSeconds;
    Fail(std::move(onResult));
    return;
  }
  showing_ = true;
  GameObject* object = overlayPrefab.build ? scene->Instantiate(overlayPrefab) : scene->CreateGameObject("VideoOverlay");
  VideoOverlay* overlay = object->GetComponent<VideoOverlay>();
  if (!overlay) overlay = object->AddComponent<VideoOverlay>();
  overlay->seconds = videoSeconds;
  // Failed has already returned above, so the countdown ends in Finished or Skipped here.
  overlay->endResult = scripted_.value_or(ShowResult::Finished);
  std::weak_ptr<bool> alive = alive_;
  overlay->onEnd = [this, alive, onResult = std::move(onResult)](ShowResult result) {
    // The provider may have been replaced while the video played.
    if (auto a = alive.lock(); a && *a) VideoClosed();
    // VideoClosed has run by now, so a handler that asks the provider sees showing() false and the
    // next load started.
    if (onResult) onResult(result);
  };
}

void LocalVideoProvider::VideoClosed() {
  showing_ = false;
  loadLeft_ = loadSeconds;
}

void LocalVideoProvider::Update(double dt) {
  if (!failed_.empty()) {
    // A handler may show another video, which queues here again; report only these.
    std::vector<ResultHandler> due;
    due.swap(failed_);
    for (auto& handler : due)
      if (handler) handler(ShowResult::Failed);
  }
  // Time does not count while a video plays or while readiness is held back, so the load resumes
  // from loadLeft_ afterwards.
  if (!initialized_ || ready_ || held_ || showing_) return;
  loadLeft_ -= dt;
  // The tolerance absorbs rounding: taking 0.1 from 1 ten times leaves about 1.4e-16, which would
  // otherwise cost one more frame.
  if (loadLeft_ <= 1e-9) ready_ = true;
}

// Passing true skips whatever is left of the load, though IsReady still answers false before
// Initialize and during a video. Passing false also refills the countdown.
void LocalVideoProvider::SetReady(bool ready) {
  ready_ = ready;
  held_ = !ready;
  if (!ready) loadLeft_ = loadSeconds;
}

Json LocalVideoProvider::Status() const {
  return Json{{"initialized", initialized_},
              {"ready", IsReady()},
              {"showing", showing_},
              {"outcome", std::string(EnumName(scripted_.value_or(ShowResult::Finished)))},
              {"gameId", gameId_}};
}

void LocalVideoProvider::AddConsoleCommand() {
  Console::AddCommand(
      "ads", "ads ready|unready|status | ads outcome finished|skipped|failed",
      [](const std::vector<std::string>& args, std::string& error) -> Json {
        // The provider is looked up on each call, so the command follows SetCurrent instead of
        // keeping a pointer to a replaced service.
        auto* local = dynamic_cast<LocalVideoProvider*>(&RewardedVideoService::Current());
        if (!local) {
          error = "the ads network in use is not the local provider";
          return nullptr;
        }
        if (args.size() == 1 && (args[0] == "ready" || args[0] == "unready")) {
          local->SetReady(args[0] == "ready");
          return local->Status();
        }
        if (args.size() == 1 && args[0] == "status") return local->Status();
        if (args.size() == 2 && args[0] == "outcome") {
          static const std::pair<const char*, ShowResult> names[] = {
              {"finished", ShowResult::Finished}, {"skipped", ShowResult::Skipped}, {"failed", ShowResult::Failed}};
          for (const auto& [name, result] : names)
            if (args[1] == name) {
              local->SetScriptedOutcome(result);
              return local->Status();
            }
          error = "ads outcome takes finished, skipped or failed, got '" + args[1] + "'";
          return nullptr;
        }
        error = "usage: ads ready|unready|status | ads outcome finished|skipped|failed";
        return nullptr;
      });
}
