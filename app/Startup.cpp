/*
 * Builds the data module and the main window, swaps the window when another layout is asked for,
 * and takes both down at the end. The windows work on the data module by reference, so it is made
 * first and outlives each of them. A swap replaces the window alone and leaves the data module,
 * with its tables, as it is.
 */
#include "app/Startup.h"

#include "store/Error.h"
#include "ui/MessageBoxes.h"

#include <QGuiApplication>

std::optional<Program> startProgram(const QStringList& arguments, const DataFolders& folders,
                                    MessageBoxes& boxes) {
    Program program;
    try {
        // The module sits on the heap, so the reference handed to the window stays good when the
        // Program is moved out to the caller.
        program.data = std::make_unique<TuData>(folders);
    } catch (const store::Error& e) {
        boxes.error(e.message());
        return std::nullopt;
    }
    if (wantsPadLayout(arguments))
        program.window = std::make_unique<TPadForm>(*program.data, boxes, nullptr,
                                                    TMainForm::SalesReading::AfterFirstPaint);
    else
        program.window = std::make_unique<TPhoneForm>(*program.data, boxes, nullptr,
                                                      TMainForm::SalesReading::AfterFirstPaint);
    return program;
}

void FollowLayoutChoice(Program& program, MessageBoxes& boxes) {
    QObject::connect(program.window.get(), &TMainForm::arrangementWanted, program.window.get(),
                     [&program, &boxes](TMainForm::Arrangement arrangement) {
                         TMainForm& before = *program.window;
                         // The window's work is settled, and its size and page kept, as when it
                         // closes; the program goes on without a window for that moment.
                         const bool quitting = QGuiApplication::quitOnLastWindowClosed();
                         QGuiApplication::setQuitOnLastWindowClosed(false);
                         const bool closed = before.close();
                         // Put back before the result is looked at, so a refused close leaves the
                         // setting as it was too.
                         QGuiApplication::setQuitOnLastWindowClosed(quitting);
                         if (!closed)
                             return;
                         std::unique_ptr<TMainForm> replaced = std::move(program.window);
                         if (arrangement == TMainForm::Arrangement::Pad)
                             program.window = std::make_unique<TPadForm>(*program.data, boxes);
                         else
                             program.window = std::make_unique<TPhoneForm>(*program.data, boxes);
                         // The connection belongs to the window it was made on, so the new one
                         // needs its own, or the next layout choice would do nothing.
                         FollowLayoutChoice(program, boxes);
                         program.window->show();
                         // The old window goes once the signal that asked for the new one has
                         // returned.
                         replaced.release()->deleteLater();
                     });
}

bool finishProgram(Program& program, MessageBoxes& boxes) {
    // The window refers to the data module, so it goes before the tables are closed.
    program.window.reset();
    const QStringList failures = program.data->closeAll();
    if (failures.isEmpty())
        return true;
    boxes.error(QStringLiteral("Some of your data could not be saved:\n\n%1")
                    .arg(failures.join(QLatin1Char('\n'))));
    return false;
}
