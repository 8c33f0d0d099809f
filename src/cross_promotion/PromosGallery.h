// The gallery page: a paged scroll view of sibling apps' pictures that turns to the next page
// every four seconds (four seconds after the last drag), and a download button for the app on
// the centred page. The default gallery is the fallback shown when no promotion media exist; it
// removes itself as soon as any do.
#pragma once

#include "cross_promotion/PromotGameItem.h"
#include "layout/MBScrollSnapping.h"
#include "platform/engine/reflection.h"
#include "platform/ui/ui.h"

#include <string>
#include <vector>

class PromosGallery : public platform::Behaviour {
public:
    inline static platform::Handle<PromosGallery> Instance;
    inline static platform::Handle<PromosGallery> InstanceButTheDeafaultOne;

    // Seconds between automatic page turns.
    static constexpr float kTurnSeconds = 4;

    bool isDefaultGallery = false;
    // This game's own bundle id, never shown.
    std::string currentGameBundleId;
    platform::Handle<Core::MBScrollSnapping> scrollSnap;
    // Parent of the created items: the scroll view's content.
    platform::Handle<platform::Object> promotGameContainer;
    // Copied once per app shown; kept outside the container.
    platform::Handle<platform::Object> promoGameItemTemplate;
    platform::Handle<PromotGameItem> recommendedGameItem;
    platform::Handle<platform::Button> downloadButton;
    // One per possible page; those left over are removed.
    std::vector<platform::Handle<platform::Object>> paginationDots;
    bool setUpFinished = false;
    // Seconds to the next automatic page turn.
    float scrollTimer = kTurnSeconds;
    std::vector<platform::Handle<PromotGameItem>> Promos;

    // Shows one app on the recommended item.
    void SetupRecommendedGamePage(const std::string& bundleID, const std::string& gameName,
                                  const std::string& iOSId);

    void Awake() override;
    void Start() override;
    void Update() override;
    static void Reflect(platform::TypeBuilder<PromosGallery>& t);

private:
    void SetUp();
    // Opens the store page of the app on the centred page.
    void DownloadCentred();
};
