#pragma once

#include <QCheckBox>

// An on/off switch: a check box drawn as a sliding knob on a track, with its caption beside.
class Switch : public QCheckBox {
    Q_OBJECT
public:
    explicit Switch(const QString& caption, QWidget* parent = nullptr);
    QSize sizeHint() const override;

protected:
    void paintEvent(QPaintEvent* event) override;
    bool hitButton(const QPoint& pos) const override;
};
