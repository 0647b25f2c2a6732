#include "common/core/LxCache.h"

#include "common/core/GlobalService.h"
#include "common/core/Logging.h"
#include "common/core/ValueNormalise.h"

#include <QCborMap>
#include <QCborValue>
#include <QDateTime>
#include <QDir>
#include <QFile>
#include <QMutex>
#include <QSaveFile>
#include <QSettings>
#include <QStandardPaths>
#include <QThread>
#include <QWaitCondition>

#include <memory>

namespace vantora {

namespace {

constexpr auto kConsentKey = "has_agreed_privacy_policy";

constexpr auto kBackupSuffix = ".bak";

enum class BoxState { Missing, Sound, Damaged };

struct BoxRead {
    BoxState state = BoxState::Missing;
    QVariantMap data;
};

// Reads one copy of the box. Our writer never leaves an empty file (an empty box is one byte), so
// an empty or unreadable file counts as damaged like one that does not decode.
BoxRead readBox(const QString& path) {
    QFile file(path);
    if (!file.exists())
        return {};
    if (!file.open(QIODevice::ReadOnly)) {
        qCWarning(lcCore) << "cannot read the key-value box" << path << file.errorString();
        return {BoxState::Damaged, {}};
    }
    const QByteArray bytes = file.readAll();
    file.close();
    QCborParserError error;
    const QCborValue root = QCborValue::fromCbor(bytes, &error);
    if (bytes.isEmpty() || error.error != QCborError::NoError || !root.isMap())
        return {BoxState::Damaged, {}};
    return {BoxState::Sound, normaliseMap(root.toMap().toVariantMap())};
}

// A damaged file is copied aside (never deleted) so the user's data can still be recovered by
// hand; the next save replaces it.
void setAside(const QString& path) {
    const QString aside = path + QStringLiteral(".broken-") +
                          QDateTime::currentDateTime().toString(QStringLiteral("yyyyMMdd-hhmmss"));
    if (QFile::exists(aside) || QFile::copy(path, aside))
        qCWarning(lcCore) << "the key-value box" << path << "is damaged; kept a copy at" << aside;
    else
        qCWarning(lcCore) << "the key-value box" << path << "is damaged and could not be copied to"
                          << aside;
}

struct BoxLoad {
    QVariantMap data;
    LxCache::Recovery recovery = LxCache::Recovery::None;
};

// The box, else its second copy when the box is damaged or gone, else an empty box.
BoxLoad loadBox(const QString& path, const QString& backup) {
    BoxRead primary = readBox(path);
    if (primary.state == BoxState::Sound)
        return {std::move(primary.data), LxCache::Recovery::None};
    if (primary.state == BoxState::Damaged)
        setAside(path);
    BoxRead second = readBox(backup);
    if (second.state == BoxState::Sound) {
        qCWarning(lcCore) << "the key-value box was restored from" << backup;
        return {std::move(second.data), LxCache::Recovery::FromBackup};
    }
    if (second.state == BoxState::Damaged)
        setAside(backup);
    if (primary.state == BoxState::Missing)
        return {}; // first start
    qCWarning(lcCore) << "the key-value box and its copy are damaged; started empty";
    return {{}, LxCache::Recovery::Lost};
}

bool writeFile(const QString& path, const QByteArray& bytes) {
    QSaveFile file(path);
    if (!file.open(QIODevice::WriteOnly)) {
        qCWarning(lcCore) << "cannot write the key-value box" << path << file.errorString();
        return false;
    }
    file.write(bytes);
    if (!file.commit()) {
        qCWarning(lcCore) << "cannot save the key-value box" << path << file.errorString();
        return false;
    }
    return true;
}

// The copy is written only after the box is safely on disk, so at every moment at least one of
// the two holds a whole recent state.
bool saveBox(const QString& path, const QString& backup, const QVariantMap& data) {
    const QByteArray bytes = QCborValue::fromVariant(data).toCbor();
    return writeFile(path, bytes) && writeFile(backup, bytes);
}

} // namespace

// Saves run on one background thread, one at a time. A save always writes the newest state, so
// writes that pile up while one is on disk collapse into a single later save.
struct LxCache::Private {
    QVariantMap data;
    bool boxOpen = false;
    bool initStarted = false;
    QString path;
    QString backup;
    Recovery recovery = Recovery::None;
    QSettings* prefs = nullptr;

    QMutex mutex;
    QWaitCondition idle;
    std::optional<QVariantMap> pending; // newest state not yet handed to the saver
    bool saving = false;
    std::unique_ptr<QThread> saver;

    void scheduleSave() {
        QMutexLocker lock(&mutex);
        pending = data;
        if (saving)
            return;
        saving = true;
        if (saver)
            saver->wait(); // the previous burst has already handed back; let its thread end
        saver.reset(QThread::create([this] { drain(); }));
        saver->setObjectName(QStringLiteral("lx_cache saver"));
        saver->start(QThread::LowPriority);
    }

