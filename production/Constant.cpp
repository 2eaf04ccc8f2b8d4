/*
 * Defines the animation state names that the header only declares.
 */
#include "production/Constant.h"

const std::string Constant::idle = "Idle";
const std::string Constant::walking = "Walking";
const std::string Constant::collect = "Collect";
const std::string Constant::digging = "Digging";
