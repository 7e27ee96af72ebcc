// The story's one-off scenes: the four special-track entries, the hidden track's password panel, the in-game
// browser, the ending and the first-run intro.
#pragma once

#include "story/gates/gates.h"

namespace zv {
class Scene;
}

namespace zv::story {

void BuildNWAD(Scene& scene);         // "Scenes/NWAD"
void BuildCV(Scene& scene);           // "Scenes/CV"
void BuildZavarozize(Scene& scene);   // "Scenes/Zavarozize"
void BuildObservatory(Scene& scene);  // "Scenes/Observatory"
void BuildStormyRageChapter(Scene& scene, const GateSettings& settings);  // "Scenes/StormyRageChapter"
void BuildBrowser(Scene& scene, const GateSettings& settings);            // "Scenes/Browser", on top of the menu
void BuildED(Scene& scene);           // "Scenes/ED"
void BuildIntro(Scene& scene);        // "Scenes/Intro"

}  // namespace zv::story
