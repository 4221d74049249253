// The Start page's store list: the stores of the dealer, one of which is the current store.
#include "data/FirmRoutines.h"
#include "data/TuData.h"
#include "store/Error.h"
#include "ui/EventHooks.h"
#include "ui/MainForm.h"
#include "ui/MessageBoxes.h"
#include "ui/StartPage.h"

#include <QAbstractItemView>
#include <QComboBox>
#include <QEvent>
#include <functional>

namespace {

// Calls the handler after the combo box's drop-down list has closed. The box applies a choice
// made in the list only after hiding the list, so the call waits until the events of the
// closing have been handled.
class PopupClosedHook : public QObject {
public:
    PopupClosedHook(QComboBox* box, std::function<void()> handler)
        : QObject(box), m_handler(std::move(handler)) {
        box->view()->window()->installEventFilter(this);
    }

protected:
    bool eventFilter(QObject*, QEvent* event) override {
        if (event->type() == QEvent::Hide)
            QMetaObject::invokeMethod(
                this, [this] { m_handler(); }, Qt::QueuedConnection);
        return false;
    }

private:
    std::function<void()> m_handler;
};

} // namespace

void StartPage::connectStoreList() {
    hook::onMousePressed(StoreComboBox, [this] { StoreComboBoxClick(); });
    new PopupClosedHook(StoreComboBox, [this] { StoreComboBoxClosePopup(); });
    if (!isPad())
        hook::onFocusLeft(StoreComboBox, [this] { StoreComboBoxExit(); });
}

void StartPage::StoreComboBoxClick() {
    try {
        // Without any store the dealer gets a placeholder store in the selected state; the
        // list shows it when it is next refilled.
        if (!form().FillStoreList())
            data().firms.AddStore();
    } catch (const store::Error& e) {
        messages().error(e.message());
    }
}

void StartPage::StoreComboBoxClosePopup() {
    TuData& d = data();
    const bool chosen = StoreComboBox->currentIndex() >= 0;
    if (!chosen && !isPad())
        return;
    try {
        d.firms.FilterFirms(StoreFirm);
        if (!chosen || !d.Firm.locate(QStringLiteral("FirmName"), StoreComboBox->currentText()))
            return;
        form().ApplyStoreDefaults();
        d.firms.ShowStoreRecords();
    } catch (const store::Error& e) {
        messages().error(e.message());
    }
}

void StartPage::StoreComboBoxExit() {
    StoreComboBoxClosePopup();
}
