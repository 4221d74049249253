/*
 * Builds the data module before the window that uses it and takes them down in reverse, reporting
 * failures through the message boxes passed in.
 */
#include "app/Startup.h"

#include "store/Error.h"
#include "ui/MessageBoxes.h"

std::optional<Program> startProgram(const QStringList& arguments, const DataFolders& folders,
                                    MessageBoxes& boxes) {
    Program program;
    try {
        // Only a store::Error from this construction becomes a message; the window is built
        // outside the try, so its exceptions reach the caller.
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

bool finishProgram(Program& program, MessageBoxes& boxes) {
    // The window was given a reference to the data, so it goes before the tables close.
    program.window.reset();
    const QStringList failures = program.data->closeAll();
    if (failures.isEmpty())
        return true;
    boxes.error(QStringLiteral("Some of your data could not be saved:\n\n%1")
                    .arg(failures.join(QLatin1Char('\n'))));
    return false;
}
