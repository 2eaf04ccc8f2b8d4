/*
 * Shows and hides the rating prompt, reports to Tracking when there is one, and opens the store
 * page.
 */
#include "services/Rating.h"

#include "platform/Application.h"
#include "platform/GameObject.h"
#include "services/Settings.h"
#include "services/Tracking.h"

void Rating::Awake() {
  if (marketURL.empty()) marketURL = Settings::Current().storePageUrl;
}

void Rating::Show(bool value) {
  if (popup) popup->SetActive(value);
  // Only opening is reported here; Rate and Close hide the popup through this method and then
  // report their own action.
  if (value && Tracking::instance) Tracking::instance->Rate_Show();
}

void Rating::Rate() {
  Show(false);
  if (Tracking::instance) Tracking::instance->Rate_Action("Rated");
  Application::OpenURL(marketURL);
}

void Rating::Close() {
  Show(false);
  if (Tracking::instance) Tracking::instance->Rate_Action("Close");
}
