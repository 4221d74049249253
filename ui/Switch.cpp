/*
 * Draws a check box as a sliding switch. Checked state, focus and keyboard handling stay with
 * QCheckBox; only the size, the clickable area and the painting are replaced, and all must agree
 * on the track's dimensions.
 */
#include "ui/Switch.h"

#include <QPainter>
#include <QStyleOption>

namespace {

constexpr int trackWidth = 40;
constexpr int trackHeight = 22;
constexpr int gap = 8;

} // namespace

Switch::Switch(const QString& caption, QWidget* parent) : QCheckBox(caption, parent) {
    setCursor(Qt::PointingHandCursor);
}

QSize Switch::sizeHint() const {
    const QSize label = fontMetrics().size(Qt::TextShowMnemonic, text());
    return {trackWidth + gap + label.width() + 4, qMax(trackHeight, label.height()) + 4};
}

bool Switch::hitButton(const QPoint& pos) const {
    // The whole widget reacts to a click, since the style's own check box area need not match the
    // track drawn here.
    return rect().contains(pos);
}

void Switch::paintEvent(QPaintEvent*) {
    QPainter p(this);
    p.setRenderHint(QPainter::Antialiasing);
    const QPalette pal = palette();
    const QRectF track(1, (height() - trackHeight) / 2.0, trackWidth, trackHeight);
    // When disabled, on and off share one colour, and only the knob's position tells them apart.
    const QColor on = isEnabled() ? pal.color(QPalette::Highlight) : pal.color(QPalette::Mid);
    p.setPen(Qt::NoPen);
    p.setBrush(isChecked() ? on : pal.color(QPalette::Mid));
    p.drawRoundedRect(track, trackHeight / 2.0, trackHeight / 2.0);
    const qreal knob = trackHeight - 4;
    // The knob is 18 wide and keeps 2 pixels from the track's ends: x is 3 when off and 41 - 18 -
    // 2 = 21 when on.
    const qreal x = isChecked() ? track.right() - knob - 2 : track.left() + 2;
    p.setBrush(pal.color(QPalette::Base));
    p.drawEllipse(QRectF(x, track.top() + 2, knob, knob));
    if (hasFocus()) {
        p.setPen(QPen(pal.color(QPalette::Highlight), 1, Qt::DotLine));
        p.setBrush(Qt::NoBrush);
        p.drawRoundedRect(track.adjusted(-1, -1, 1, 1), trackHeight / 2.0, trackHeight / 2.0);
    }
    p.setPen(pal.color(isEnabled() ? QPalette::Active : QPalette::Disabled, QPalette::WindowText));
    p.drawText(QRectF(track.right() + gap, 0, width() - track.right() - gap, height()),
               Qt::AlignVCenter | Qt::AlignLeft | Qt::TextShowMnemonic, text());
}
