/*
 * Checks the story-end ports against a live DataBus, from empty seats through reading and raising
 * to removal. The bus is reached through static calls, so the test first puts one into the
 * persistent scene and steps the world before using the ports.
 */
#include "story/player/bus_story_end_ports.h"

#include "base/clock.h"
#include "core/scenes/data_bus.h"
#include "engine/scene/object.h"
#include "engine/scene/scene_manager.h"
#include "engine/scene/world.h"

#include <gtest/gtest.h>

namespace zv::story {
namespace {

using ReadPackage = std::shared_ptr<DataBus::PackageVar<int>>;

TEST(BusStoryEndPorts, TheChainsSeatsAreReadRaisedAndTakenOff) {
    ManualClock clock;
    World world(clock);
    world.CreateObject("Bus", &world.Scenes().Persistent()).AddComponent<DataBus>();
    world.Step(0.1);
    BusStoryEndPorts ports;
    EXPECT_FALSE(ports.DataMiningRead());  // nothing seated: no failure
    EXPECT_FALSE(ports.DataMiningScript(0));

    DataBus::GetOnNewPassenger(std::make_shared<DataBus::Passenger>(
        kDataMiningReadSeat,
        [](DataBus::Passenger::Resolve resolve) {
            // The value sits behind a shared pointer, which is how a seated number can be raised
            // in place.
            resolve({std::make_shared<DataBus::PackageVar<int>>(DataBus::PackageVar<int>{1})});
        },
        nullptr, AutoGetOffType::Never));
    DataBus::GetOnNewPassenger(std::make_shared<DataBus::Passenger>(
        kDataMiningScriptsSeat,
        [](DataBus::Passenger::Resolve resolve) {
            resolve({std::string("Wait 1"), std::string("Wait 2")});
        },
        nullptr, AutoGetOffType::Never));
    EXPECT_EQ(ports.DataMiningRead(), 1);
    ports.SetDataMiningRead(2);
    // Read directly from the bus, so the new value is seen to have reached the seat and not just
    // the ports.
    EXPECT_EQ(DataBus::GetOne<ReadPackage>(kDataMiningReadSeat, 0)->Value, 2);
    EXPECT_EQ(ports.DataMiningScript(1), std::optional<std::string>("Wait 2"));
    // Two scripts are seated, so index 2 is one past the end and gives an empty result.
    EXPECT_FALSE(ports.DataMiningScript(2));
    ports.TakeOffDataMiningSeats();
    EXPECT_FALSE(DataBus::IsSeated(kDataMiningReadSeat));
    EXPECT_FALSE(DataBus::IsSeated(kDataMiningScriptsSeat));
    // With the seat gone, the port is back to the empty answer it gave at the start.
    EXPECT_FALSE(ports.DataMiningRead());
}

}  // namespace
}  // namespace zv::story
