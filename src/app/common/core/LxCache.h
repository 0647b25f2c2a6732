#pragma once

#include <QObject>
#include <QVariant>

#include <optional>

class QSettings;

namespace vantora {

// File name of the key-value box inside the data directory.
inline constexpr auto kBoxFileName = "lx_cache.cbor";

// The app's key-value cache: the key-value box "lx_cache" in the data directory for everything
// that is not a global setting, plus a narrow door to the preference store for the consent flag.
//
// Values kept: text, integer, real, boolean, and lists and maps of these nested to any depth.
// Reads normalise maps to text keys (recursively, also inside lists). A write updates memory at
// once and is saved off the UI thread; a crash mid-save never corrupts the box.
//
// Every save writes the box twice, the box itself and then a second copy next to it, so a box
// damaged from outside (a cut file, a bad sector) is taken back from the copy when it opens.
class LxCache : public QObject {
    Q_OBJECT
public:
    // What opening the box had to do to get its contents back.
    enum class Recovery {
        None,       // the box was sound, missing (first start) or not open yet
        FromBackup, // the box was damaged; its contents came from the second copy
        Lost,       // the box and its copy were both damaged; the box started empty
    };

    // Built once by the composition root (tests build their own); a pending save finishes
    // before the destructor returns.
    explicit LxCache(QObject* parent = nullptr);
    ~LxCache() override;

    // Opens whichever of the two stores is not open yet: the box in the data directory, and
    // `prefs` (taken over) or else the default preference file for the consent flag.
    void init(QSettings* prefs = nullptr);

    bool isOpen() const;

    std::optional<QVariant> get(const QString& key) const;
    std::optional<QString> getString(const QString& key) const;
    std::optional<qint64> getInt(const QString& key) const;
    std::optional<double> getDouble(const QString& key) const;
    std::optional<bool> getBool(const QString& key) const;
    std::optional<QVariantList> getList(const QString& key) const;
    std::optional<QVariantMap> getMap(const QString& key) const;

    // Starts writing and returns at once; dropped when the box is not open.
    void set(const QString& key, const QVariant& value);
    void remove(const QString& key);

    // Privacy consent flag in the preference store.
    void setSPBool();
    std::optional<bool> getSP() const;

    // Waits until every save started so far is on disk (tests and shutdown).
    void flush();

    // Path of the box file and of its second copy.
    QString boxPath() const;
    QString backupPath() const;

    Recovery recovery() const;

private:
    struct Private;
    Private* d;
};

// Directory that holds the user's files (database files, the key-value box): "vantora" in the XDG
// data directory (~/.local/share/vantora), or $VANTORA_DATA_DIR when set.
QString appDataDir();

} // namespace vantora
