/*
 * The flag and its hold share one State, so either may go first: the flag's destructor marks the
 * state, and release() checks that mark before it clears anything.
 */
#include "common/core/JobFlag.h"

#include <utility>

namespace vantora {

JobFlag::JobFlag(std::function<void()> changed)
    : m_state(std::make_shared<State>()) {
    m_state->changed = std::move(changed);
}

JobFlag::~JobFlag() {
    // A hold that ends later must not call into the owner that is going away now.
    m_state->ownerAlive = false;
    m_state->changed = nullptr;
}

std::optional<JobFlag::Hold> JobFlag::tryHold() {
    if (m_state->set)
        return std::nullopt;
    m_state->set = true;
    if (m_state->changed)
        m_state->changed();
    return Hold(m_state);
}

JobFlag::Hold& JobFlag::Hold::operator=(Hold&& other) noexcept {
    if (this != &other) {
        // Ends the hold this object already has, or its flag would stay set.
        release();
        m_state = std::move(other.m_state);
    }
    return *this;
}

void JobFlag::Hold::release() {
    // Emptying m_state first makes a second release, such as the destructor's, do nothing.
    const std::shared_ptr<State> state = std::exchange(m_state, nullptr);
    if (!state || !state->ownerAlive || !state->set)
        return;
    state->set = false;
    if (state->changed)
        state->changed();
}

} // namespace vantora
