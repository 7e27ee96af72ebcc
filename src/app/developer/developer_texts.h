// The words of the developer scenes: installed as the interface's text lookup while such a scene is loaded, so
// that its keys read as texts without the game's translation tables.
#pragma once

namespace zv {

class Object;

// Installs the table now and puts the previous lookup back when `owner` is destroyed.
void UseDeveloperTexts(Object& owner);

}  // namespace zv
