#pragma once

// Finding and pointing at items of a real QML view in tests.

#include <QPoint>
#include <QQuickItem>
#include <QString>

namespace testsupport {

// The first item named `name` in the tree under `root` (depth first), or null.
inline QQuickItem* findItem(QQuickItem* root, const QString& name) {
    if (!root)
        return nullptr;
    if (root->objectName() == name)
        return root;
    for (QQuickItem* child : root->childItems())
        if (QQuickItem* found = findItem(child, name))
            return found;
    return nullptr;
}

// The last visible item named `name` in the tree under `root` (depth first), or null: of pages
// stacked on each other, the newest.
inline QQuickItem* lastVisibleItem(QQuickItem* root, const QString& name) {
    if (!root)
        return nullptr;
    QQuickItem* found = root->objectName() == name && root->isVisible() ? root : nullptr;
    for (QQuickItem* child : root->childItems())
        if (QQuickItem* later = lastVisibleItem(child, name))
            found = later;
    return found;
}

// The item's centre in scene coordinates, where a click lands.
inline QPoint centreOf(QQuickItem* item) {
    return item->mapToScene(QPointF(item->width() / 2, item->height() / 2)).toPoint();
}

} // namespace testsupport
