// The video page: the promoted app's video from the storage, and its store page on a tap. On
// any other page mode it removes itself; while the built-in values are in use it plays the
// video its player was given in the scene.
#pragma once

#include "platform/engine/reflection.h"
#include "platform/video/video.h"

#include <string>

class PromosVideo : public platform::Behaviour {
public:
    inline static platform::Handle<PromosVideo> Instance;

    std::string bundleID;
    std::string iOSId;
    // Seconds since the store page was last opened from here.
    float lastTimeClickedOpenPage = 1;
    platform::Handle<platform::VideoPlayer> videoPlayer;

    // The button's target: the store page behind the gate.
    void OpenGamePage();

    void Awake() override;
    void Start() override;
    void Update() override;
    static void Reflect(platform::TypeBuilder<PromosVideo>& t);
};
