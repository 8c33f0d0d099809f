#include "platform/render/scene/camera.h"
#include "test_world.h"

#include <cmath>
#include <gtest/gtest.h>

using namespace platform;
using testing_support::TestWorld;

namespace {

// A 60-degree camera framed for 16:9, ten units in front of the origin.
class CameraFramingTest : public testing::Test {
protected:
    CameraFramingTest() {
        Object& o = world->create_object("Camera");
        o.transform().set_position({0, 0, -10});
        camera = o.add_component<Camera>();
    }
    // Half the framed view at the origin's depth: 16:9 of 10 × tan 30° high.
    static float half_height() { return 10 * std::tan(glm::radians(30.0f)); }
    static float half_width() { return half_height() * 16 / 9; }

    TestWorld world;
    Camera* camera = nullptr;
};

TEST_F(CameraFramingTest, ExtendedToTheScreenTheFramedViewStaysWholeOnEveryShape) {
    struct Case {
        int width, height;
        // Where the framed view's right edge and top edge land on the screen, in pixels.
        float right_x, top_y;
    };
    camera->extendToScreen = true;
    for (const Case c :
         {Case{1600, 900, 1600, 900}, Case{1200, 900, 1200, 787.5f}, Case{1950, 900, 1775, 900}}) {
        SCOPED_TRACE(testing::Message() << c.width << "x" << c.height);
        world->screen() = {c.width, c.height};
        const Camera::PixelRect r = camera->pixel_rect();
        EXPECT_EQ(r.x, 0);
        EXPECT_EQ(r.y, 0);
        EXPECT_EQ(r.width, static_cast<float>(c.width)) << "no bars";
        EXPECT_EQ(r.height, static_cast<float>(c.height));
        EXPECT_NEAR(camera->world_to_screen_point({half_width(), 0, 0}).x, c.right_x, 0.5f);
        EXPECT_NEAR(camera->world_to_screen_point({0, half_height(), 0}).y, c.top_y, 0.5f);
    }
}

TEST_F(CameraFramingTest, WithoutExtendingOtherShapesAreLetterboxed) {
    world->screen() = {1200, 900};
    const Camera::PixelRect r = camera->pixel_rect();
    EXPECT_EQ(r.width, 1200);
    EXPECT_NEAR(r.height, 675, 0.5f);
    EXPECT_NEAR(r.y, 112.5f, 0.5f);
    EXPECT_EQ(camera->drawn_field_of_view(), 60);
}

} // namespace
