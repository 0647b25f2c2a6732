#pragma once

#include <QByteArray>
#include <QImage>
#include <QString>

namespace vantora {

// Where the pictures of a note come from, and reading them within bounds.

// A picture read within bounds: from `bytes`, or from the file (or resource) at `path` when it is
// given and no larger than `maxBytes`; scaled down to at most `maxSide` on either side. Null when
// it cannot be read.
QImage readImageBounded(const QByteArray& bytes, const QString& path, qint64 maxBytes, int maxSide);

// Where a local image is read from: the app's own pictures, file addresses and absolute paths.
// Empty for web addresses and for anything else (a data address, a relative path…).
QString localImagePath(const QString& source);

bool isWebImage(const QString& source);

} // namespace vantora
