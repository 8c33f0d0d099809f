#include "game_flow/MBNuvoStartup.h"

#include "common/KeepFirstInstance.h"
#include "platform/engine/settings.h"
#include "platform/engine/world.h"

using namespace platform;

namespace Nuvo {

void MBNuvoStartup::Awake() {
    if (!Common::KeepFirstInstance(instance, *this)) {
        return;
    }
    CPDefaultData.DefaultDonwnloadAll = {
        .GooglePlayLink = settings().get<std::string>("cp.developerPageLink", ""),
        .AppleStoreLink = settings().get<std::string>("cp.bundlePageLink", "")};
    CPData::Init(*this, CPDefaultData);
    object().add_component<CPServer>();
}

void MBNuvoStartup::Reflect(TypeBuilder<MBNuvoStartup>& t) {
    t.field("CPDefaultData", &MBNuvoStartup::CPDefaultData);
}

} // namespace Nuvo

REGISTER_COMPONENT_AS(Nuvo::MBNuvoStartup, "MBNuvoStartup");
