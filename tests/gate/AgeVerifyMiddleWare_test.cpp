/*
 * Drives the age gate through its keypad calls and checks when the guarded action runs. The
 * fixture builds a world, a gate and a recorder of opened addresses; a test opens the gate, types
 * an answer, and then looks at what ran, what is shown and what was logged. Later tests put real
 * users of the gate in place of the counting action: a guarded button, the legal links and the
 * address opener. The clock stands in 2025, so the birth years have fixed results.
 */
#include "debug/MBDebugPannel.h"
#include "game_flow/VoiceOverPlayer.h"
#include "gate/AgeVerifyMiddleWare.h"
#include "gate/ButtonAgeVerifyMiddleWare.h"
#include "gate/NuvoHelper.h"
#include "gate_test_support.h"
#include "platform/audio/audio_test_support.h"
#include "test_world.h"

#include <cstdio>
#include <gtest/gtest.h>

using namespace platform;
using namespace testing_support;

namespace {

// Members are built in the order they stand, so the empty preferences and the log capture are in
// place before the world and its gate, and outlive both.
class GateTest : public testing::Test {
protected:
    GateTest() {
        // The gate is already built at this point, but no test has opened it yet, so the first
        // answer is judged against 2025.
        GateEnvironment::set_year(2025);
        world.frames(1);
    }
    void open() {
        gate->Show([this] { ++runs; });
    }
    // A voice-over player whose parents' prompt is `clip`.
    Object& make_voice(const std::string& clip) {
        Object& holder = world->create_object("VoiceOver");
        holder.set_active(false);
        holder.add_component<VoiceOverPlayer>()->ParentsVoiceOver = clip;
        holder.set_active(true);
        return holder;
    }
    void answer(const std::string& digits) { made.answer(digits); }

    GateEnvironment env;
    LogCapture log;
    TestWorld world{{"A"}, 0.1};
    TestGate made{*world};
    AgeVerifyMiddleWare* gate = made.gate;
    Object* panel = made.panel;
    Object* error = made.error;
    Text* input = made.input;
    Text* question = made.question;
    int runs = 0;
};

TEST_F(GateTest, OnlyABirthYearOlderThanSeventeenRunsTheActionOnce) {
    struct Case {
        const char* keys;
        bool passes;
    };
    // In 2025: 2007 is the youngest year that passes, 1901 the oldest; five keys keep four.
    const Case cases[] = {{"2007", true},  {"2008", false}, {"1901", true},   {"1900", false},
                          {"0", false},    {"", false},     {"12345", false}, {"3000", false},
                          {"19805", true}, {"2025", false}};
    // 2025 - 2007 is 18 and passes, 2025 - 2008 is 17 and fails. "19805" is cut to 1980 and
    // passes, while "12345" is cut to 1234, older than the oldest year allowed.
    for (const Case& c : cases) {
        SCOPED_TRACE(c.keys);
        runs = 0;
        open();
        EXPECT_TRUE(panel->active_self());
        EXPECT_EQ(question->text, "Grown-ups only: type your year of birth");
        answer(c.keys);
        EXPECT_EQ(runs, c.passes ? 1 : 0);
        EXPECT_EQ(gate->IsOpen(), !c.passes);
        EXPECT_EQ(panel->active_self(), !c.passes);
        EXPECT_EQ(error->active_self(), !c.passes);
        if (!c.passes) {
            EXPECT_EQ(input->text, "");
        }
        // A refused answer leaves the gate open, so it is closed before the next case; after a
        // pass it is closed already.
        gate->Close();
    }
}

TEST_F(GateTest, KeysAfterAPassOrACloseRunNothing) {
    open();
    answer("1980");
    answer("1980");
    gate->VerifyNumber();
    EXPECT_EQ(runs, 1) << "repeated confirms after a pass";

    open();
    gate->AddNumber("1");
    gate->AddNumber("9");
    gate->Close();
    EXPECT_FALSE(panel->active_self());
    // Joined to the 19 typed before the close, these keys would make 1980, so an entry kept across
    // the close would show up as a second run.
    answer("80");
    EXPECT_EQ(runs, 1) << "the pad closed mid-entry";
    EXPECT_EQ(input->text, "");
}

TEST_F(GateTest, ThreeWrongAnswersCloseTheGateWithoutRunningTheAction) {
    open();
    answer("2020");
    answer("");
    EXPECT_TRUE(gate->IsOpen());
    // None of the three letters is entered, so the confirm sends an empty answer, the third
    // failure. The letters also account for the three errors counted below; the digits typed after
    // the closing add none.
    answer("abc");
    EXPECT_FALSE(gate->IsOpen());
    EXPECT_FALSE(panel->active_self());
    answer("1980");
    EXPECT_EQ(runs, 0);
    EXPECT_EQ(log.errors.size(), 3u) << "each key that is not a digit is reported";

    open();
    answer("1980");
    EXPECT_EQ(runs, 1) << "a new opening counts from zero";
}

TEST_F(GateTest, AfterAWrongAnswerADigitHidesTheMessageAndStartsAfresh) {
    open();
    answer("2020");
    EXPECT_TRUE(error->active_self());
    gate->AddNumber("1");
    EXPECT_FALSE(error->active_self());
    EXPECT_EQ(input->text, "1");
    gate->AddNumber("9");
    // Three deletions for the two digits of 19: the last one meets an empty field and leaves it
    // empty.
    gate->DeleteLastDigit();
    gate->DeleteLastDigit();
    gate->DeleteLastDigit();
    EXPECT_EQ(input->text, "");
}

TEST_F(GateTest, ASecondOpeningReplacesTheFirstAction) {
    int first = 0;
    gate->Show([&] { ++first; });
    open();
    answer("1980");
    EXPECT_EQ(first, 0);
    EXPECT_EQ(runs, 1);
}

TEST_F(GateTest, TheDeveloperCodesOpenTheDebugPanelAndNeverPass) {
    world.assets.write(
        "resources/DebugPannel.json",
        R"({"objects": [{"name": "DebugPannel", "components": [{"type": "MBDebugPannel"}],
                           "children": [{"name": "$CloseDebug", "components": [{"type": "Button"}]}]}]})");
    auto panel_requests = [&] {
        return std::count(log.lines.begin(), log.lines.end(), "MBDebugPannel: debug panel shown");
    };
    open();
    answer("7350");
    EXPECT_EQ(panel_requests(), 0) << "the second code alone";
    gate->Close();
    open();
    // The message shows as for a wrong year, and the gate stays open so that the second code can
    // follow in the same opening.
    answer("5817");
    EXPECT_TRUE(error->active_self());
    answer("7350");
    EXPECT_EQ(panel_requests(), 1);
    ASSERT_TRUE(Nuvo::MBDebugPannel::Instance);
    EXPECT_TRUE(Nuvo::MBDebugPannel::Instance->object().active_self());
    EXPECT_TRUE(error->active_self());
    EXPECT_EQ(runs, 0);
    Nuvo::MBDebugPannel::Instance->Close();

    // Only the first code is changed, so 1234 followed by the old second code must show the panel
    // again.
    settings().set("gate.devCode1", 1234);
    gate->Close();
    open();
    answer("1234");
    answer("7350");
    EXPECT_EQ(panel_requests(), 2) << "the codes are settings";
    // Taken out by hand because the environment's destructor does not clear this key, and later
    // tests would inherit 1234.
    settings().remove("gate.devCode1");
}

