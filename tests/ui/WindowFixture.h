#pragma once

#include "data/TuData.h"
#include "tests/app/RecordedMessages.h"
#include "tests/support/Children.h"
#include "tests/support/HillFarmSupply.h"
#include "tests/support/ReferenceTables.h"
#include "ui/MainForm.h"

#include <QDir>
#include <QFile>
#include <QPushButton>
#include <QTemporaryDir>
#include <QtTest>
#include <memory>
#include <stdexcept>

// A data module over a user folder of its own and a copy of the built reference tables, and
// the main window in one of its layouts, with every message recorded.
class WindowFixture {
public:
    WindowFixture() {
        CopyReferenceTables(m_shared.path());
        data = std::make_unique<TuData>(DataFolders::under(m_shared.path(), m_user.path()));
    }
    ~WindowFixture() {
        window.reset();
        data.reset();
    }

    void openWindow(bool pad, TMainForm::SalesReading reading = TMainForm::SalesReading::AtOnce) {
        if (pad)
            window = std::make_unique<TPadForm>(*data, messages, nullptr, reading);
        else
            window = std::make_unique<TPhoneForm>(*data, messages, nullptr, reading);
        window->show();
        window->activateWindow();
        QApplication::setActiveWindow(window.get());
    }

    // Ends the program and starts it again over the same folders, as the dealer would.
    void restart(bool pad, TMainForm::SalesReading reading = TMainForm::SalesReading::AtOnce) {
        const DataFolders folders{data->AppPath, data->UsrPath};
        window.reset();
        data.reset();
        data = std::make_unique<TuData>(folders);
        openWindow(pad, reading);
    }

    QString userFile(const QString& name) const { return data->UsrPath + name; }
    // The parents of the user and shared folders, for another program on the same data.
    QString userParent() const { return m_user.path(); }
    QString sharedParent() const { return m_shared.path(); }

    // The dealer's first store, at Florence, Alabama (35630), shipper ID 123456; for tests
    // that save sales, which need a store. Call before openWindow.
    void addStore() { SetUpHillFarmSupply(*data); }

    RecordedMessages messages;
    std::unique_ptr<TuData> data;
    std::unique_ptr<TMainForm> window;

private:
    QTemporaryDir m_shared;
    QTemporaryDir m_user;
};

// The rows of both layouts for a data-driven test.
inline void addLayoutRows() {
    QTest::addColumn<bool>("pad");
    QTest::newRow("phone") << false;
    QTest::newRow("tablet") << true;
}

// The Orders page's "Get History" and "Clear History" buttons, named differently in the two
// layouts.
inline bool isPadPage(const QWidget* page) {
    const auto* window = qobject_cast<const TMainForm*>(page->window());
    if (!window)
        throw std::runtime_error("the page is not in a main window");
    return window->arrangement() == TMainForm::Arrangement::Pad;
}
inline QPushButton* getHistoryButton(const QWidget* orders) {
    return child<QPushButton>(orders, isPadPage(orders) ? "Button4" : "btnGetHistory");
}
inline QPushButton* clearHistoryButton(const QWidget* orders) {
    return child<QPushButton>(orders, isPadPage(orders) ? "Button5" : "btnClearHistory");
}
