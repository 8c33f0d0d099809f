/*
 * Checks how a promotion button takes its picture and bundle id from the CPData list chosen by its
 * kind and index. The helper builds a button while its object is inactive, and a test then calls
 * UpdateBeforeDisplay and looks at the icon.
 */
#include "cross_promotion/CPData.h"
#include "cross_promotion/MBCPButton.h"
#include "test_world.h"

#include <gtest/gtest.h>

using namespace platform;
using Nuvo::CPData;
using Nuvo::ECPButtonType;
using Nuvo::MBCPButton;

namespace {

class CPButtonTest : public testing::Test {
protected:
    CPButtonTest() {
        // Each list holds one button, so 0 is the only valid index for either kind.
        CPData::EndGameButtons = {{.Icon = "sprites/a.svg", .GooglePlayBundleId = "com.a"}};
        CPData::PopupGameButtons = {{.Icon = "sprites/p.svg", .GooglePlayBundleId = "com.p"}};
    }
    ~CPButtonTest() override { CPData::Reset(); }
    // A button named `name` with its Icon child, not yet created when `asleep`.
    MBCPButton& make(const char* name, ECPButtonType type, int idx, bool asleep = false) {
        Object& o = world->create_object(name);
        // Kept inactive until the kind, the index and the Icon child are in place, since creation
        // happens on activation.
        o.set_active(false);
        auto* button = o.add_component<MBCPButton>();
        button->_cpType = type;
        button->_idx = idx;
        icon = world->create_object("Icon", &o).add_component<Image>();
        o.set_active(!asleep);
        return *button;
    }

    testing_support::LogCapture log;
    testing_support::TestWorld world;
    Image* icon = nullptr;
};

TEST_F(CPButtonTest, ARefreshBeforeCreationWaitsForIt) {
    MBCPButton& button = make("Later", ECPButtonType::Endgame, 0, true);
    // The object is still asleep, so the request is only remembered; activation then carries it
    // out.
    button.UpdateBeforeDisplay();
    EXPECT_TRUE(button._updateAtCreation);
    EXPECT_EQ(icon->sprite, "");
    button.object().set_active(true);
    EXPECT_EQ(icon->sprite, "sprites/a.svg");
    EXPECT_EQ(button._googlePlayBundleId, "com.a");
}

TEST_F(CPButtonTest, AWrongKindOrPlaceIsReportedAndTheButtonStaysAsItIs) {
    struct Case {
        ECPButtonType type;
        int idx;
        const char* error;
    };
    // In the index errors the first number is the index and the second the list's length, so "1 1"
    // is index 1 of one button. A negative index gets the same report.
    const Case cases[] = {
        {static_cast<ECPButtonType>(7), 0, "unknow _cpType 7"},
        {ECPButtonType::Popup, 1, "_idx >= buttonsData.Length 1 1 for Button"},
        {ECPButtonType::Endgame, -1, "_idx >= buttonsData.Length -1 1 for Button"},
    };
    for (const Case& c : cases) {
        // Every round makes a new button, and icon then points to that button's own child.
        MBCPButton& button = make("Button", c.type, c.idx);
        button.UpdateBeforeDisplay();
        EXPECT_EQ(icon->sprite, "") << c.error;
        EXPECT_TRUE(button.object().active_self()) << c.error;
        ASSERT_FALSE(log.errors.empty());
        EXPECT_TRUE(log.errors.back().ends_with(c.error)) << log.errors.back();
    }
}

} // namespace
