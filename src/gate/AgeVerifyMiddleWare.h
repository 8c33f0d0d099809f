// The parental gate: before anything leaves the game or speaks to a grown-up, the player answers
// a question on an on-screen number pad. By default it is the birth year (only someone older
// than 17 passes); the setting "gate.question" = "multiplication" asks for the product of two
// small numbers instead, new ones at each opening, read out after the parents' prompt. A pass runs
// the guarded action once and closes the gate; three wrong answers close it without running
// anything.
//
// Two developer codes (settings "gate.devCode1", "gate.devCode2"), typed one after the other in
// later attempts, open the debug panel. One gate per run, kept across scene loads. While it
// lives, addresses leave the game only from inside a guarded action that it runs.
#pragma once

#include "platform/engine/reflection.h"
#include "platform/engine/routine.h"
#include "platform/ui/ui.h"

#include <functional>
#include <string>
#include <vector>

class AgeVerifyMiddleWare : public platform::Behaviour {
public:
    inline static platform::Handle<AgeVerifyMiddleWare> Insance;

    // Shows the digits typed so far.
    platform::Handle<platform::Text> InputField;
    // The question asked (the birth year, or this opening's multiplication); may be empty.
    platform::Handle<platform::Text> questionText;
    // The guarded action of the current opening, set by Show.
    std::function<void()> Callbacks;
    // The wrong-answer message, hidden unless an answer failed.
    platform::Handle<platform::Object> errorMessage;
    // What opens and closes: the gate's panel, shown while the gate is open.
    platform::Handle<platform::Object> panel;
    bool _testVerify = false;

    // Opens the gate for one guarded action, replacing any earlier one.
    void Show(std::function<void()> listeners);
    // A number-pad key: appends its digit (at most 4 digits are kept).
    void AddNumber(std::string number);
    void DeleteLastDigit();
    // The confirm key.
    void VerifyNumber();
    // Empties the input and hides the wrong-answer message.
    void Clear();
    void WrongAnswer();
    // The close button: shuts the gate without running the guarded action.
    void Close();
    // Asks the system to open `url` (only http and https addresses leave the game).
    void OpenLink(std::string url);

    bool IsOpen() const { return _open; }
    // The answer that passes this opening's multiplication (0 while asking the birth year).
    int ExpectedProduct() const { return _product; }

    void Awake() override;
    static void Reflect(platform::TypeBuilder<AgeVerifyMiddleWare>& t);

private:
    void SetInput(std::string text);
    std::string Input() const;
    bool Accepts(int value) const;
    void PickQuestion();
    void FadeOut();
    // Plays the voice lines one after another on the voice-over player.
    platform::Routine ReadOut(std::vector<std::string> clips);

    // Depth of guarded actions running now (an action may open the gate again).
    inline static int _passing = 0;
    bool _open = false;
    int _wrongAnswers = 0;
    int _factorA = 0;
    int _factorB = 0;
    int _product = 0;
};
