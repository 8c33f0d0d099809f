/*
 * Checks how the ordered list of sorting layer names is replaced and how a name turns into its
 * place in that list. set_sorting_layers swaps the list that sorting_layer_index reads, and this
 * list outlives a single test, so each test installs a short one of its own and the fixture puts
 * the full one back.
 */
#include "platform/render/scene/sprite_renderer.h"
#include "test_world.h"

#include <gmock/gmock.h>
#include <gtest/gtest.h>

namespace platform {
namespace {

using testing::HasSubstr;
using testing::SizeIs;
using testing_support::LogCapture;

// Restores the game's layers after each test.
class SortingLayers : public testing::Test {
protected:
    void TearDown() override {
        set_sorting_layers({"Background", "Default", "Items", "Toppings", "Foreground", "Front"});
    }
};

TEST_F(SortingLayers, AListWithoutDefaultOrWithATwiceNamedLayerIsRefusedAndTheOldKept) {
    set_sorting_layers({"Back", "Default", "Top"});
    const std::pair<std::vector<std::string>, const char*> cases[] = {
        {{}, "must hold \"Default\""},
        {{"Back", "Top"}, "must hold \"Default\""},
        {{"Default", "Top", "Top"}, "\"Top\" is listed twice"},
    };
    for (const auto& [layers, error] : cases) {
        SCOPED_TRACE(error);
        try {
            set_sorting_layers(layers);
            ADD_FAILURE() << "accepted";
        } catch (const DataError& e) {
            EXPECT_THAT(e.what(), HasSubstr(std::string("sortingLayers: ")));
            EXPECT_THAT(e.what(), HasSubstr(error));
        }
        // A refused list must leave no trace: Back, Default, Top puts Top at 2, while the second
        // and third lists would have put it at 1.
        EXPECT_EQ(sorting_layer_index("Top"), 2);
    }
}

TEST_F(SortingLayers, AnUnknownLayerIsDrawnInDefaultAndLoggedOnce) {
    set_sorting_layers({"Back", "Default", "Top"});
    LogCapture log;
    EXPECT_EQ(sorting_layer_index("Nowhere"), 1);
    EXPECT_EQ(sorting_layer_index("Nowhere"), 1);
    EXPECT_EQ(sorting_layer_index("Top"), 2);
    ASSERT_THAT(log.errors, SizeIs(1));
    EXPECT_THAT(log.errors[0], HasSubstr("unknown sorting layer 'Nowhere'; drawn in \"Default\""));
}

} // namespace
} // namespace platform
