/*
 * Connects a story's end to the rest of the game in two ways. Most calls are passed on to a
 * callback the scene may have set, and do nothing while it is unset. The data-mining calls go to
 * two seats on the data bus: a missing bus or seat yields no value silently, while a read that
 * throws is logged and yields no value either.
 */
#include "story/player/bus_story_end_ports.h"

#include "base/log.h"
#include "core/scenes/data_bus.h"

#include <exception>
#include <memory>

namespace zv::story {

namespace {

using ReadPackage = std::shared_ptr<DataBus::PackageVar<int>>;

// The seat's package, or none (logged) when the seat is missing or not ready.
ReadPackage ReadSeat() {
    if (!DataBus::Instance() || !DataBus::IsSeated(kDataMiningReadSeat)) return nullptr;
    try {
        // Shared pointers to the package are asked for, not plain ints, so that SetDataMiningRead
        // can write through the same package that DataMiningRead reads.
        const std::vector<ReadPackage> all = DataBus::GetAll<ReadPackage>(kDataMiningReadSeat);
        return all.empty() ? nullptr : all.front();
    } catch (const std::exception& error) {
        log::Warning("The data-mining reading count is not there: {}", error.what());
        return nullptr;
    }
}

}  // namespace

void BusStoryEndPorts::SetTitleBackground(int background) {
    if (setTitleBackground) setTitleBackground(background);
}

void BusStoryEndPorts::SelectTrackAndChart(const std::string& track, int difficulty) {
    if (selectTrackAndChart) selectTrackAndChart(track, difficulty);
}

void BusStoryEndPorts::SetRetryEnable() {
    if (setRetryEnable) setRetryEnable();
}

void BusStoryEndPorts::StartQuietSync() {
    if (startQuietSync) startQuietSync();
}

void BusStoryEndPorts::LogBehaviour(const std::string& event, const std::string& parameter) {
    if (logBehaviour) logBehaviour(event, parameter);
}

std::optional<int> BusStoryEndPorts::DataMiningRead() {
    if (const ReadPackage package = ReadSeat()) return package->Value;
    return std::nullopt;
}

void BusStoryEndPorts::SetDataMiningRead(int n) {
    if (const ReadPackage package = ReadSeat()) package->Value = n;
}

std::optional<std::string> BusStoryEndPorts::DataMiningScript(int index) {
    if (!DataBus::Instance() || !DataBus::IsSeated(kDataMiningScriptsSeat)) return std::nullopt;
    try {
        // A seated bus may still have no string at this index, which is why the read can throw and
        // is caught here.
        return DataBus::GetOne<std::string>(kDataMiningScriptsSeat, index);
    } catch (const std::exception& error) {
        log::Warning("Data-mining story {} is not there: {}", index, error.what());
        return std::nullopt;
    }
}

void BusStoryEndPorts::TakeOffDataMiningSeats() {
    if (!DataBus::Instance()) return;
    // Each seat is checked on its own, so a second call, or a call with just one seat taken, is
    // harmless.
    for (const char* seat : {kDataMiningScriptsSeat, kDataMiningReadSeat}) {
        if (DataBus::IsSeated(seat)) DataBus::GetOff(seat);
    }
}

void BusStoryEndPorts::EnterCarnivalAgain() {
    if (enterCarnivalAgain) enterCarnivalAgain();
}

}  // namespace zv::story
