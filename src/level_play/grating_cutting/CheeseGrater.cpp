/*
 * Turns trigger contacts with cheese patches into counted grates and ends the grating. A contact
 * that wins the random draw goes through area_to_grate, which picks an uncovered patch, and Grate,
 * which covers it, lowers gratesToWin and updates the bar. Complete is reached from Grate when the
 * count hits 0, or from the routine that Update starts on a release. isComplete keeps the second
 * of these from completing again.
 */
#include "level_play/grating_cutting/CheeseGrater.h"

#include "common/media/MediaCalls.h"
#include "guidance/InputRecordReplayer.h"
#include "level_play/eating_progress/ProgressBar.h"
#include "level_play/grating_cutting/CheeseArea.h"
#include "platform/engine/log.h"
#include "platform/engine/random.h"
#include "platform/engine/world.h"
#include "platform/input/input.h"

using namespace platform;

void CheeseGrater::Reflect(TypeBuilder<CheeseGrater>& t) {
    t.field("graterAnimator", &CheeseGrater::graterAnimator)
        .field("graterEffect", &CheeseGrater::graterEffect)
        .field("cheeseAreaHolder", &CheeseGrater::cheeseAreaHolder)
        .field("gratesToWin", &CheeseGrater::gratesToWin)
        .field("progressIcon", &CheeseGrater::progressIcon)
        .field("winActions", &CheeseGrater::winActions)
        .field("isComplete", &CheeseGrater::isComplete)
        .field("grateSounds", &CheeseGrater::grateSounds)
        .field("cheeseParent", &CheeseGrater::cheeseParent)
        .field("UnitsToOverlook", &CheeseGrater::UnitsToOverlook);
}
REGISTER_COMPONENT(CheeseGrater);

float CheeseGrater::RandomChance() {
    return random_source().value();
}

std::function<float()> CheeseGrater::drawChance = CheeseGrater::RandomChance;

int CheeseGrater::area_count() const {
    const Transform* holder = cheeseAreaHolder.get();
    return holder ? static_cast<int>(holder->child_count()) : 0;
}

void CheeseGrater::Start() {
    if (area_count() == 0) {
        log_error("CheeseGrater", object().name +
                                      (cheeseAreaHolder ? ": cheeseAreaHolder has no cheese areas"
                                                        : ": cheeseAreaHolder is missing") +
                                      "; grating cannot complete the goal");
    }
    // Replaces any value from scene data. One patch may stay bare: 10 areas need 9 grates.
    gratesToWin = area_count() - 1;
}

void CheeseGrater::OnTriggerEnter(Collider& other) {
    auto* touched = other.object().get_component<CheeseArea>();
    // The draw is made only for contacts with a cheese area. About three in ten pass, and a draw
    // of exactly 0.7 does not.
    if (!touched || !(drawChance() > 0.7f)) {
        return;
    }
    if (CheeseArea* area = area_to_grate(*touched)) {
        Grate(*area);
    }
}

CheeseArea* CheeseGrater::area_to_grate(CheeseArea& touched) const {
    if (!touched.cheesedUp) {
        return &touched;
    }
    // A covered patch passes its grate to the first bare one in child order, so rubbing the same
    // spot still makes progress. Children without a CheeseArea are skipped, and null means that no
    // bare patch is left.
    const Transform* holder = cheeseAreaHolder.get();
    for (std::size_t i = 0; holder && i < holder->child_count(); ++i) {
        auto* area = holder->child(i).object().get_component<CheeseArea>();
        if (area && !area->cheesedUp) {
            return area;
        }
    }
    return nullptr;
}

void CheeseGrater::Grate(CheeseArea& area) {
    if (!cheeseParent) {
        cheeseParent = area.object().parent();
    }
    ProgressBar* bar = progressIcon.empty() ? nullptr : ProgressBar::instance.get();
    if (bar) {
        bar->Show(progressIcon);
    }
    if (Animator* animator = graterAnimator.get()) {
        animator->Play("On");
    }
    if (ParticleSystem* effect = graterEffect.get()) {
        effect->Play();
    }
    area.DropCheese();
    // A progress sound that is still playing is left to finish, so quick grates do not cut it off.
    if (AudioManager* audio = AudioManager::instance.get(); audio && !audio->IsPlayingProg()) {
        audio->PlayProgRandom(grateSounds);
    }
    --gratesToWin;
    if (bar && area_count() > 0) {
        // With 10 areas the count starts at 9: the first grate leaves 8 and shows 0.2, the ninth
        // leaves 0 and shows 1.
        bar->SetProgress(1.0f - static_cast<float>(gratesToWin) / static_cast<float>(area_count()));
    }
    if (gratesToWin == 0) {
        Complete();
    }
}

void CheeseGrater::Complete() {
    if (isComplete) {
        return;
    }
    // Set before the bar and the actions run, so a call that comes back here, or a waiting
    // AutoComplete, finds the grating already over.
    isComplete = true;
    if (ProgressBar* bar = ProgressBar::instance.get(); bar && !progressIcon.empty()) {
        bar->CompleteProgress();
    }
    InputRecordReplayer::StopRunningReplay();
    winActions.Invoke();
}

void CheeseGrater::Update() {
    if (world().system<Input>().get_button_up("Fire1")) {
        start_routine(AutoComplete());
    }
}

Routine CheeseGrater::AutoComplete() {
    co_await wait_seconds(1);
    // With UnitsToOverlook at 8, a release with 7 grates still needed goes on to complete and one
    // with 8 does not. isComplete is checked after the wait because the last grate may have come
    // during it.
    if (world().system<Input>().get_button_down("Fire1") || gratesToWin >= UnitsToOverlook ||
        isComplete) {
        co_return;
    }
    if (const Object* parent = cheeseParent.get()) {
        for (CheeseArea* area : parent->get_components_in_children<CheeseArea>()) {
            // Patches that are already covered ignore the call, so only the bare ones play their
            // effect.
            area->DropCheese();
        }
    }
    Complete();
}
