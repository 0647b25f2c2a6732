#include "common/core/Asking.h"

#include <QCoreApplication>
#include <QMetaObject>

namespace vantora {

namespace asking {
void resumeLater(std::coroutine_handle<> waiter) {
    QMetaObject::invokeMethod(
        QCoreApplication::instance(), [waiter] { waiter.resume(); }, Qt::QueuedConnection);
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
