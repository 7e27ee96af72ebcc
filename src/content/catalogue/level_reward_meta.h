// The tracks given at player levels, and the pictures of the story's characters.
#pragma once

#include <string>
#include <vector>

namespace zv {

class LevelRewardMeta {
public:
    struct Item {
        int level = 0;
        std::string songAddr;
    };

    explicit LevelRewardMeta(std::vector<Item> items) : items(std::move(items)) {}
    ~LevelRewardMeta() {
        if (Instance() == this) Instance() = nullptr;
    }
    // Before the first frame: the last catalogue to start is the one in use.
    void Start() { Instance() = this; }
    [[nodiscard]] static LevelRewardMeta*& Instance() {
        static LevelRewardMeta* instance = nullptr;
        return instance;
    }

    std::vector<Item> items;
};

// Pictures are asset keys.
struct StoryCharacterMeta {
    struct Variant {
        std::string name;
        std::string face;
    };
    struct Character {
        std::string name;
        float scaling = 1.0f;
        std::string basic;
        std::string overlay;
        std::vector<Variant> variants;
    };
    struct SpecialCharacterLog {
        static constexpr const char* name = "络";  // always shown under this name
        float scaling = 0.5f;
        std::string basicB;
        std::string basicW;
        std::vector<Variant> variants;
    };

    std::vector<Character> characters;
    SpecialCharacterLog log;
};

}  // namespace zv
