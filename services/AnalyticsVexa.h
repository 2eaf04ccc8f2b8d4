#pragma once
// Starts the analytics service, sends the two onboarding events after 60 and 180 seconds of
// play (once per installation, kept in the preference store), and reports watched videos to the
// analytics and attribution services. The event operations are static: they need no object.

#include <string>

#include "platform/Component.h"

class AnalyticsVexa : public Component {
 public:
  static constexpr const char* kSixtyKey = "sesenta";
  static constexpr const char* kOneHundredEightyKey = "cientoOchenta";

  // The first one created serves for the whole launch, across scene changes; a later one (the
  // next scene's own) removes itself, so the onboarding waits run once.
  void Awake() override;
  void Start() override;
  void OnDestroy() override;

  static void VideoVisto();
  static void Sixty_secs_ingame();
  static void oneHundredAndAighty_secs_ingame();
  static void AnalyticsLogin();
  static void GanaGemas(int cantidad);
  static void LogScreen(std::string screen);

  template <class B>
  static void Bind(B& b) {
    b.Static("VideoVisto", &AnalyticsVexa::VideoVisto);
    b.Static("Sixty_secs_ingame", &AnalyticsVexa::Sixty_secs_ingame);
    b.Static("oneHundredAndAighty_secs_ingame", &AnalyticsVexa::oneHundredAndAighty_secs_ingame);
    b.Static("AnalyticsLogin", &AnalyticsVexa::AnalyticsLogin);
    b.Static("GanaGemas", &AnalyticsVexa::GanaGemas);
    b.Static("LogScreen", &AnalyticsVexa::LogScreen);
  }

 private:
  // Waits seconds of game time, sends, and marks the event sent under sentKey.
  Routine SendAfter(double seconds, void (*send)(), const char* sentKey);

  static inline ComponentRef<AnalyticsVexa> instance_;
  bool serving_ = false;  // this is the instance of the launch
};
