// The story road's scenes: chapter selection, the chapter map with its story and song panels, the exploration
// screen on top of it, and the story and side-story scenes.
#pragma once

namespace zv {
class Scene;
}

namespace zv::story {

void BuildStoryChapterSelect(Scene& scene);  // "Scenes/StoryChapterSelect"
void BuildStoryChapter(Scene& scene);        // "Scenes/StoryChapter"
void BuildStoryReward(Scene& scene);         // "Scenes/StoryReward", loaded on top of the map
void BuildStory(Scene& scene);               // "Scenes/Story"
void BuildSideStory(Scene& scene);           // "Scenes/SideStory", loaded on top of a side map

}  // namespace zv::story
