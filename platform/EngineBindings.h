#pragma once
// Adds the engine's own user-interface classes to the registry (text, image, button), so the
// console can read the game's text elements and images by field.

void RegisterEngineBindings();
