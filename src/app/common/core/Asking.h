#pragma once

#include "common/core/UserFeedback.h"

#include <QCoro/QCoroTask>

#include <coroutine>
#include <memory>
#include <optional>

namespace vantora {

// Questions to the user as tasks: `co_await askUser(feedback, question)` ends with the answer.
// The task ends in every case: a question closed without a choice, dropped by the feedback
// (its page went away, the feedback itself was destroyed) or never shown ends with "no answer"
// (Dismissed, or no text). It resumes from the event loop, never from inside the feedback's own
// call, so what comes next may open the next question at once.
QCoro::Task<Answer> askUser(UserFeedback* feedback, Question question);
QCoro::Task<std::optional<QString>> promptUser(UserFeedback* feedback, Prompt prompt);

namespace asking {

// Resumes `waiter` from the event loop.
void resumeLater(std::coroutine_handle<> waiter);

// The awaitable behind a question: it resumes the waiting task once, with the first value a
// callback is given, or with the fallback when the last copy of the callbacks goes away uncalled.
template <typename T> class Reply {
    struct State {
        std::optional<T> value;
        std::coroutine_handle<> waiter;
    };
    // Held by every copy of the callback; the last one to go answers for a dropped question.
    struct Fallback {
        Fallback(std::shared_ptr<State> s, T v)
            : state(std::move(s))
            , value(std::move(v)) {}
        Fallback(const Fallback&) = delete;
        Fallback& operator=(const Fallback&) = delete;
        ~Fallback() { Reply::give(state, std::move(value)); }
        std::shared_ptr<State> state;
        T value;
    };

public:
    explicit Reply(T fallback)
        : m_state(std::make_shared<State>())
        , m_fallback(std::make_shared<Fallback>(m_state, std::move(fallback))) {}

    std::function<void(T)> callback() const {
        return [state = m_state, keep = m_fallback](T value) { give(state, std::move(value)); };
    }
    // Lets the callbacks alone decide: the reply keeps no fallback of its own.
    void releaseFallback() { m_fallback.reset(); }

    bool await_ready() const noexcept { return m_state->value.has_value(); }
    void await_suspend(std::coroutine_handle<> waiter) noexcept { m_state->waiter = waiter; }
    T await_resume() { return std::move(*m_state->value); }

private:
    static void give(const std::shared_ptr<State>& state, T value) {
        if (state->value)
            return;
        state->value = std::move(value);
        if (auto waiter = std::exchange(state->waiter, {}))
            resumeLater(waiter);
    }

    std::shared_ptr<State> m_state;
    std::shared_ptr<Fallback> m_fallback;
};

} // namespace asking
} // namespace vantora
