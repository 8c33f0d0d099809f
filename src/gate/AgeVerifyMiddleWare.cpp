/*
 * Handles one question at a time, with _open deciding whether key presses count. Show resets the
 * attempt, stores the action, picks a question and starts the reading; the pad then edits the text
 * in InputField, where the typed digits are kept, and VerifyNumber judges it. A pass or the last
 * allowed wrong answer ends in FadeOut. The guard set in Awake reads _passing, which is above zero
 * only while a passed action runs.
 */
#include "gate/AgeVerifyMiddleWare.h"

#include "common/KeepFirstInstance.h"
#include "common/RandomSource.h"
#include "debug/MBDebugPannel.h"
#include "game_flow/VoiceOverPlayer.h"
#include "gate/UtcClock.h"
#include "platform/engine/log.h"
#include "platform/engine/settings.h"
#include "platform/engine/world.h"
#include "platform/os/url_opener.h"

#include <charconv>

using namespace platform;

namespace {

const char* const kModule = "gate";
constexpr int kMaxDigits = 4;
constexpr int kWrongAnswersAllowed = 3;
// A birth year passes when the current year minus it is more than this.
constexpr int kAdultAge = 17;
constexpr int kEarliestYear = 1900;

int dev_code(const char* key, int fallback) {
    return settings().get<int>(key, fallback);
}

bool asks_multiplication() {
    return settings().get<std::string>("gate.question", "birthYear") == "multiplication";
}

// Text that is not a whole number reads as 0.
int parse(const std::string& text) {
    int value = 0;
    const auto [end, error] = std::from_chars(text.data(), text.data() + text.size(), value);
    // Conversion stops at the first character that is not a digit, so the end is checked too:
    // "12a" gives 0, not 12. Empty text fails and also gives 0.
    return error == std::errc() && end == text.data() + text.size() ? value : 0;
}

std::string number_clip(int n) {
    return "audio/voice/number_" + std::to_string(n) + ".ogg";
}

bool voice_playing(VoiceOverPlayer& voice) {
    const AudioSource* source = voice.object().get_component<AudioSource>();
    return source && source->isPlaying();
}

} // namespace

void AgeVerifyMiddleWare::Awake() {
    // The guard reads only static members and captures no gate, so it can still be called after
    // the gate is destroyed.
    if (Common::KeepFirstInstance(Insance, *this)) {
        // Once the gate is gone there is nothing to pass, and the guard steps aside.
        os::set_url_guard([](const std::string&) { return !Insance || _passing > 0; });
    }
}

void AgeVerifyMiddleWare::Show(std::function<void()> listeners) {
    Clear();
    Callbacks = std::move(listeners);
    _wrongAnswers = 0;
    _open = true;
    PickQuestion();
    if (Object* p = panel.get()) {
        p->set_active(true);
    }
    // Ends a reading left from an earlier opening, which would otherwise go on with the old
    // factors.
    stop_all_routines();
    if (VoiceOverPlayer* voice = VoiceOverPlayer::Instance.get()) {
        voice->PlayParentsVoiceOver();
        // The product is 0 for the birth-year question, which has no spoken factors. ReadOut waits
        // for silence, so the parents' prompt started just above is heard first.
        if (_product > 0) {
            start_routine(ReadOut({"audio/voice/gate_what_is.ogg", number_clip(_factorA),
                                   "audio/voice/gate_times.ogg", number_clip(_factorB)}));
        }
    }
}

Routine AgeVerifyMiddleWare::ReadOut(std::vector<std::string> clips) {
    for (const std::string& clip : clips) {
        // Each line waits for the one before it; a player gone midway ends the reading.
        while (true) {
            co_await next_frame();
            // Looked up again after each wait, because the player may have been destroyed in the
            // meantime.
            VoiceOverPlayer* voice = VoiceOverPlayer::Instance.get();
            if (!voice) {
                co_return;
            }
            if (!voice_playing(*voice)) {
                voice->PlayAudio(clip);
                break;
            }
        }
    }
}

void AgeVerifyMiddleWare::PickQuestion() {
    // A zero product is what marks the birth-year question for Show and Accepts, so values from an
    // earlier multiplication must not remain.
    _factorA = _factorB = _product = 0;
    if (!asks_multiplication()) {
        if (Text* q = questionText.get()) {
            q->text = "Grown-ups only: type your year of birth";
        }
        return;
    }
    // A new pair each time, so a remembered answer does not open the next gate.
    static int last_pair = 0;
    int a = 0;
    int b = 0;
    // The pair is compared as one number: 3 and 7 make 37, 7 and 3 make 73, so a swapped pair
    // counts as new. The starting value 0 matches no pair.
    do {
        a = Common::RandomSource::Range(3, 10);
        b = Common::RandomSource::Range(3, 10);
    } while (a * 10 + b == last_pair);
    last_pair = a * 10 + b;
    _factorA = a;
    _factorB = b;
    _product = a * b;
    log_info(kModule, "gate asks " + std::to_string(a) + " x " + std::to_string(b));
    if (Text* q = questionText.get()) {
        // The non-breaking spaces around the multiplication sign keep the two factors on one line.
        q->text = "Grown-ups only: what is " + std::to_string(a) + "\u00a0\u00d7\u00a0" +
                  std::to_string(b) + "?";
    }
}

