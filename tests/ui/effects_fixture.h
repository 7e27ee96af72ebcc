// What the effect tests share: the log lines written while a test runs, and a GPU stand-in that hands out numbered
// temporary pictures, records every pass and counts every hand-back.
#pragma once

#include "base/log.h"
#include "ui/effects/effect_material.h"

#include <map>
#include <string>
#include <vector>

namespace zv::testing_support {

class EffectLog {
public:
    EffectLog()
        : sink_(log::AddSink([this](const log::Record& record) {
              (record.level == log::Level::Error ? errors : record.level == log::Level::Warning ? warnings : infos)
                  .emplace_back(record.text);
          })) {}
    std::vector<std::string> infos, warnings, errors;

private:
    log::SinkHandle sink_;
};

class FakeGpu final : public ui::EffectGpu {
public:
    glm::ivec2 ScreenSize() const override { return {640, 360}; }
    ui::EffectTexture Acquire(glm::ivec2 size) override {
        ui::EffectTexture texture;
        texture.id = next++;
        texture.size = size;
        acquired.push_back(texture.id);
        return texture;
    }
    void Release(const ui::EffectTexture& texture) override { ++released[texture.id]; }
    void CaptureScreen(const ui::EffectTexture& into) override { captures.push_back(into.id); }
    void Blit(const ui::EffectTexture& source, const ui::EffectTexture& dest, const ui::EffectMaterial*,
              int pass) override {
        blits.push_back({source.id, dest.id, pass});
    }

    struct BlitCall {
        uint64_t source, dest;
        int pass;
    };
    uint64_t next = 1;
    std::vector<uint64_t> acquired;
    std::map<uint64_t, int> released;
    std::vector<uint64_t> captures;
    std::vector<BlitCall> blits;

    // Every picture handed out went back exactly once.
    [[nodiscard]] bool AllReleasedOnce() const {
        for (uint64_t id : acquired) {
            auto it = released.find(id);
            if (it == released.end() || it->second != 1) return false;
        }
        return released.size() == acquired.size();
    }
};

}  // namespace zv::testing_support
