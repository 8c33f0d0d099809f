// Sizes its rectangle to the parent's reported size and builds edge colliders along the chosen
// sides of it, joined into as few lines as possible: walls around a play area that follow the
// screen.
#pragma once

#include "layout/RTResizeInvoker.h"

namespace Core {

// The sides of a border (bit flags).
enum class ESIDE { NONE = 0, LEFT = 1, BOTTOM = 2, RIGHT = 4, TOP = 8 };

class EdgeCollider2DBorder : public RTResizeInvoker::ABSMBListener {
public:
    // The sides to build, ESIDE flags.
    int Sides = 0;

    bool EnableCollider() const { return _enableCollider; }
    // Enables or disables every edge collider of the object.
    void SetEnableCollider(bool enable);
    // Replaces the object's edge colliders with the border of its size delta.
    void ApplayEdges();

    static void Reflect(platform::TypeBuilder<EdgeCollider2DBorder>& t);

protected:
    void OnCreated() override;
    void Resize(float p_w, float p_h) override;

private:
    bool _enableCollider = true;
};

} // namespace Core
