/*
 * Checks how parse_rich_text cuts marked-up text into runs that each carry a colour, a bold flag
 * and a pixel size. One table pairs each input with the runs expected from a base colour of white
 * and a size of 20, and one loop parses and compares them.
 */
#include "platform/render/detail/rich_text.h"

#include <gtest/gtest.h>

namespace platform::render::detail {

// Lets gtest show a run that differs.
void PrintTo(const TextRun& run, std::ostream* out);

namespace {

constexpr Color kBase{1, 1, 1, 1};
constexpr Color kRed{1, 0, 0, 1};
// The alpha digits 80 are 128 of 255, about 0.502, so a rounded 0.5 here would be another colour.
constexpr Color kHalfGreen{0, 1, 0, 128 / 255.0f};

TEST(RichText, SplitsTextIntoStyledRuns) {
    struct Case {
        const char* text;
        std::vector<TextRun> runs;
    };
    // A closing tag brings back the value from before its opening tag: nested sizes go 40, 30,
    // then the default 20.
    const Case cases[] = {
        {"plain", {{"plain", kBase, false, 20}}},
        {"", {}},
        {"a <b>bold</b> b",
         {{"a ", kBase, false, 20}, {"bold", kBase, true, 20}, {" b", kBase, false, 20}}},
        {"<color=#FF0000>red</color>", {{"red", kRed, false, 20}}},
        {"<color=#00ff0080>x</color>", {{"x", kHalfGreen, false, 20}}},
        {"<size=40>big</size>", {{"big", kBase, false, 40}}},
        {"<b><color=#ff0000>both</color> bold</b>",
         {{"both", kRed, true, 20}, {" bold", kBase, true, 20}}},
        {"<size=30><size=40>a</size>b</size>c",
         {{"a", kBase, false, 40}, {"b", kBase, false, 30}, {"c", kBase, false, 20}}},
        {"<b></b>x", {{"x", kBase, false, 20}}},
        // Anything that is not one of our tags stays as text.
        {"<i>hi</i>", {{"<i>hi</i>", kBase, false, 20}}},
        {"1 < 2 > 0", {{"1 < 2 > 0", kBase, false, 20}}},
        {"<color=red>x", {{"<color=red>x", kBase, false, 20}}},
        {"<color=#12345>x", {{"<color=#12345>x", kBase, false, 20}}},
        {"<size=0>x<size=big>", {{"<size=0>x<size=big>", kBase, false, 20}}},
        {"x</b></color></size>", {{"x</b></color></size>", kBase, false, 20}}},
        {"<b>open", {{"open", kBase, true, 20}}},
        {"a<", {{"a<", kBase, false, 20}}},
    };
    for (const Case& c : cases) {
        // Names the markup being parsed in a failure, since all cases share one assertion.
        SCOPED_TRACE(c.text);
        EXPECT_EQ(parse_rich_text(c.text, kBase, 20), c.runs);
    }
}

} // namespace

void PrintTo(const TextRun& run, std::ostream* out) {
    *out << "{\"" << run.text << "\" rgba(" << run.color.r << "," << run.color.g << ","
         << run.color.b << "," << run.color.a << ") bold=" << run.bold << " size=" << run.size_px
         << "}";
}

} // namespace platform::render::detail
