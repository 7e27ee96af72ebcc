// Builds the story scene's objects: background, overlays, portrait layer, dialogue box, title, the full-screen tap
// area and the auto button, all bound to one story player.
#pragma once

#include <functional>
#include <map>
#include <string>
#include <string_view>

namespace zv {
class Object;
class Label;
struct StoryCharacterMeta;
}  // namespace zv

namespace zv::story {

class Scripter;

struct StorySceneParts {
    Scripter* scripter = nullptr;
    Object* portraitLayer = nullptr;
    Object* maskLayer = nullptr;
    Label* autoLabel = nullptr;
};

// `translate` gives the text of a key (the auto button's label); `characters`, when given, must outlive the
// scene and shows the portraits. The scene connects the rest of the player.
// The sounds the scene offers the scripts: the key a script names -> content address.
[[nodiscard]] const std::map<std::string, std::string>& StorySoundAddresses();

StorySceneParts BuildStoryScene(Object& canvas, std::function<std::string(std::string_view)> translate,
                                const StoryCharacterMeta* characters = nullptr);
// Shows the portraits from `characters`, which must outlive the scene (for a table loaded after the scene was built).
void ConnectPortraits(const StorySceneParts& parts, const StoryCharacterMeta& characters);

}  // namespace zv::story
