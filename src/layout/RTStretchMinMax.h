// Fills the parent's reported rectangle less fractions of its size that move between two sets
// as the screen goes from one width / height ratio to another: a panel with wider margins on
// wide screens than on square ones.
#pragma once

#include "layout/RTResizeInvoker.h"

namespace Core {

class RTStretchMinMax : public RTResizeInvoker::ABSMBListener {
public:
    // The fractions to use at one screen ratio.
    struct Normals {
        float screenRatio = 0;
        float TopNormal = 0, BottomNormal = 0, LeftNormal = 0, RightNormal = 0;
        static void Reflect(platform::Fields<Normals>& f);
    };
    Normals _minRatioSize;
    Normals _maxRatioSize;

    static void Reflect(platform::TypeBuilder<RTStretchMinMax>& t);

protected:
    void OnCreated() override;
    void Resize(float p_w, float p_h) override;
};

} // namespace Core
