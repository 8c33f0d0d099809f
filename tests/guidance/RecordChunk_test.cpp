#include "common/JsonHelper.h"
#include "guidance/RecordChunk.h"

#include <gtest/gtest.h>

namespace {

TEST(RecordFormat, WritesAndReadsTheItemsWrapper) {
    const std::vector<RecordChunk> samples{{{0.25f, 0.5f, 0}, 0}, {{0.75f, 0.5f, 0}, 1.5f}};
    const std::string text = Common::JsonHelper::ToJson(samples);
    EXPECT_EQ(text.rfind("{\"Items\":[{\"mousePosition\":{\"x\":0.25,\"y\":0.5,\"z\":0.0},"
                         "\"duration\":0.0}",
                         0),
              0u)
        << text;
    const auto back = Common::JsonHelper::FromJson<RecordChunk>(text);
    ASSERT_EQ(back.size(), 2u);
    EXPECT_FLOAT_EQ(back[1].mousePosition.x, 0.75f);
    EXPECT_FLOAT_EQ(back[1].duration, 1.5f);
    EXPECT_EQ(Common::JsonHelper::ToJson(std::vector<RecordChunk>{}), "{\"Items\":[]}");
    EXPECT_NE(Common::JsonHelper::ToJson(samples, true).find("\n    "), std::string::npos)
        << "pretty printing indents";
}

TEST(RecordFormat, ResourcePathHasNoExtension) {
    EXPECT_EQ(InputRecords::ResourcePath("Italy", "record-1"), "InputRecords/Italy/record-1");
}

TEST(RecordFormat, RecordsThatCannotBeReplayedAreRefusedWithAReason) {
    const std::string one = R"({"mousePosition":{"x":0.2,"y":0.2,"z":0},"duration":0})";
    const auto last = [](const std::string& x, const std::string& d) {
        return R"({"mousePosition":{"x":)" + x + R"(,"y":0.5,"z":0},"duration":)" + d + "}";
    };
    struct Case {
        const char* what;
        std::string text;
        const char* reason;
    };
    const Case cases[] = {
        {"empty", "", "not a record"},
        {"not JSON", "hello", "not a record"},
        {"NaN is no JSON", "{\"Items\":[" + one + "," + last("NaN", "1") + "]}", "not a record"},
        {"no Items", R"({"Samples":[]})", "not a record"},
        {"Items not an array", R"({"Items":3})", "not a record"},
        {"a sample without position", R"({"Items":[{"duration":1},{"duration":1}]})",
         "not a record"},
        {"no samples", R"({"Items":[]})", "fewer than two samples"},
        {"one sample", "{\"Items\":[" + last("0.5", "1") + "]}", "fewer than two samples"},
        {"off the screen", "{\"Items\":[" + one + "," + last("7", "1") + "]}", "off the screen"},
        {"too large for a float", "{\"Items\":[" + one + "," + last("1e300", "1") + "]}",
         "off the screen"},
        {"zero duration", "{\"Items\":[" + one + "," + last("0.5", "0") + "]}", "duration"},
        {"negative duration", "{\"Items\":[" + one + "," + last("0.5", "-2") + "]}", "duration"},
    };
    for (const Case& c : cases) {
        std::string error;
        EXPECT_FALSE(InputRecords::Parse(c.text, error)) << c.what;
        EXPECT_NE(error.find(c.reason), std::string::npos) << c.what << ": " << error;
    }
    std::string error;
    const auto good =
        InputRecords::Parse("{\"Items\":[" + one + "," + last("1.0", "2") + "]}", error);
    ASSERT_TRUE(good) << error;
    EXPECT_EQ(good->size(), 2u);
}

} // namespace
