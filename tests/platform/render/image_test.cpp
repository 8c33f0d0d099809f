/*
 * Checks that pictures survive being encoded, written, read and decoded, and that failures return
 * an empty or false result with one logged error. ErrorCapture collects those errors in call
 * order. The last test draws through the renderer fixture instead, to fix the row order of
 * captured frames.
 */
#include "platform/render/renderer.h"
#include "render_test_support.h"
#include "test_world.h"

#include <filesystem>
#include <fstream>
#include <gtest/gtest.h>

namespace platform::render::testing {
namespace {

// Red climbs from 0 to 200 and alpha falls from 255 to 105 over the six pixels, so no two are
// alike and a swapped pixel or a lost alpha shows.
Image sample_image() {
    Image image{3, 2, {}};
    for (int i = 0; i < 6; ++i) {
        image.rgba.insert(image.rgba.end(), {static_cast<std::uint8_t>(40 * i), 200, 7,
                                             static_cast<std::uint8_t>(255 - 30 * i)});
    }
    return image;
}

TEST(PngFiles, EncodeThenDecodeGivesTheSamePixels) {
    const Image image = sample_image();
    const std::vector<std::uint8_t> png = encode_png(image);

    const std::optional<Image> decoded = decode_image(png, "memory");

    ASSERT_TRUE(decoded);
    EXPECT_EQ(decoded->width, 3);
    EXPECT_EQ(decoded->height, 2);
    EXPECT_EQ(decoded->rgba, image.rgba);
}

TEST(PngFiles, WriteThenReadGivesTheSamePixels) {
    const std::filesystem::path path =
        std::filesystem::temp_directory_path() / "pizzeria_render_round_trip.png";
    ASSERT_TRUE(write_png(path, sample_image()));

    const std::optional<Image> read = read_image(path);
    // Removed before the assertion, which would leave the test early and the file behind.
    std::filesystem::remove(path);

    ASSERT_TRUE(read);
    EXPECT_EQ(read->rgba, sample_image().rgba);
}

// A screenshot that cannot be written whole (here a file-size limit, as on a full disk) leaves
// the earlier picture as it was, and no part of the new one.
TEST(PngFiles, AWriteCutShortLeavesTheEarlierFileWhole) {
    testing_support::TempDir dir;
    const std::filesystem::path path = dir.path() / "shot.png";
    dir.write("shot.png", "the earlier picture");
    Image big{256, 256, std::vector<std::uint8_t>(256 * 256 * 4)};
    for (std::size_t i = 0; i < big.rgba.size(); ++i) {
        // Varied bytes keep the PNG from shrinking under the 1024-byte limit, as a single-coloured
        // picture could; the write would then succeed.
        big.rgba[i] = static_cast<std::uint8_t>(i * 7919 % 251);
    }
    ErrorCapture capture;
    {
        // The inner block keeps the limit object alive for this one write only.
        testing_support::FileSizeLimit limit(1024);
        EXPECT_FALSE(write_png(path, big));
    }
    std::ifstream in(path, std::ios::binary);
    EXPECT_EQ(std::string(std::istreambuf_iterator<char>(in), {}), "the earlier picture");
    // One entry means that no temporary file stays beside the earlier picture.
    EXPECT_EQ(std::distance(std::filesystem::directory_iterator(dir.path()),
                            std::filesystem::directory_iterator()),
              1);
    ASSERT_EQ(capture.errors.size(), 1u);
    EXPECT_NE(capture.errors[0].find("File too large"), std::string::npos);
}

TEST(PngFiles, BadInputLogsOneErrorNamingItsOrigin) {
    ErrorCapture capture;
    const std::vector<std::uint8_t> garbage = {1, 2, 3, 4, 5};
    EXPECT_FALSE(decode_image(garbage, "promo/banner.png"));
    EXPECT_FALSE(read_image("/no/such/dir/photo.jpg"));
    EXPECT_FALSE(write_png("/no/such/dir/shot.png", sample_image()));
    EXPECT_FALSE(write_png("/tmp/empty.png", Image{}));

    // One error per call, in call order, so each index below belongs to one of the four calls
    // above.
    ASSERT_EQ(capture.errors.size(), 4u);
    EXPECT_NE(capture.errors[0].find("promo/banner.png"), std::string::npos);
    EXPECT_NE(capture.errors[1].find("/no/such/dir/photo.jpg"), std::string::npos);
    EXPECT_NE(capture.errors[2].find("/no/such/dir/shot.png"), std::string::npos);
    EXPECT_NE(capture.errors[3].find("/tmp/empty.png"), std::string::npos);
    EXPECT_FALSE(std::filesystem::exists("/tmp/empty.png"));
}

using FrameCapture = RendererTest;

// The strip covers y 56 to 64 with y pointing up, so it is the top eight rows. Byte 0 must then be
// red, while the last pixel, at the bottom right, must not be.
TEST_F(FrameCapture, ReadPixelsHasTheTopRowFirst) {
    QuadDraw top_strip{.model = pixel_rect(0, 56, 64, 8), .pivot = {0, 0}, .tint = {1, 0, 0, 1}};
    const Image frame = draw_frame({top_strip});

    ASSERT_EQ(frame.width, kSize);
    ASSERT_EQ(frame.height, kSize);
    EXPECT_EQ(frame.rgba[0], 255); // first byte: red of the top-left pixel
    EXPECT_EQ(frame.rgba[(kSize * kSize - 1) * 4], 0);
}

} // namespace
} // namespace platform::render::testing
