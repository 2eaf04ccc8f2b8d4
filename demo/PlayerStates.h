#pragma once
// The movement states of the platformer hero. 0 to 5 are the ground states, the rest special.

#include "platform/EnumNames.h"

enum class PlayerStates {
  idle, running, sprinting, walking, crouchIdle, crouchWalk,
  jumping, doubleJump, falling, rolling, landing, wallIdle, wallJump,
  ladderIdle, ladderClimbUp, ladderClimbDown,
  pushIdle, push, pullIdle, pull,
  swim, swimIdle, edgeClimb, edgeIdle, skid, celebration,
};
IDLE_ENUM_NAMES(PlayerStates, "idle", "running", "sprinting", "walking", "crouchIdle", "crouchWalk", "jumping",
                "doubleJump", "falling", "rolling", "landing", "wallIdle", "wallJump", "ladderIdle", "ladderClimbUp",
                "ladderClimbDown", "pushIdle", "push", "pullIdle", "pull", "swim", "swimIdle", "edgeClimb", "edgeIdle",
                "skid", "celebration")
