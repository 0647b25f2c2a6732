/*
 * Reads the system clipboard afresh on each call, so length() and start() may see different texts.
 */
#include "common/widget/ClipboardText.h"

#include <QClipboard>
#include <QGuiApplication>

#include <algorithm>
#include <limits>

namespace vantora {

namespace {

QString clipboardText() {
    const QClipboard* clipboard = QGuiApplication::clipboard();
    return clipboard ? clipboard->text() : QString();
}

} // namespace

ClipboardText::ClipboardText(QObject* parent)
    : QObject(parent) {}

int ClipboardText::length() const {
    return int(std::min<qsizetype>(clipboardText().size(), std::numeric_limits<int>::max()));
}

QString ClipboardText::start(int characters) const {
    return cut(clipboardText(), characters);
}

QString ClipboardText::cut(const QString& text, int characters) {
    if (characters <= 0)
        return {};
    if (text.size() <= characters)
        return text;
    // Asked for 2 characters of "a" plus an emoji, index 1 holds the first half of the pair, so
    // end drops to 1 and "a" is left.
    qsizetype end = characters;
    if (text.at(end - 1).isHighSurrogate())
        --end;
    return text.left(end);
}

} // namespace vantora