    void drain() {
        for (;;) {
            QVariantMap snapshot;
            {
                QMutexLocker lock(&mutex);
                if (!pending) {
                    saving = false;
                    idle.wakeAll();
                    return;
                }
                snapshot = std::move(*pending);
                pending.reset();
            }
            saveBox(path, backup, snapshot);
        }
    }

    void waitIdle() {
        QMutexLocker lock(&mutex);
        while (saving)
            idle.wait(&mutex);
    }
};

LxCache::LxCache(QObject* parent)
    : QObject(parent)
    , d(new Private) {}

LxCache::~LxCache() {
    d->waitIdle();
    if (d->saver)
        d->saver->wait();
    delete d;
}

void LxCache::init(QSettings* prefs) {
    if (!d->boxOpen) {
        const QString dir = appDataDir();
        if (!QDir().mkpath(dir))
            qCWarning(lcCore) << "cannot create the data directory" << dir;
        d->path = QDir(dir).filePath(QLatin1String(kBoxFileName));
        d->backup = d->path + QLatin1String(kBackupSuffix);
        BoxLoad loaded = loadBox(d->path, d->backup);
        d->data = std::move(loaded.data);
        d->recovery = loaded.recovery;
        d->boxOpen = true;
        // Put the restored contents back into the box at once, not only at the next change.
        if (d->recovery == Recovery::FromBackup)
            d->scheduleSave();
    }
    if (prefs && !d->prefs) {
        prefs->setParent(this);
        d->prefs = prefs;
    }
    if (!d->prefs)
        d->prefs = defaultPreferenceStore(this);
}

bool LxCache::isOpen() const {
    return d->boxOpen;
}

std::optional<QVariant> LxCache::get(const QString& key) const {
    if (!d->boxOpen)
        return std::nullopt;
    const auto it = d->data.constFind(key);
    if (it == d->data.constEnd())
        return std::nullopt;
    return normaliseValue(it.value());
}

std::optional<QString> LxCache::getString(const QString& key) const {
    const auto value = get(key);
    if (!value || value->typeId() != QMetaType::QString)
        return std::nullopt;
    return value->toString();
}

std::optional<qint64> LxCache::getInt(const QString& key) const {
    const auto value = get(key);
    if (!value || !isIntegerKind(*value))
        return std::nullopt;
    return value->toLongLong();
}

std::optional<double> LxCache::getDouble(const QString& key) const {
    const auto value = get(key);
    if (!value || (value->typeId() != QMetaType::Double && !isIntegerKind(*value)))
        return std::nullopt;
    return value->toDouble();
}

std::optional<bool> LxCache::getBool(const QString& key) const {
    const auto value = get(key);
    if (!value || value->typeId() != QMetaType::Bool)
        return std::nullopt;
    return value->toBool();
}

std::optional<QVariantList> LxCache::getList(const QString& key) const {
    const auto value = get(key);
    if (!value || value->typeId() != QMetaType::QVariantList)
        return std::nullopt;
    return value->toList();
}

std::optional<QVariantMap> LxCache::getMap(const QString& key) const {
    const auto value = get(key);
    if (!value || value->typeId() != QMetaType::QVariantMap)
        return std::nullopt;
    return value->toMap();
}

void LxCache::set(const QString& key, const QVariant& value) {
    if (!d->boxOpen)
        return;
    d->data.insert(key, normaliseValue(value));
    d->scheduleSave();
}

void LxCache::remove(const QString& key) {
    if (!d->boxOpen || !d->data.contains(key))
        return;
    d->data.remove(key);
    d->scheduleSave();
}

void LxCache::setSPBool() {
    if (!d->prefs)
        return;
    d->prefs->setValue(QLatin1String(kConsentKey), true);
}

std::optional<bool> LxCache::getSP() const {
    if (!d->prefs || !d->prefs->contains(QLatin1String(kConsentKey)))
        return std::nullopt;
    return d->prefs->value(QLatin1String(kConsentKey)).toBool();
}

void LxCache::flush() {
    d->waitIdle();
    if (d->prefs)
        d->prefs->sync();
}

QString LxCache::boxPath() const {
    return d->path;
}

QString LxCache::backupPath() const {
    return d->backup;
}

LxCache::Recovery LxCache::recovery() const {
    return d->recovery;
}

QString appDataDir() {
    const QString fromEnv = qEnvironmentVariable("VANTORA_DATA_DIR");
    if (!fromEnv.isEmpty())
        return fromEnv;
    // Not AppDataLocation: with the organisation and the application both named "vantora" that
    // nests the folder twice (see DataFolder.h for moving files from there).
    return QStandardPaths::writableLocation(QStandardPaths::GenericDataLocation) +
           QStringLiteral("/vantora");
}

} // namespace vantora
