// A story scene's end in the game: its end rules reach the title screen's background, the story song screen's
// selection and relaunch, the quiet upload and the behaviour log; its questions and choices open the game's dialogs.
#pragma once

namespace zv {
class Preferences;
}

namespace zv::story {

class Scripter;
class StoryRoad;
class StoryScene;

// `preferences` may be missing: the title background is then not kept (a warning says so).
void ConnectStoryEnd(StoryScene& story, Scripter& scripter, StoryRoad& road, Preferences* preferences);

}  // namespace zv::story
