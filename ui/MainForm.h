#pragma once

#include <QMainWindow>

class QTabWidget;
class TuData;

// The main window, in the phone arrangement (six narrow pages) or the tablet arrangement
// (four wide pages).
class TMainForm : public QMainWindow {
    Q_OBJECT
public:
    enum class Arrangement { Phone, Pad };

    TMainForm(TuData& dataModule, Arrangement arrangement, QWidget* parent = nullptr);
    Arrangement arrangement() const { return m_arrangement; }

protected:
    TuData& m_data;

private:
    QWidget* placeholderPage(const QString& caption);
    Arrangement m_arrangement;
    QTabWidget* m_tabs = nullptr;
};

class TPhoneForm : public TMainForm {
    Q_OBJECT
public:
    explicit TPhoneForm(TuData& dataModule, QWidget* parent = nullptr);
};

class TPadForm : public TMainForm {
    Q_OBJECT
public:
    explicit TPadForm(TuData& dataModule, QWidget* parent = nullptr);
};

// "Pad" as the first argument (exactly so) chooses the tablet arrangement.
bool wantsPadLayout(const QStringList& arguments);
