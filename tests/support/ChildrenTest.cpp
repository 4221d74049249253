// The lookup of controls by name that the window tests and the screenshot tool use: it
// returns the one control, and fails loudly, naming it, when there is none or more than one.
#include "tests/support/Children.h"

#include <QRegularExpression>
#include <QTest>
#include <QTimer>
#include <stdexcept>

// Covers both outcomes of child() with plain QObject and QTimer objects, which need no window.
class ChildrenTest : public QObject {
    Q_OBJECT
private slots:
    void findsTheOneNamedDescendant();
    void aMissingOrAmbiguousNameThrowsNamingIt_data();
    void aMissingOrAmbiguousNameThrowsNamingIt();
};

void ChildrenTest::findsTheOneNamedDescendant() {
    QObject parent;
    // The timer hangs one level below this object, so the lookup has to search the whole tree and
    // not just the direct children.
    auto* middle = new QObject(&parent);
    auto* timer = new QTimer(middle);
    timer->setObjectName(QStringLiteral("edtTons"));
    auto* other = new QObject(&parent);
    other->setObjectName(QStringLiteral("edtTons")); // another type
    QCOMPARE(child<QTimer>(&parent, "edtTons"), timer);
}

void ChildrenTest::aMissingOrAmbiguousNameThrowsNamingIt_data() {
    QTest::addColumn<int>("timers");
    QTest::addColumn<QString>("expected");
    QTest::newRow("missing") << 0
                             << QStringLiteral("no QTimer named \"edtTons\" in QObject \"page\"");
    QTest::newRow("twice") << 2
                           << QStringLiteral("2 QTimers named \"edtTons\" in QObject \"page\"");
}

void ChildrenTest::aMissingOrAmbiguousNameThrowsNamingIt() {
    QFETCH(int, timers);
    QFETCH(QString, expected);
    QObject parent;
    parent.setObjectName(QStringLiteral("page"));
    for (int i = 0; i < timers; ++i)
        (new QTimer(&parent))->setObjectName(QStringLiteral("edtTons"));
    // FailChildLookup logs before it throws, so the message has to be announced before the call.
    // The expected text is escaped to be matched literally, and it is only the start of the
    // message, which goes on with the place of the lookup.
    QTest::ignoreMessage(QtCriticalMsg, QRegularExpression(QRegularExpression::escape(expected)));
    try {
        child<QTimer>(&parent, "edtTons");
        QFAIL("no exception");
    } catch (const std::runtime_error& e) {
        const QString message = QString::fromStdString(e.what());
        QVERIFY2(message.startsWith(expected), qPrintable(message));
        // The default argument is evaluated where child() is called, so the message names this
        // file and not Children.h.
        QVERIFY2(message.contains(QStringLiteral("ChildrenTest.cpp:")), qPrintable(message));
    }
}

QTEST_GUILESS_MAIN(ChildrenTest)
#include "ChildrenTest.moc"
