// The end-of-story ports over the game's services: the data-mining seats on the data bus, the rest through
// callbacks the scene connects (preferences, the song selection, the save sync, the behaviour log, the carnival).
#pragma once

#include "story/player/story_end.h"

#include <functional>

namespace zv::story {

inline constexpr const char* kDataMiningReadSeat = "int/DM/read";
inline constexpr const char* kDataMiningScriptsSeat = "string/DM-*";

// The game's ways on from a story's end into the screens of other parts, set once for the run; every story
// scene's ports take them.
struct StoryEndExits {
    std::function<void()> enterCarnivalAgain;  // the carnival signal raised and its track list prepared
};

class BusStoryEndPorts : public StoryEndPorts {
public:
    std::function<void(int)> setTitleBackground;
    std::function<void(const std::string&, int)> selectTrackAndChart;
    std::function<void()> setRetryEnable;
    std::function<void()> startQuietSync;
    std::function<void(const std::string&, const std::string&)> logBehaviour;
    std::function<void()> enterCarnivalAgain;

    void SetTitleBackground(int background) override;
    void SelectTrackAndChart(const std::string& track, int difficulty) override;
    void SetRetryEnable() override;
    void StartQuietSync() override;
    void LogBehaviour(const std::string& event, const std::string& parameter) override;
    // None when the seat is missing, not ready or holds no int package.
    std::optional<int> DataMiningRead() override;
    void SetDataMiningRead(int n) override;
    std::optional<std::string> DataMiningScript(int index) override;
    void TakeOffDataMiningSeats() override;
    void EnterCarnivalAgain() override;
};

}  // namespace zv::story
