#include "managers/ManagedLocation.h"

#include "platform/Component.h"

// Both are casts across the object's two bases, which only the object's full type connects.
Component* ManagedLocation::AsComponent(const ManagedLocation* location) {
  return dynamic_cast<Component*>(const_cast<ManagedLocation*>(location));
}

ManagedLocation* ManagedLocation::Of(Component* component) { return dynamic_cast<ManagedLocation*>(component); }