std::string AgeVerifyMiddleWare::Input() const {
    const Text* field = InputField.get();
    return field ? field->text : std::string();
}

void AgeVerifyMiddleWare::SetInput(std::string text) {
    if (Text* field = InputField.get()) {
        field->text = std::move(text);
    }
}

void AgeVerifyMiddleWare::AddNumber(std::string number) {
    if (!_open) {
        return;
    }
    // Done before the digit check, so even a rejected key hides the message.
    if (Object* message = errorMessage.get(); message && message->active_self()) {
        message->set_active(false);
    }
    if (number.size() != 1 || number[0] < '0' || number[0] > '9') {
        log_error(kModule, "the number pad sent '" + number + "', not a digit");
        return;
    }
    // Characters count as digits here because the check above lets through a single digit at a
    // time. A fifth digit is dropped silently.
    if (const std::string text = Input(); static_cast<int>(text.size()) < kMaxDigits) {
        SetInput(text + number);
    }
}

void AgeVerifyMiddleWare::DeleteLastDigit() {
    if (std::string text = Input(); _open && !text.empty()) {
        text.pop_back();
        SetInput(std::move(text));
    }
}

bool AgeVerifyMiddleWare::Accepts(int value) const {
    if (_product > 0) {
        return value == _product;
    }
    // The lower bound rejects empty input, which reads as 0 and would otherwise look like a very
    // great age. In 2024, 2006 passes with 18 and 2007 fails with 17.
    return value > kEarliestYear && Common::CurrentYear() - value > kAdultAge;
}

void AgeVerifyMiddleWare::VerifyNumber() {
    if (!_open) {
        return;
    }
    const int value = parse(Input());
    if (value == dev_code("gate.devCode1", 5817)) {
        // The flag outlives this attempt and Show does not reset it. The code itself costs a wrong
        // answer, so as the third one it also closes the gate.
        _testVerify = true;
        WrongAnswer();
        return;
    }
    // Showing the panel does not end the attempt: the value is still judged below like any other
    // answer.
    if (value == dev_code("gate.devCode2", 7350) && _testVerify) {
        log_info(kModule, "developer codes entered: debug panel");
        Nuvo::MBDebugPannel::Show(world());
    }
    if (!Accepts(value)) {
        WrongAnswer();
        return;
    }
    // The action is taken before it runs, so a second confirm in the same frame finds none.
    auto action = std::move(Callbacks);
    // A moved-from function may still hold something, so it is emptied explicitly.
    Callbacks = nullptr;
    // The gate closes before the action runs, so an action that calls Show gets a new opening that
    // is not shut afterwards.
    FadeOut();
    if (action) {
        // The destructor lowers the count even if the action throws. A count is used because
        // passes can nest: an inner one goes from 1 to 2 and back to 1, leaving the outer action
        // still permitted. Once the action has returned, its permission is over.
        struct Passing {
            Passing() { ++_passing; }
            ~Passing() { --_passing; }
        } passing;
        action();
    }
}

void AgeVerifyMiddleWare::Clear() {
    SetInput("");
    if (Object* message = errorMessage.get()) {
        message->set_active(false);
    }
}

void AgeVerifyMiddleWare::WrongAnswer() {
    // Only the input is emptied; the question stays the same for the next attempt.
    SetInput("");
    if (Object* message = errorMessage.get()) {
        message->set_active(true);
    }
    ++_wrongAnswers;
    log_info(kModule, "wrong answer " + std::to_string(_wrongAnswers) + " of " +
                          std::to_string(kWrongAnswersAllowed));
    if (_wrongAnswers >= kWrongAnswersAllowed) {
        log_info(kModule, "three wrong answers: the gate closes");
        Close();
    }
}

void AgeVerifyMiddleWare::Close() {
    // Dropping the action first means that closing can never run it.
    Callbacks = nullptr;
    Clear();
    FadeOut();
}

void AgeVerifyMiddleWare::FadeOut() {
    // From here the digit, delete and confirm keys are ignored. Stopping the routines keeps
    // ReadOut from starting another clip, but a clip already playing is not stopped here.
    _open = false;
    stop_all_routines();
    if (Object* p = panel.get()) {
        p->set_active(false);
    }
}

void AgeVerifyMiddleWare::OpenLink(std::string url) {
    os::open_url(url);
}

void AgeVerifyMiddleWare::Reflect(TypeBuilder<AgeVerifyMiddleWare>& t) {
    t.field("InputField", &AgeVerifyMiddleWare::InputField)
        .field("questionText", &AgeVerifyMiddleWare::questionText)
        .field("errorMessage", &AgeVerifyMiddleWare::errorMessage)
        .field("panel", &AgeVerifyMiddleWare::panel)
        .method("AddNumber", &AgeVerifyMiddleWare::AddNumber)
        .method("DeleteLastDigit", &AgeVerifyMiddleWare::DeleteLastDigit)
        .method("VerifyNumber", &AgeVerifyMiddleWare::VerifyNumber)
        .method("Clear", &AgeVerifyMiddleWare::Clear)
        .method("WrongAnswer", &AgeVerifyMiddleWare::WrongAnswer)
        .method("Close", &AgeVerifyMiddleWare::Close)
        .method("OpenLink", &AgeVerifyMiddleWare::OpenLink);
}

REGISTER_COMPONENT(AgeVerifyMiddleWare);
