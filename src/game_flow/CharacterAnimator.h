// The level character's animations: happy, sad, hint, show and hide.
#pragma once

#include "platform/animator/animator.h"
#include "platform/engine/reflection.h"
#include "platform/render/scene/sprite_renderer.h"

#include <string>
#include <vector>

class CharacterAnimator : public platform::Behaviour {
public:
    inline static platform::Handle<CharacterAnimator> instance;
    platform::Handle<platform::Animator> thisAnimator;
    std::vector<std::string> idleAnimations;
    std::string happyAnimation = "Happy";
    std::string sadAnimation = "Sad";
    std::string hintAnimation = "Hint";
    platform::Handle<platform::SortingGroup> sortingGroup;
    // Drawing order while hinting, above the hint overlay.
    int hintOrderInLayer = 21;
    int defaultOrderInLayer = 0;
    bool isHidden = false;

    void PlayHappyAnimation();
    void PlaySadAnimation();
    void PlayHintAnimation();
    void BackToDefaultLayer();
    // Plays "Intro" and shows the character again.
    void Show();
    // Plays "Outro"; a hidden character ignores happy, sad and hint requests.
    void Hide();

    void Awake() override;
    static void Reflect(platform::TypeBuilder<CharacterAnimator>& t);

private:
    void play(const std::string& state);
};
