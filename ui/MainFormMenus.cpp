// The window's menu bar and what belongs to the window as a desktop program: undo of the last
// deletion of sales, help, about, the size, place and page it had last time, and fitting the
// screen whatever its scale.
#include "data/TuData.h"
#include "store/DatabaseSetting.h"
#include "store/Error.h"
#include "ui/BackupPage.h"
#include "ui/HelpContents.h"
#include "ui/MainForm.h"
#include "ui/MessageBoxes.h"
#include "ui/Notices.h"
#include "ui/OrdersPage.h"

#include <QActionGroup>
#include <QDialog>
#include <QDialogButtonBox>
#include <QMenuBar>
#include <QScreen>
#include <QSettings>
#include <QTabWidget>
#include <QTextBrowser>
#include <QVBoxLayout>

namespace {

// Each arrangement keeps its own keys, so the size and page of one never overwrite those of the
// other: the tablet's geometry is stored under "Window/Tablet/Geometry", the phone's under
// "Window/Phone/Geometry".
QString arrangementKey(TMainForm::Arrangement arrangement) {
    return arrangement == TMainForm::Arrangement::Pad ? QStringLiteral("Window/Tablet/")
                                                      : QStringLiteral("Window/Phone/");
}

// A window of text that stays open beside the main window.
QDialog* textWindow(QWidget* parent, const char* name, const QString& title,
                    const QString& markdown) {
    // The parent owns the dialog. Closing it only hides it, since delete-on-close is not set, so a
    // caller may keep the pointer and show the same window again.
    auto* dialog = new QDialog(parent);
    dialog->setObjectName(QString::fromLatin1(name));
    dialog->setWindowTitle(title);
    auto* layout = new QVBoxLayout(dialog);
    auto* text = new QTextBrowser(dialog);
    text->setObjectName(QStringLiteral("HelpText"));
    text->setOpenExternalLinks(true);
    text->setMarkdown(markdown);
    layout->addWidget(text);
    auto* buttons = new QDialogButtonBox(QDialogButtonBox::Close, dialog);
    // A Close button has the reject role, so pressing it arrives as rejected and not as accepted.
    QObject::connect(buttons, &QDialogButtonBox::rejected, dialog, &QDialog::close);
    layout->addWidget(buttons);
    return dialog;
}

} // namespace

