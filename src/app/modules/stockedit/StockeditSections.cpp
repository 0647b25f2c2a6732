// The editor's sections that live in objects of their own: the trades of the stored stock and the
// buttons of outside stock pages. The editor owns them and tells them what they follow.
#include "modules/stockedit/StockeditController.h"
#include "modules/stockedit/StockeditExtLinks.h"
#include "modules/stockedit/StockeditTrades.h"

namespace vantora {

void StockeditController::attachSections(StockeditTrades* trades, StockeditExtLinks* extLinks) {
    m_trades = trades;
    m_extLinks = extLinks;
    if (m_trades) {
        m_trades->setParent(this);
        // Whenever a stored record is taken (opening, a search that finds it, the read-back
        // after the first save, restore), its trades are read.
        connect(this, &StockeditController::storedRecordTaken, m_trades,
                [this] { m_trades->setStockId(storedId()); });
        connect(this, &StockeditController::quoteChanged, m_trades,
                [this] { m_trades->setCurrentPrice(quoteCurrentPrice()); });
        m_trades->setCurrentPrice(quoteCurrentPrice());
        if (stored())
            m_trades->setStockId(storedId());
    }
    if (m_extLinks) {
        m_extLinks->setParent(this);
        m_extLinks->loadSelected();
        connect(this, &StockeditController::quoteChanged, m_extLinks,
                [this] { m_extLinks->setCode(quoteCode()); });
        connect(this, &StockeditController::storedChanged, m_extLinks,
                [this] { m_extLinks->setStoredCode(stockCode()); });
        m_extLinks->setCode(quoteCode());
        m_extLinks->setStoredCode(stockCode());
    }
}

StockeditTrades* StockeditController::trades() const {
    return m_trades;
}

StockeditExtLinks* StockeditController::extLinks() const {
    return m_extLinks;
}

} // namespace vantora
