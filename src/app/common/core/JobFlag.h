#pragma once

#include <functional>
#include <memory>
#include <optional>

namespace vantora {

// A flag a job holds while it runs ("saving"): one job at a time, and the flag is cleared when the
// job ends however it ends (done, failed, or given up because its controller went away). The hold
// outlives its flag safely: once the flag's owner is destroyed, ending the hold touches nothing.
//
//     auto hold = m_saving.tryHold();
//     if (!hold)
//         co_return; // a save is running already
class JobFlag {
    struct State {
        bool set = false;
        bool ownerAlive = true;
        std::function<void()> changed;
    };

public:
    // `changed` runs whenever the flag is set or cleared (the owner's NOTIFY signal).
    explicit JobFlag(std::function<void()> changed = {});
    ~JobFlag();
    JobFlag(const JobFlag&) = delete;
    JobFlag& operator=(const JobFlag&) = delete;

    bool isSet() const { return m_state->set; }

    // Clears the flag when it is destroyed or released.
    class Hold {
    public:
        Hold(Hold&& other) noexcept = default;
        Hold& operator=(Hold&& other) noexcept;
        Hold(const Hold&) = delete;
        Hold& operator=(const Hold&) = delete;
        ~Hold() { release(); }
        // Clears the flag now (before the job ends, e.g. ahead of what it does last).
        void release();

    private:
        friend class JobFlag;
        explicit Hold(std::shared_ptr<State> state)
            : m_state(std::move(state)) {}
        std::shared_ptr<State> m_state;
    };

    // Sets the flag and returns its hold; nothing when it is set already.
    std::optional<Hold> tryHold();

private:
    std::shared_ptr<State> m_state;
};

} // namespace vantora
