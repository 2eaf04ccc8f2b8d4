#pragma once
// The "Game" scene: the cut-away restaurant tower (street, restaurant hall, elevator shaft,
// kitchen floors with the newest on top, the unlock panel and the roof), the main screen over
// it, and the popups above that.
//
// Object order is start-up order: the data manager comes first so the saved record is loaded
// before anything reads it, the service objects next, then GameManager, whose first frame
// builds the floors from the record.

class Scene;

void BuildGameScene(Scene& scene);