TEST_F(GateTest, TheParentsVoicePlaysEachTimeTheGateOpens) {
    world.assets.write("audio/parents.wav", wav_file(0.5));
    Object& holder = make_voice("audio/parents.wav");
    open();
    auto* source = holder.get_component<AudioSource>();
    ASSERT_NE(source, nullptr);
    EXPECT_EQ(source->clip, "audio/parents.wav");
    EXPECT_TRUE(source->isPlaying());
}

TEST_F(GateTest, TheMultiplicationQuestionChangesAtEachOpeningAndOnlyItsProductPasses) {
    settings().set("gate.question", "multiplication");
    open();
    const int product = gate->ExpectedProduct();
    const std::string asked = question->text;
    // The factors run from 3 to 9, so the product lies between 3 x 3 = 9 and 9 x 9 = 81.
    EXPECT_GE(product, 9);
    EXPECT_LE(product, 81);
    EXPECT_NE(asked.find("what is"), std::string::npos);
    // 1980 is far above 81, so it is wrong for whatever question was drawn, and the gate stays
    // open for the product.
    answer("1980");
    EXPECT_EQ(runs, 0) << "a birth year does not answer it";
    answer(std::to_string(product));
    EXPECT_EQ(runs, 1);
    for (int i = 0; i < 20; ++i) {
        const std::string before = question->text;
        open();
        EXPECT_NE(question->text, before) << "the same question twice in a row";
    }
}

TEST_F(GateTest, TheMultiplicationIsReadOutAfterTheParentsPromptOneLineAfterAnother) {
    settings().set("gate.question", "multiplication");
    for (const char* line : {"parents", "gate_what_is", "gate_times", "number_3", "number_4",
                             "number_5", "number_6", "number_7", "number_8", "number_9"}) {
        world.assets.write(std::string("audio/voice/") + line + ".ogg", wav_file(0.3));
    }
    Object& holder = make_voice("audio/voice/parents.ogg");
    open();
    auto* source = holder.get_component<AudioSource>();
    ASSERT_NE(source, nullptr);
    std::vector<std::string> heard{source->clip};
    // Five lines of 0.3 s take 1.5 s; forty frames of 0.1 s give 4 s, which leaves room for gaps
    // between the lines.
    for (int i = 0; i < 40; ++i) {
        world.frames(1);
        // A line is noted when the clip changes. Equal factors, as in 4 x 4, still make two
        // entries because the word between them changes the clip.
        if (source->clip != heard.back()) {
            heard.push_back(source->clip);
        }
    }
    const auto number = [](int n) { return "audio/voice/number_" + std::to_string(n) + ".ogg"; };
    int a = 0;
    int b = 0;
    // The factors come from the log because the product is not enough: 24 may be 3 x 8, 8 x 3, 4 x
    // 6 or 6 x 4, and the spoken order matters.
    ASSERT_EQ(std::sscanf(log.lines.back().c_str(), "gate: gate asks %d x %d", &a, &b), 2);
    EXPECT_EQ(a * b, gate->ExpectedProduct());
    EXPECT_EQ(heard,
              (std::vector<std::string>{"audio/voice/parents.ogg", "audio/voice/gate_what_is.ogg",
                                        number(a), "audio/voice/gate_times.ogg", number(b)}));
}