// Builds the menus from left to right. The tabs and the Orders page must exist before this runs,
// because the state of Delete is read from them here. The undo item gets its real text and state
// from undoChanged() at the end.
void TMainForm::addMenus() {
    QMenuBar* bar = menuBar();
    bar->setObjectName(QStringLiteral("MenuBar"));
    // The handler may be a lambda or a pointer to a member of the window, as connect takes both.
    // The returned action is kept only where it has to be enabled, disabled or renamed later.
    const auto action = [this](QMenu* menu, const QString& text, const char* name,
                               const QKeySequence& keys, auto handler) {
        QAction* a = menu->addAction(text);
        a->setObjectName(QString::fromLatin1(name));
        a->setShortcut(keys);
        connect(a, &QAction::triggered, this, handler);
        return a;
    };

    QMenu* file = bar->addMenu(QStringLiteral("&File"));
    file->setObjectName(QStringLiteral("FileMenu"));
    action(file, QStringLiteral("&Import Report File..."), "actionImport", QKeySequence::Open,
           [this] {
               // The page comes to the front first, so that the import runs with its own page in
               // view whichever page the menu was used from.
               m_tabs->setCurrentWidget(m_backupTab);
               m_backup->btnOpenFileClick();
           });
    m_importSales = action(file, QStringLiteral("Import &Sales..."), "actionImportSales",
                           QKeySequence(Qt::CTRL | Qt::SHIFT | Qt::Key_O), [this] {
                               m_tabs->setCurrentWidget(m_backupTab);
                               m_backup->btnImportSalesClick();
                           });
    action(file, QStringLiteral("&Print Report..."), "actionPrint", QKeySequence::Print,
           [this] { m_orders->printChosenPeriod(); });
    file->addSeparator();
    action(file, QStringLiteral("&Quit"), "actionQuit", QKeySequence::Quit, [this] { close(); });

    QMenu* edit = bar->addMenu(QStringLiteral("&Edit"));
    edit->setObjectName(QStringLiteral("EditMenu"));
    m_undoAction = action(edit, QStringLiteral("&Undo"), "actionUndo", QKeySequence::Undo,
                          &TMainForm::undoLastChange);
    m_deleteAction = action(edit, QStringLiteral("&Delete Sale"), "actionDelete",
                            QKeySequence::Delete, [this] { m_orders->UFTRSDELClick(); });
    // Delete works on the sale chosen on the Orders page, and only there.
    m_deleteAction->setEnabled(m_tabs->currentWidget() == m_ordersTab);
    // The signal comes only when the page changes, so the state for the page already in front has
    // to be set once by hand above.
    connect(m_tabs, &QTabWidget::currentChanged, this,
            [this] { m_deleteAction->setEnabled(m_tabs->currentWidget() == m_ordersTab); });

    QMenu* view = bar->addMenu(QStringLiteral("&View"));
    view->setObjectName(QStringLiteral("ViewMenu"));
    // An action group is exclusive by default: checking one layout unchecks the other.
    auto* layouts = new QActionGroup(view);
    for (const auto& [text, name, arrangement] :
         {std::tuple{"&Phone Layout", "actionPhone", Arrangement::Phone},
          std::tuple{"&Tablet Layout", "actionTablet", Arrangement::Pad}}) {
        QAction* a = view->addAction(QString::fromLatin1(text));
        a->setObjectName(QString::fromLatin1(name));
        a->setCheckable(true);
        a->setChecked(arrangement == m_arrangement);
        layouts->addAction(a);
        // Choosing the layout already in use triggers the action too, and the comparison drops
        // that case. For the other one the window only sends the wish and leaves m_arrangement as
        // it is. The arrangement is copied into the lambda under its own name because a structured
        // binding cannot be captured directly in C++17.
        connect(a, &QAction::triggered, this, [this, arrangement = arrangement] {
            if (arrangement != m_arrangement)
                emit arrangementWanted(arrangement);
        });
    }

    QMenu* help = bar->addMenu(QStringLiteral("&Help"));
    help->setObjectName(QStringLiteral("HelpMenu"));
    action(help, QStringLiteral("&Contents"), "actionHelp", QKeySequence::HelpContents,
           &TMainForm::showHelp);
    action(help, QStringLiteral("&About Tonvale"), "actionAbout", QKeySequence(),
           &TMainForm::showAbout);
    undoChanged();
}

// Brings the menu item into line with m_undo, so it has to run after each change to what can be
// undone. If what() gives "Deletion", the item reads "Undo Deletion"; with nothing to undo it is
// plain "Undo" and disabled.
void TMainForm::undoChanged() {
    m_undoAction->setEnabled(m_undo.canUndo());
    m_undoAction->setText(m_undo.canUndo() ? QStringLiteral("&Undo ") + m_undo.what()
                                           : QStringLiteral("&Undo"));
}

void TMainForm::undoLastChange() {
    // The action is disabled when there is nothing to undo, but the method does not rely on that.
    if (!m_undo.canUndo())
        return;
    // Read before undo() runs, so that the notice names the change just undone and not whatever
    // m_undo holds afterwards.
    const QString what = m_undo.what();
    try {
        m_undo.undo(m_data);
        showNotice(UndoneNotice(what));
    } catch (const store::Error& e) {
        m_messages.error(e.message());
    }
    // Runs after a failure as well, so the menu matches what m_undo holds whichever way the
    // attempt ended.
    undoChanged();
}

void TMainForm::showHelp() {
    // Built at the first call and reused after that, so the size is set only once and a size the
    // user has chosen stays for as long as the program runs.
    if (!m_help) {
        m_help =
            textWindow(this, "HelpContents", QStringLiteral("Tonvale Help"), HelpContentsText());
        m_help->resize(720, 640);
    }
    m_help->show();
    // The window may be open already but behind another one, where show() alone would change
    // nothing.
    m_help->raise();
}

