#include "services/AutoHide.h"

#include "platform/GameObject.h"

void AutoHide::OnEnable() {
  // Deactivating the object stopped any earlier wait.
  if (seconds > 0) StartCoroutine(HideLater(seconds));
}

Routine AutoHide::HideLater(float wait) {
  co_await WaitForSeconds(wait);
  Hide();
}

void AutoHide::Hide() { gameObject()->SetActive(false); }
