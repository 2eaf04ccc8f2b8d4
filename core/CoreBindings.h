#pragma once
// Adds the game core to the registry of operations and fields: GameManager, DataManager,
// GameProcess and the static helpers GameUtilities.Currencies and GameUtilities.DateTime, so
// buttons and the console reach them by name. Call once at start-up.

void RegisterCoreBindings();
