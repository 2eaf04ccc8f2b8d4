/*
 * Reloads the current scene when a collider on an object tagged "Player" enters the trigger.
 */
#include "demo/LevelRestart.h"

#include "platform/GameObject.h"
#include "platform/Registry.h"
#include "platform/SceneManager.h"
#include "platform/physics/Collider2D.h"

void LevelRestart::OnTriggerEnter2D(Collider2D* other) {
  if (other->gameObject()->tag == "Player") SceneManager::ReloadCurrent();
}
