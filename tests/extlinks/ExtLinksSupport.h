#pragma once

// Stand-ins for the outside-page tests: a launcher that records what it was handed and a
// feedback that records the toasts.

#include "common/core/UserFeedback.h"
#include "platform/NativeServices.h"

#include <QFile>
#include <QList>
#include <QStringList>
#include <QUrl>

namespace extlinks {

struct FakeLauncher : vantora::UrlLauncher {
    QList<QUrl> launched;
    QStringList pages;     // paths handed to openLocalPage
    QStringList pageTexts; // their contents at that moment
    bool result = true;

    bool canLaunch(const QUrl& url) const override { return url.isValid(); }
    bool launch(const QUrl& url) override {
        launched.append(url);
        return result;
    }
    bool openLocalPage(const QString& path) override {
        pages.append(path);
        QFile file(path);
        pageTexts.append(file.open(QIODevice::ReadOnly) ? QString::fromUtf8(file.readAll())
                                                        : QString());
        return result;
    }
};

struct FeedbackRecorder : vantora::UserFeedback {
    QStringList toasts;
    void toast(const QString& text, int) override { toasts.append(text); }
    void startLoading() override {}
    void stopLoading() override {}
    void showError(const QString& text) override { toasts.append(text); }
    int showWaitNotice(const QString&, std::function<void()>) override { return 0; }
    void closeNotice(int) override {}
    // Questions are recorded and answered at once with `answer`.
    QStringList questions;
    vantora::Answer answer = vantora::Answer::Dismissed;
    void ask(const vantora::Question& question,
             std::function<void(vantora::Answer)> answered) override {
        questions.append(question.title);
        answered(answer);
    }
};

} // namespace extlinks
