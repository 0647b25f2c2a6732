#pragma once

#include <QString>
#include <QStringList>

namespace vantora {

// Earlier versions kept the user's files one folder deeper (…/vantora/vantora/), because the
// data directory was derived from both the organisation and the application name.
QString legacyAppDataDir();

struct DataFolderMove {
    QStringList moved; // old paths of the entries now at the new place
    QStringList kept;  // old paths left where they were (the name is taken at the new place)
    bool boxUpdated = false;
};

// Moves everything under `from` into `to`, merging folders. A file that already exists at the
// new place is never overwritten: the old one stays where it is and is logged. Paths into the
// moved entries stored in the key-value box at `to` are rewritten to their new place, so the
// chosen data source opens from where it now lives. `from` is removed once it is empty.
DataFolderMove moveDataFolder(const QString& from, const QString& to);

// Moves the user's files from the old nested folder to appDataDir(), once, at start. Does nothing
// when $VANTORA_DATA_DIR names the folder or there is no old folder.
DataFolderMove moveLegacyDataFolder();

} // namespace vantora
