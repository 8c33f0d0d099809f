// A state hook on the loading overlay's states; leaving a state needs nothing done.
#pragma once

#include "platform/animator/animator.h"

class EndLoading : public platform::StateMachineHook {
public:
    void OnStateExit(platform::Animator&, std::string_view, int) override {}
};
