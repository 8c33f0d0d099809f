// A vegetable on the cutting board. Scene data (the animation events of the cut) adds its
// slices one by one at its edge; when it is finished the slices are swept to a collect point.
#pragma once

#include "platform/animator/animator.h"
#include "platform/engine/reflection.h"
#include "platform/tween/tween.h"

#include <string>
#include <vector>

class Cuttable : public platform::Behaviour {
public:
    // Plays "Jump"; the vegetable's own animator when the scene leaves it empty.
    platform::Handle<platform::Animator> thisAnimator;
    // Where the next slice appears (position, rotation and, with matchEdgeScale, size).
    platform::Handle<platform::Transform> edge;
    // The slice template; each cut places an active copy of it under the vegetable.
    platform::Handle<platform::Transform> spawnCut;
    // Where the slices are swept to.
    platform::Handle<platform::Transform> cutCollectPoint;
    // The slices cut so far, in cutting order; they stay after the sweep.
    std::vector<platform::Handle<platform::Transform>> cutList;
    // Slices take the edge's local y scale as their uniform scale.
    bool matchEdgeScale = true;
    // Clip paths for the vegetable's arrival, its jump and each cut.
    std::string veggieIntroSound, veggieJumpSound, veggieCutSound;

    // Plays "Jump".
    void Jump();
    // Adds one slice at the edge and squashes the vegetable briefly. Called at each cut.
    void SpawnCut();
    // Sweeps the slices to cutCollectPoint one after another, 0.05 s apart.
    void RemoveCuts();

    void Awake() override;
    void Start() override;
    static void Reflect(platform::TypeBuilder<Cuttable>& t);

private:
    // The size the squash starts from and returns to, taken at start.
    platform::Vector3 restScale_{1, 1, 1};
    platform::tween::TweenHandle squash_;
};
