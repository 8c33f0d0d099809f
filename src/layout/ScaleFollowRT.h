// Scales its rectangle so that it fits the parent's reported size, keeping its own proportions
// with KeapRation (the smaller of the two factors on every axis).
#pragma once

#include "layout/RTResizeInvoker.h"

namespace Core {

class ScaleFollowRT : public RTResizeInvoker::ABSMBListener {
public:
    bool KeapRation = false;

    static void Reflect(platform::TypeBuilder<ScaleFollowRT>& t);

protected:
    void OnCreated() override;
    void Resize(float p_w, float p_h) override;
};

} // namespace Core
