// The scene manager: loads scenes by number while the loading overlay shows.
#pragma once

#include "platform/engine/reflection.h"
#include "platform/engine/routine.h"

#include <cstdint>

class QMSceneManager : public platform::Behaviour {
public:
    // Scene numbers: each is the scene's index in the build's scene list.
    enum class scene : std::int32_t {
        MainMenu = 0,
        GameOriginal = 1,
        GameHalloween = 2,
        GameChristmas = 3,
        GameCandy = 4,
        GameUnicorn = 5,
        GameAnimals = 6,
        GameUSA = 7,
    };

    // The surviving scene manager, or none.
    inline static platform::Handle<QMSceneManager> instance;
    // The scene most recently requested.
    scene sceneToLoad = scene::MainMenu;

    // Starts loading `sc` on the surviving manager; does nothing when there is none.
    static void LoadScene(scene sc);
    // The load sequence: counts itself on the overlay until the engine reports the load done.
    // When the scene cannot be read, the open scene opens again from its start.
    platform::Routine StartLoad(scene sc);

    void Start() override;

    static void Reflect(platform::TypeBuilder<QMSceneManager>& t);
};

template <> struct platform::EnumNames<QMSceneManager::scene> {
    static constexpr std::pair<QMSceneManager::scene, const char*> names[] = {
        {QMSceneManager::scene::MainMenu, "MainMenu"},
        {QMSceneManager::scene::GameOriginal, "GameOriginal"},
        {QMSceneManager::scene::GameHalloween, "GameHalloween"},
        {QMSceneManager::scene::GameChristmas, "GameChristmas"},
        {QMSceneManager::scene::GameCandy, "GameCandy"},
        {QMSceneManager::scene::GameUnicorn, "GameUnicorn"},
        {QMSceneManager::scene::GameAnimals, "GameAnimals"},
        {QMSceneManager::scene::GameUSA, "GameUSA"}};
};
