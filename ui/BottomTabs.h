#pragma once

#include <QTabBar>
#include <QTabWidget>

// The page tabs along the window's bottom edge: each tab shows its icon above its caption,
// 49 pixels high, and the tabs share the whole width, so six of them fit a phone's width.
// A caption's mnemonic ("Sta&rt") is underlined, and Alt with its letter shows the page.
class BottomTabBar : public QTabBar {
    Q_OBJECT
public:
    explicit BottomTabBar(QWidget* parent = nullptr);

protected:
    QSize tabSizeHint(int index) const override;
    QSize minimumTabSizeHint(int index) const override;
    void paintEvent(QPaintEvent* event) override;
};

class BottomTabWidget : public QTabWidget {
    Q_OBJECT
public:
    explicit BottomTabWidget(QWidget* parent = nullptr);
};

// A tab's caption as the dealer reads it, without its mnemonic's '&': "Start" for "Sta&rt".
QString tabCaption(const QTabWidget* tabs, int index);
