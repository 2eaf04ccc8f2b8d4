#pragma once
// The weapon in the platformer hero's hand.

#include "platform/EnumNames.h"

enum class CombatStates { unarmed, melee, pistol, gun, machineGun };
IDLE_ENUM_NAMES(CombatStates, "unarmed", "melee", "pistol", "gun", "machineGun")
