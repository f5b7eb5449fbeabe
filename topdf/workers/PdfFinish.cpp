/*
 * Finishes PDFs that an outside program wrote. finishPdf opens the intermediate through the PDF
 * service, sets the task's properties on it and saves it as the target. deliverPdf either keeps a
 * merge part where it lies or sends any other task through finishPdf to its final path. The
 * failure reason travels back as a value from saveWithProperties to the worker, which passes it to
 * fail(). Every path through finishPdf removes the intermediate, and any failure removes the
 * target as well.
 */
#include "topdf/workers/PdfFinish.h"

#include "app/core/Logger.h"
#include "pdflib/service/DebenuDocument.h"
#include "topdf/workers/ToPdfOutput.h"

#include <QFile>

namespace {

void log(const QString& text, int level = Logger::Debug)
{
    Logger::instance()->log(text, level);
}

// Saves the opened intermediate as the target; None when the target opens.
ToPdfFailure::Reason saveWithProperties(DebenuDocument& document, const QSharedPointer<DebenuService>& service,
                                        const QString& target, const FileSettingsData& settings)
{
    // Without its password the file must not be written at all.
    if (!document.setProperties(ToPdfOutput::propertiesFor(settings, ToPdfOutput::productName()))) {
        log(QStringLiteral("Set properties [FAILED]"), Logger::Error);
        return ToPdfFailure::PropertiesNotSet;
    }
    log(QStringLiteral("Set properties [OK]"), Logger::Info);
    log(QStringLiteral("Save doc..."));
    // The saved file is opened again with the task's password, so a save that reports success but
    // leaves a file that will not open still counts as NotSaved.
    if (!document.save(target) || !ToPdfOutput::opensAsPdf(service, target, settings.password)) {
        log(QStringLiteral("Save document [FAILED]"), Logger::Error);
        return ToPdfFailure::NotSaved;
    }
    log(QStringLiteral("Save document [OK]"), Logger::Info);
    return ToPdfFailure::None;
}

} // namespace

ToPdfFailure::Reason finishPdf(const QSharedPointer<DebenuService>& service, const QString& intermediate,
                               const QString& target, const FileSettingsData& settings)
{
    log(QStringLiteral("Set properties..."));
    // Starts as NotSaved so that an empty target, which skips loading altogether, still returns a
    // reason.
    ToPdfFailure::Reason failure = ToPdfFailure::NotSaved;
    if (!target.isEmpty()) {
        DebenuDocument document(service, intermediate, QString(), false);
        // The intermediate is opened without a password; one that asks for a password is treated
        // like one that did not load.
        const bool opened = document.isLoaded() && !document.isPasswordRequired();
        if (!opened) {
            log(QStringLiteral("Load file. [FAILED]"), Logger::Error);
            failure = ToPdfFailure::IntermediateUnreadable;
        } else {
            failure = saveWithProperties(document, service, target, settings);
        }
    }
    // Removed whether or not the save worked.
    QFile::remove(intermediate);
    // A target may have been written before the check after saving failed; it goes so that no
    // half-finished PDF stays in the output folder.
    if (failure != ToPdfFailure::None)
        QFile::remove(target);
    return failure;
}

QString deliverPdf(const QSharedPointer<DebenuService>& service, const QString& intermediate, const ToPDFTask& task,
                   int saveMode, const QString& outputFolder, ToPdfFailure::Reason* failure)
{
    if (task.mergePart) {
        // Merge parts carry no password, so the check uses an empty one; a readable part stays in
        // its temporary place for the merge.
        if (ToPdfOutput::opensAsPdf(service, intermediate, QString()))
            return intermediate;
        QFile::remove(intermediate);
        *failure = ToPdfFailure::IntermediateUnreadable;
        return QString();
    }
    // finishPdf fails with NotSaved when this path is empty.
    const QString target = ToPdfOutput::finalPath(task, saveMode, outputFolder);
    *failure = finishPdf(service, intermediate, target, task.fileSettings);
    return *failure == ToPdfFailure::None ? target : QString();
}
