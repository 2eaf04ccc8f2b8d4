#pragma once
// Adds the production chain to the registry of operations and fields (kitchens, cooks, chef,
// elevator, restaurant, waiters, pool, pickups), so buttons and the console reach them by name:
// "call KitchenController[0].StartWorking", "get ElevatorController.elevatorData.cash".
// Call once at start-up, after the engine's and the core's bindings.

void RegisterProductionBindings();
