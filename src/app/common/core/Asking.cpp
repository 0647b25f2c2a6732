#include "common/core/Asking.h"

#include <QTimer>

namespace vantora {

namespace asking {
void resumeLater(std::coroutine_handle<> waiter) {
    // On the event loop of this thread (the UI thread, where questions are asked).
    QTimer::singleShot(0, [waiter] { waiter.resume(); });
}
} // namespace asking

QCoro::Task<Answer> askUser(UserFeedback* feedback, Question question) {
    asking::Reply<Answer> reply(Answer::Dismissed);
    if (feedback)
        feedback->ask(question, reply.callback());
    reply.releaseFallback();
    co_return co_await reply;
}

QCoro::Task<std::optional<QString>> promptUser(UserFeedback* feedback, Prompt prompt) {
    asking::Reply<std::optional<QString>> reply(std::nullopt);
    if (feedback)
        feedback->prompt(prompt, reply.callback());
    reply.releaseFallback();
    co_return co_await reply;
}

} // namespace vantora
