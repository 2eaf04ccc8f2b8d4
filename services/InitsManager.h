#pragma once
// A scene component with no behaviour of its own; the scene keeps it as an anchor.

#include "platform/Component.h"

class InitsManager : public Component {};