TEST_F(GateTest, AGateButtonRunsItsListenersOnlyAfterAPass) {
    Object& target = world->create_object("Target");
    target.set_active(false);
    Object& holder = world->create_object("GateButton");
    auto* button = holder.add_component<Button>();
    int direct = 0;
    button->add_listener([&] { ++direct; });
    auto* guard = holder.add_component<ButtonAgeVerifyMiddleWare>();
    guard->listeners.calls.push_back({&target, "Object", "SetActive", MethodArg{Json(true), {}}});
    world.frames(1);
    button->Press();
    EXPECT_EQ(direct, 0) << "listeners added in code are replaced";
    EXPECT_TRUE(gate->IsOpen());
    EXPECT_FALSE(target.active_self());
    answer("2020");
    EXPECT_FALSE(target.active_self());
    answer("1980");
    EXPECT_TRUE(target.active_self());
}

TEST_F(GateTest, TheLegalLinksOpenTheirAddressesOnlyBehindAPassedGate) {
    settings().set("legal.privacyUrl", "https://example.invalid/privacy");
    settings().set("legal.termsUrl", "https://example.invalid/terms");
    Object& privacy = world->create_object("Privacy");
    privacy.set_active(false);
    auto* privacy_button = privacy.add_component<Button>();
    privacy.add_component<Nuvo::MBPrivacyButton>();
    privacy.set_active(true);

    privacy_button->Press();
    answer("2015");
    EXPECT_TRUE(env.opened.empty());
    answer("1980");
    // The pass for the privacy page is spent; this call opens the gate anew and adds no address
    // until 1970 is typed.
    Nuvo::NuvoHelper::OpenTermsOfUse();
    EXPECT_EQ(env.opened.size(), 1u) << "the terms wait for their own pass";
    answer("1970");
    EXPECT_EQ(env.opened, (std::vector<std::string>{"https://example.invalid/privacy",
                                                    "https://example.invalid/terms"}));

    settings().set("legal.privacyUrl", "");
    Nuvo::NuvoHelper::OpenPrivacy();
    answer("1980");
    EXPECT_EQ(env.opened.size(), 2u);
    EXPECT_EQ(log.errors.back(), "gate: no address in the setting legal.privacyUrl");
}

TEST_F(GateTest, WhileTheGateLivesAddressesLeaveOnlyFromAGuardedAction) {
    auto* opener = world->create_object("Opener").add_component<OpenURL>();
    opener->GoToURL("https://example.invalid/ungated");
    EXPECT_TRUE(env.opened.empty());
    ASSERT_FALSE(log.errors.empty());
    EXPECT_EQ(log.errors.back(), "os: refused to open 'https://example.invalid/ungated': it was "
                                 "not asked for through the gate");
    // The opener accepts an address while the passed action is running. The same call made after
    // the answer returns is refused, so a pass gives no lasting leave.
    gate->Show([&] { opener->GoToURL("https://example.invalid/gated"); });
    answer("1980");
    opener->GoToURL("https://example.invalid/after");
    EXPECT_EQ(env.opened, std::vector<std::string>{"https://example.invalid/gated"});

    world->destroy(gate->object());
    world.frames(1);
    opener->GoToURL("https://example.invalid/no-gate");
    EXPECT_EQ(env.opened.back(), "https://example.invalid/no-gate") << "no gate, no guard";
}

// Uses TEST instead of the fixture, because the fixture would create the gate whose absence is
// checked. The environment and the world are therefore built here.
TEST(GateWithoutInstance, LegalLinksAndGateButtonsDoNothing) {
    GateEnvironment env;
    TestWorld world{{"A"}, 0.1};
    settings().set("legal.privacyUrl", "https://example.invalid/privacy");
    Nuvo::NuvoHelper::OpenPrivacy();
    Object& holder = world->create_object("GateButton");
    auto* button = holder.add_component<Button>();
    holder.add_component<ButtonAgeVerifyMiddleWare>();
    world.frames(1);
    button->Press();
    EXPECT_TRUE(env.opened.empty());
}

} // namespace
