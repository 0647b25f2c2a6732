#pragma once

#include "common/https/HttpGet.h"

#include <QObject>
#include <QPointer>
#include <QUrl>

#include <QCoro/QCoroTask>

#include <chrono>

#include <QNetworkAccessManager>

namespace vantora {

class GlobalService;

// Tells whether a listed open-ended fund currently trades at a flagged premium. Checks at start-up
// and whenever the user turns the LOF switch on; never on a timer. Failures are silent.
class LofService : public QObject {
    Q_OBJECT
    Q_PROPERTY(bool hasArbitrage READ hasArbitrage NOTIFY hasArbitrageChanged)
    Q_PROPERTY(QUrl lofPageUrl READ lofPageUrl CONSTANT)
public:
    // `settings` null: the switch reads as off.
    explicit LofService(GlobalService* settings = nullptr, QObject* parent = nullptr);

    // Base address of the LOF fund service; $VANTORA_LOF_HOST or the built-in default.
    static QString host();
    static void setHost(const QString& host);
    static QUrl fundsUrl();
    // The service's LOF web page, shown in the in-app web view.
    static QUrl lofPageUrl();

    bool hasArbitrage() const { return m_hasArbitrage; }

    // Follows the LOF switch from now on, then checks once.
    void onInit();
    QCoro::Task<> checkArbitrage();

    // Whether a reply body flags a fund: data.funds holds an object whose status is 1. Absent
    // when the body is not JSON.
    static std::optional<bool> parseReply(const QByteArray& body);

    // Limits of the check's GET. A real reply lists at most 100 funds (a few dozen KB).
    static http::Limits defaultLimits() {
        return {std::chrono::seconds(10), std::chrono::seconds(30), 1024 * 1024};
    }
    void setLimits(http::Limits limits) { m_limits = limits; }
    // Stall limit only (no connection or no new bytes for this long).
    void setTimeout(std::chrono::milliseconds timeout) { m_limits.stall = timeout; }
    void setNetworkAccessManager(QNetworkAccessManager* manager) { m_manager = manager; }

Q_SIGNALS:
    void hasArbitrageChanged();
    // A check finished, whatever its outcome (tests and diagnostics).
    void checkFinished();

private:
    void setHasArbitrage(bool value);
    bool lofEnabled() const;

    QPointer<GlobalService> m_settings;
    QPointer<QNetworkAccessManager> m_manager;
    http::Limits m_limits = defaultLimits();
    bool m_hasArbitrage = false;
};

} // namespace vantora
