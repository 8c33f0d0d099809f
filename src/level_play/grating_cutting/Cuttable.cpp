/*
 * Adds slices to a vegetable and sweeps them away. SpawnCut copies the template under the
 * vegetable, places the copy at the edge and records it in cutList, which RemoveCuts later walks
 * in cutting order. Both work from scene links and do nothing when the ones they need are missing;
 * Start only reports the gaps. The resting scale taken in Awake is the fixed point that each
 * squash starts from and returns to.
 */
#include "level_play/grating_cutting/Cuttable.h"

#include "common/media/MediaCalls.h"
#include "platform/engine/log.h"
#include "platform/engine/world.h"
#include "platform/tween/transform_tweens.h"

#include <utility>

using namespace platform;

void Cuttable::Reflect(TypeBuilder<Cuttable>& t) {
    t.field("thisAnimator", &Cuttable::thisAnimator)
        .field("edge", &Cuttable::edge)
        .field("spawnCut", &Cuttable::spawnCut)
        .field("cutCollectPoint", &Cuttable::cutCollectPoint)
        .field("cutList", &Cuttable::cutList)
        .field("matchEdgeScale", &Cuttable::matchEdgeScale)
        .field("veggieIntroSound", &Cuttable::veggieIntroSound)
        .field("veggieJumpSound", &Cuttable::veggieJumpSound)
        .field("veggieCutSound", &Cuttable::veggieCutSound)
        .method("Jump", &Cuttable::Jump)
        .method("SpawnCut", &Cuttable::SpawnCut)
        .method("RemoveCuts", &Cuttable::RemoveCuts);
}
REGISTER_COMPONENT(Cuttable);

// The board may bring this vegetable in its own start, so the animator is found at creation.
void Cuttable::Awake() {
    if (!thisAnimator) {
        thisAnimator = object().get_component<Animator>();
    }
    // Has to be read before the first squash, since SpawnCut puts this size back at each cut.
    restScale_ = transform().local_scale();
}

void Cuttable::Start() {
    // Pairs each link's name with whether it is missing, so that one pass reports every gap
    // instead of stopping at the first.
    const std::pair<const char*, bool> required[] = {
        {"edge", !edge}, {"spawnCut", !spawnCut}, {"cutCollectPoint", !cutCollectPoint}};
    for (const auto& [field, missing] : required) {
        if (missing) {
            log_error("Cuttable", object().name + ": " + field +
                                      " is missing; the vegetable cannot be cut and cleared");
        }
    }
}

void Cuttable::Jump() {
    if (Animator* animator = thisAnimator.get()) {
        animator->Play("Jump");
    }
    PlaySound(veggieJumpSound);
}

void Cuttable::SpawnCut() {
    const Transform* at = edge.get();
    const Transform* slice_template = spawnCut.get();
    if (!at || !slice_template) {
        return;
    }
    // Cuts can come faster than a squash lasts: each cut starts from the resting size, so that
    // the slice sits at the resting edge and the vegetable always ends at the size it had.
    world().tweens().cancel(squash_);
    transform().set_local_scale(restScale_);
    // The slice becomes a child of the vegetable, so it moves along with it and its local scale is
    // relative to the vegetable's.
    Transform& slice = world().instantiate(slice_template->object(), &transform()).transform();
    slice.set_position(at->position());
    slice.set_rotation(at->rotation());
    if (matchEdgeScale) {
        // Only y is read: an edge with local scale (0.5, 0.8, 1) gives a slice of 0.8 on all three
        // axes.
        const float size = at->local_scale().y;
        slice.set_local_scale({size, size, size});
    }
    // A copy of an inactive template would otherwise stay hidden.
    slice.object().set_active(true);
    cutList.emplace_back(&slice);

    // The first loop widens x by a tenth and flattens y by a tenth in 0.1 s, the second runs back.
    // A resting scale of (1, 1, 1) goes to (1.1, 0.9, 1) and returns.
    squash_ = tween::scale(
        transform(), {restScale_.x * 1.1f, restScale_.y * 0.9f, restScale_.z}, 0.1f,
        {.ease = tween::Ease::InOutSine, .loops = 2, .loop_type = tween::LoopType::PingPong});
    PlaySound(veggieCutSound);
}

void Cuttable::RemoveCuts() {
    const Transform* collect = cutCollectPoint.get();
    if (!collect) {
        return;
    }
    for (std::size_t i = 0; i < cutList.size(); ++i) {
        Transform* slice = cutList[i].get();
        if (!slice) {
            continue;
        }
        // The delay follows the position in the list: the first slice leaves at once and the fifth
        // after 0.2 s, arriving at 0.8 s. A slice that is gone keeps its place in the timing.
        tween::move(*slice, collect->position(), 0.6f,
                    {.ease = tween::Ease::InOutSine, .delay = static_cast<float>(i) * 0.05f});
        if (auto* animator = slice->object().get_component<Animator>()) {
            animator->Play("Jump");
        }
    }
}
