#pragma once
// The platformer demo: a side-scrolling level that shows every move of the hero and every level
// object. `idle-restaurant --scene Demo` opens it.

class Scene;

// Lays out the level (the "Demo" scene's builder).
void BuildDemoScene(Scene& scene);
// Registers the "Demo" scene and adds the demo's classes to the registry; safe to call again.
void RegisterDemo();
