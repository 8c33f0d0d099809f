#include "gate/MBRateUsHelper.h"

#include "common/KeepFirstInstance.h"
#include "gate/ReviewManager.h"

using namespace platform;

void MBRateUsHelper::Awake() {
    // The services come with every scene; the first helper stays and a later copy goes, so a
    // review started before a scene load still runs on the helper that is kept.
    Common::KeepFirstInstance(Instance, *this);
}

void MBRateUsHelper::Prepeare() {
    start_routine(Common::ReviewManager::Instance().Preapre());
}

void MBRateUsHelper::TryReview() {
    start_routine(Common::ReviewManager::Instance().TryReview());
}

void MBRateUsHelper::Reflect(TypeBuilder<MBRateUsHelper>& t) {
    t.method("Prepeare", &MBRateUsHelper::Prepeare).method("TryReview", &MBRateUsHelper::TryReview);
}

REGISTER_COMPONENT(MBRateUsHelper);
