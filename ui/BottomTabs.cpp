/*
 * Draws a tab bar with the icon above the caption and puts it at the bottom of a tab widget. The
 * size hints reserve room for the larger of icon and caption, and paintEvent then places both by
 * hand inside each tab.
 */
#include "ui/BottomTabs.h"

#include <QStyleOptionTab>
#include <QStylePainter>

namespace {

constexpr int tabHeight = 49;
constexpr int iconSide = 20;
constexpr int padding = 8;

} // namespace

BottomTabBar::BottomTabBar(QWidget* parent) : QTabBar(parent) {
    setExpanding(true);
    setUsesScrollButtons(false);
    setElideMode(Qt::ElideRight);
    setDrawBase(false);
}

QSize BottomTabBar::tabSizeHint(int index) const {
    const int text = fontMetrics().size(Qt::TextShowMnemonic, tabText(index)).width();
    // A caption 50 pixels wide asks for 58, while one of 12 gets 28 because the icon is wider.
    return {qMax(iconSide, text) + padding, tabHeight};
}

QSize BottomTabBar::minimumTabSizeHint(int) const {
    // Leaves out the caption, so tabs can shrink to the icon and the text is elided.
    return {iconSide + padding, tabHeight};
}

void BottomTabBar::paintEvent(QPaintEvent*) {
    QStylePainter painter(this);
    for (int i = 0; i < count(); ++i) {
        QStyleOptionTab option;
        initStyleOption(&option, i);
        const int mnemonic = style()->styleHint(QStyle::SH_UnderlineShortcut, &option, this)
                                 ? Qt::TextShowMnemonic
                                 : Qt::TextHideMnemonic;
        painter.drawControl(QStyle::CE_TabBarTabShape, option);
        const QRect box = option.rect.adjusted(2, 4, -2, -4);
        const QRect iconBox(box.center().x() - iconSide / 2, box.top(), iconSide, iconSide);
        const QIcon::Mode mode = isTabEnabled(i) ? QIcon::Normal : QIcon::Disabled;
        tabIcon(i).paint(&painter, iconBox, Qt::AlignCenter, mode);
        // In a tab 49 high starting at 0, the icon covers rows 4 to 23 and the caption 25 to 43.
        const QRect textBox(box.left(), iconBox.bottom() + 2, box.width(),
                            box.bottom() - iconBox.bottom() - 2);
        const QString caption =
            fontMetrics().elidedText(tabText(i), Qt::ElideRight, textBox.width(), mnemonic);
        painter.setPen(
            palette().color(i == currentIndex() ? QPalette::Highlight : QPalette::WindowText));
        painter.drawText(textBox, Qt::AlignHCenter | Qt::AlignTop | mnemonic, caption);
    }
}

BottomTabWidget::BottomTabWidget(QWidget* parent) : QTabWidget(parent) {
    // Qt requires the bar to be set before tabs are added.
    setTabBar(new BottomTabBar(this));
    setTabPosition(QTabWidget::South);
}

QString tabCaption(const QTabWidget* tabs, int index) {
    return tabs->tabText(index).remove(u'&');
}
