/*
 * Wraps a function that makes an icon in an icon engine, so that the function runs only when the
 * icon is first asked for something. Painting, sizes, pixmaps, the name and even the null check
 * all go through icon(), which builds on demand and then forwards. Copies of the engine share one
 * state, so a build through one serves them all.
 */
#include "AppIcon.h"

#include <QIconEngine>
#include <QPainter>

#include <memory>
#include <optional>

namespace {

// Builds the real icon on first use and hands every question to it, so it behaves as the real
// icon does. Clones share the built icon.
class DeferredIconEngine : public QIconEngine {
public:
    explicit DeferredIconEngine(std::function<QIcon()> make)
        : m_state(std::make_shared<State>()) {
        m_state->make = std::move(make);
    }

    void paint(QPainter* painter, const QRect& rect, QIcon::Mode mode,
               QIcon::State state) override {
        icon().paint(painter, rect, Qt::AlignCenter, mode, state);
    }
    QSize actualSize(const QSize& size, QIcon::Mode mode, QIcon::State state) override {
        return icon().actualSize(size, mode, state);
    }
    QPixmap pixmap(const QSize& size, QIcon::Mode mode, QIcon::State state) override {
        return icon().pixmap(size, mode, state);
    }
    QPixmap scaledPixmap(const QSize& size, QIcon::Mode mode, QIcon::State state,
                         qreal scale) override {
        return icon().pixmap(size, scale, mode, state);
    }
    QList<QSize> availableSizes(QIcon::Mode mode, QIcon::State state) override {
        return icon().availableSizes(mode, state);
    }
    bool isNull() override { return icon().isNull(); }
    QString iconName() override { return icon().name(); }
    QString key() const override { return QStringLiteral("DeferredIconEngine"); }
    // The copy takes the shared pointer, not the icon, so a clone made before the first use still
    // profits from a later build.
    QIconEngine* clone() const override { return new DeferredIconEngine(*this); }

private:
    struct State {
        std::function<QIcon()> make;
        std::optional<QIcon> icon;
    };

    const QIcon& icon() {
        // The optional marks that the build has happened: a null icon returned by `make` is kept
        // too, and `make` is not called again.
        if (!m_state->icon)
            m_state->icon = m_state->make();
        return *m_state->icon;
    }

    std::shared_ptr<State> m_state;
};

} // namespace

QIcon deferredIcon(std::function<QIcon()> make) {
    // QIcon takes ownership of the engine.
    return QIcon(new DeferredIconEngine(std::move(make)));
}
