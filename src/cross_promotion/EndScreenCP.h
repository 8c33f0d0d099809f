// The end screen's row of sibling-app tiles: which tiles show, and where each one leads.
#pragma once

#include "platform/engine/handle.h"
#include "platform/engine/reflection.h"

#include <map>
#include <string>
#include <vector>

class EndScreenCP : public platform::Behaviour {
public:
    std::string ClickSound;
    std::vector<std::string> _promotedGamesBundleIds;
    // One tile per bundle id, in the same order.
    std::vector<platform::Handle<platform::Object>> PromotedGamesObjects;
    std::map<std::string, std::string> LinkByBundleId;
    std::map<std::string, std::string> GameIdByBundleId;

    void Awake() override;
    void Start() override;

    void SetIDsV2(const std::vector<std::string>& Ids);
    void SetLinksV2(const std::vector<std::string>& links);
    void TriggerEvent(const std::string& gameName);
    void PlayClickSound();
    void GoToURLByBundleId(const std::string& bundleId);
    void OpenNativeWindow(const std::string& bundleId);

    static void Reflect(platform::TypeBuilder<EndScreenCP>& t);
};