void TMainForm::showAbout() {
    if (!m_about) {
        m_about = textWindow(this, "AboutDialog", QStringLiteral("About Tonvale"), AboutText());
        m_about->resize(560, 480);
    }
    m_about->show();
    m_about->raise();
}

// Reads back what saveWindowState() wrote for the present arrangement, so m_arrangement and the
// tabs must be set up before this is called.
void TMainForm::restoreWindowState() {
    const QSettings settings(store::folderSettingsPath(m_data.UsrPath), QSettings::IniFormat);
    const QString key = arrangementKey(m_arrangement);
    // At a first start there is no value. The byte array is then empty, and restoreGeometry()
    // refuses it and leaves the window as it was.
    restoreGeometry(settings.value(key + QStringLiteral("Geometry")).toByteArray());
    // A missing or unreadable number becomes 0, which leaves the current page alone. So does a
    // number beyond the last page: with 6 pages, a stored 6 is ignored.
    const int page = settings.value(key + QStringLiteral("Page"), 0).toInt();
    if (page > 0 && page < m_tabs->count())
        m_tabs->setCurrentIndex(page);
    // The stored geometry may come from a larger screen or another scale, so it is checked against
    // the present one.
    fitScreen();
}

// The keys must stay the same as in restoreWindowState(). closeEvent() calls this only once the
// unsaved work is settled, so a cancelled close stores nothing.
void TMainForm::saveWindowState() const {
    QSettings settings(store::folderSettingsPath(m_data.UsrPath), QSettings::IniFormat);
    const QString key = arrangementKey(m_arrangement);
    settings.setValue(key + QStringLiteral("Geometry"), saveGeometry());
    settings.setValue(key + QStringLiteral("Page"), m_tabs->currentIndex());
}

void TMainForm::showEvent(QShowEvent* event) {
    QMainWindow::showEvent(event);
    // The real size of the frame is known only once the window is shown, so the fit is repeated at
    // the first show. Later shows leave the window where the user put it.
    if (!m_fitted) {
        m_fitted = true;
        fitScreen();
    }
}

// Shrinks the window if it is too large and then moves it if it sticks out; it never enlarges it.
// The order matters, because the move is worked out from the size after shrinking.
void TMainForm::fitScreen() {
    const QScreen* shown = screen();
    if (!shown)
        return;
    // The title bar and frame take some room beyond the window's own.
    // The title bar and frame take room beyond the window's own; before the window is shown
    // their size is not known, and a title bar's height is kept free.
    const QMargins frame(0, 0, frameGeometry().width() - width(),
                         isVisible() ? frameGeometry().height() - height()
                                     : std::max(frameGeometry().height() - height(), 32));
    // Taking the frame off the screen's free area leaves the largest size for the window's inside.
    // With 1920 by 1040 free and a frame of 2 by 32, that is 1918 by 1008, so a window of 1200 by
    // 1100 becomes 1200 by 1008.
    const QRect room = shown->availableGeometry() - frame;
    if (width() > room.width() || height() > room.height())
        resize(std::min(width(), room.width()), std::min(height(), room.height()));
    // Read again here because the resize may have changed it.
    const QRect placed = frameGeometry();
    // With a free area from 0 to 1919, a window 800 wide at 1500 moves to 1119. If the window is
    // still wider or higher than the area, the inner max makes both limits equal, since std::clamp
    // needs its lower limit not to exceed the upper. The window then starts at the left or top
    // edge, which keeps its title bar in reach.
    if (!shown->availableGeometry().contains(placed))
        move(std::clamp(placed.left(), shown->availableGeometry().left(),
                        std::max(shown->availableGeometry().left(),
                                 shown->availableGeometry().right() - placed.width())),
             std::clamp(placed.top(), shown->availableGeometry().top(),
                        std::max(shown->availableGeometry().top(),
                                 shown->availableGeometry().bottom() - placed.height())));
}
