/*
 * Turns failure reasons into text for the closing message, and maps an outside program's outcome
 * to a reason. The table pairs each reason with a text marked by QT_TRANSLATE_NOOP in the
 * "ToPdfFailure" context; these texts are only marked for translation here. reasonText is given
 * the same context.
 */
#include "topdf/workers/ToPdfFailure.h"

#include "app/core/FileNote.h"
#include "platform/libreoffice/LibreOfficeRunner.h"

namespace {

// Each Reason except None has exactly one entry here.
const ReasonText<ToPdfFailure::Reason> reasonTexts[] = {
    {ToPdfFailure::NotSupported, QT_TRANSLATE_NOOP("ToPdfFailure", "its format cannot be converted to PDF")},
    {ToPdfFailure::PictureUnreadable,
     QT_TRANSLATE_NOOP("ToPdfFailure", "the picture cannot be read whole: it is cut short, damaged or of another kind")},
    {ToPdfFailure::PictureTooLarge, QT_TRANSLATE_NOOP("ToPdfFailure", "the picture has more pixels than can be converted")},
    {ToPdfFailure::PictureNotDrawn, QT_TRANSLATE_NOOP("ToPdfFailure", "the picture could not be placed on the page")},
    {ToPdfFailure::TiffUnreadable, QT_TRANSLATE_NOOP("ToPdfFailure", "the pages of the TIFF file cannot be read")},
    {ToPdfFailure::OfficeFailed, QT_TRANSLATE_NOOP("ToPdfFailure", "LibreOffice could not convert the document")},
    {ToPdfFailure::OfficeOverMemory, QT_TRANSLATE_NOOP("ToPdfFailure", "LibreOffice needed more than %1 GB of memory to convert it")},
    {ToPdfFailure::WebPageFailed, QT_TRANSLATE_NOOP("ToPdfFailure", "the web page could not be converted")},
    {ToPdfFailure::BookUnreadable,
     QT_TRANSLATE_NOOP("ToPdfFailure", "the book gives no page: it is damaged, encrypted, too large, or no book of its kind")},
    {ToPdfFailure::BookFailed, QT_TRANSLATE_NOOP("ToPdfFailure", "the book could not be converted")},
    {ToPdfFailure::TimedOut, QT_TRANSLATE_NOOP("ToPdfFailure", "the conversion took longer than a file of its size may take")},
    {ToPdfFailure::WorkFilesNotWritten, QT_TRANSLATE_NOOP("ToPdfFailure", "the work files could not be written")},
    {ToPdfFailure::IntermediateUnreadable, QT_TRANSLATE_NOOP("ToPdfFailure", "the PDF made of it could not be opened")},
    {ToPdfFailure::PropertiesNotSet, QT_TRANSLATE_NOOP("ToPdfFailure", "the title, publisher or password could not be set")},
    {ToPdfFailure::NotSaved, QT_TRANSLATE_NOOP("ToPdfFailure", "the PDF could not be saved in the output folder")},
};

} // namespace

QString ToPdfFailure::text(Reason reason)
{
    const QString text = reasonText("ToPdfFailure", reasonTexts, reason);
    // The byte limit is shifted right by 30 bits to give whole gigabytes, rounded down. For
    // example, 8589934592 >> 30 = 8, and a limit of 6.5 GB shows as 6.
    return reason == OfficeOverMemory ? text.arg(LibreOfficeRunner::memoryLimitBytes >> 30) : text;
}

ToPdfFailure::Reason ToPdfFailure::ofProgram(const ChildProcess::Result& result, Reason otherwise)
{
    // Only the outcome counts; the exit code is not looked at here.
    return ofProgram(result.outcome, otherwise);
}

ToPdfFailure::Reason ToPdfFailure::ofProgram(ChildProcess::Outcome outcome, Reason otherwise)
{
    // OverMemory becomes OfficeOverMemory whatever program ran. Finished and every other outcome
    // fall to otherwise.
    switch (outcome) {
    case ChildProcess::Outcome::TimedOut:
        return TimedOut;
    case ChildProcess::Outcome::OverMemory:
        return OfficeOverMemory;
    default:
        return otherwise;
    }
}
