// A headless world with one screen canvas for the menu widgets, and a save whose chapters are given here.
#pragma once

#include <gtest/gtest.h>

#include <map>
#include <string>
#include <vector>

#include "core/handover/global_static_info.h"
#include "core/save/save_ports.h"
#include "core/save/save_state.h"
#include "core/save/story_storages.h"
#include "engine/scene/object.h"
#include "engine/scene/world.h"
#include "engine/widgets/label.h"
#include "engine/widgets/canvas.h"
#include "engine/host/host.h"
#include "ui/widgets/node.h"

namespace zv::menu_testing {

inline constexpr double kFrame = 1.0 / 60.0;

class Chapters final : public ExplorationLevelSource {
public:
    std::map<std::string, std::vector<int>> cumsums;
    [[nodiscard]] std::vector<int> RewardCumsums(const std::string& key) const override {
        const auto it = cumsums.find(key);
        if (it == cumsums.end()) throw std::out_of_range("no chapter " + key);
        return it->second;
    }
};

class MenuWorld {
public:
    MenuWorld() {
        HostOptions options;
        options.graphics = false;
        options.offscreen = true;
        options.manualClock = true;
        std::string error;
        host = Host::Create(options, error);
        if (!host) throw std::runtime_error(error);
        root = &host->GetWorld().CreateObject("Canvas");
        host->GetWorld().KeepAcrossLoads(*root);
        save.ports.explorationLevels = &chapters;
        info.OnEnable();
    }
    ~MenuWorld() {
        host->GetWorld().Destroy(*root);
        host->Frame(kFrame);
    }
    [[nodiscard]] kit::Node Canvas() { return kit::MakeCanvas(*root); }
    World& GetWorld() { return host->GetWorld(); }
    void Frame(double dt = kFrame) { host->Frame(dt); }
    void Frames(int n, double dt = kFrame) {
        for (int i = 0; i < n; ++i) Frame(dt);
    }
    // Gives the chapter `points` exploration; its levels come from `chapters`.
    void Explore(const std::string& chapter, int points) { StoryExplorationStorage(save).UpsertExplore(chapter, points); }

    GlobalStaticInfo info;  // the cross-scene values, as the boot scene enables them
    std::unique_ptr<Host> host;
    Object* root = nullptr;
    Chapters chapters;
    SaveState save;
};

}  // namespace zv::menu_testing
