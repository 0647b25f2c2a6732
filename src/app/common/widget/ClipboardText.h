#pragma once

#include <QObject>
#include <QString>

namespace vantora {

// The clipboard's plain text for a field that takes only so much: its length, and its start cut
// to what fits (never inside a surrogate pair), so a long paste is cut before it goes in. A text
// field that takes a megabyte on one line lays it out for seconds before anything could cut it.
class ClipboardText : public QObject {
    Q_OBJECT
public:
    explicit ClipboardText(QObject* parent = nullptr);

    Q_INVOKABLE int length() const;
    // At most `characters` characters from the start (one fewer rather than half a pair).
    Q_INVOKABLE QString start(int characters) const;
    // `text` cut the same way.
    Q_INVOKABLE static QString cut(const QString& text, int characters);
};

} // namespace vantora
