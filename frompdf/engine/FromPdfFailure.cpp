/*
 * Maps the failure codes of the page-image export, the OCR converter and the PDF-to-Word component
 * onto one shared set of reasons, and gives each reason its translated text. The text table pairs
 * each reason with a source string marked by QT_TRANSLATE_NOOP under the "FromPdfFailure" context;
 * reasonText looks the reason up in the table. Each mapping returns None for success, and the OCR
 * and Word mappings also return None for a user stop or abort, so a stopped run is not reported as
 * a failure. Codes not listed fall to one catch-all reason per converter.
 */
#include "frompdf/engine/FromPdfFailure.h"

#include "app/core/FileNote.h"
#include "frompdf/engine/PageImageExport.h"
#include "frompdf/ocr/FromPDFOCR.h"
#include "platform/pdf2word/com/Pdf2WordLib.h"

namespace {

// None has no row in this table.
const ReasonText<FromPdfFailure::Reason> reasonTexts[] = {
    {FromPdfFailure::NotOpened, QT_TRANSLATE_NOOP("FromPdfFailure", "the PDF cannot be opened: it is damaged or no PDF")},
    {FromPdfFailure::PasswordRejected, QT_TRANSLATE_NOOP("FromPdfFailure", "the password does not open it")},
    {FromPdfFailure::Unreadable,
     QT_TRANSLATE_NOOP("FromPdfFailure", "the PDF or one of its pages cannot be read: it is damaged, or a page takes more "
                                         "time or memory than a page may")},
    {FromPdfFailure::PagesOutside, QT_TRANSLATE_NOOP("FromPdfFailure", "the pages chosen are not all in the document")},
    {FromPdfFailure::OutputNotWritten, QT_TRANSLATE_NOOP("FromPdfFailure", "the output file could not be written")},
    {FromPdfFailure::ConverterFailed, QT_TRANSLATE_NOOP("FromPdfFailure", "the PDF-to-Word converter failed")},
    {FromPdfFailure::OcrDataMissing, QT_TRANSLATE_NOOP("FromPdfFailure", "the OCR language data could not be loaded")},
    {FromPdfFailure::PageNotRendered, QT_TRANSLATE_NOOP("FromPdfFailure", "a page could not be rendered")},
    {FromPdfFailure::ImagesNotJoined,
     QT_TRANSLATE_NOOP("FromPdfFailure", "the pages could not be joined into one image (a JPEG or GIF image is at most "
                                         "65,535 pixels high)")},
    {FromPdfFailure::FormatNotRendered, QT_TRANSLATE_NOOP("FromPdfFailure", "pages cannot be saved as images of this format")},
};

} // namespace

QString FromPdfFailure::text(Reason reason)
{
    return reasonText("FromPdfFailure", reasonTexts, reason);
}

FromPdfFailure::Reason FromPdfFailure::ofImageExport(int error)
{
    switch (error) {
    case PageImageExport::NoError:
        return None;
    case PageImageExport::RenderRefused:
        return OutputNotWritten;
    case PageImageExport::JoinFailed:
        return ImagesNotJoined;
    case PageImageExport::UnknownFormat:
        return FormatNotRendered;
    // Any other PageImageExport code is taken as a page that did not render.
    default:
        return PageNotRendered;
    }
}

FromPdfFailure::Reason FromPdfFailure::ofOcr(int errorType)
{
    switch (errorType) {
    case FromPDFOCR::NoError:
    // Stopped is the user's stop, not a failure.
    case FromPDFOCR::Stopped:
        return None;
    case FromPDFOCR::LoadFailed:
        return NotOpened;
    case FromPDFOCR::PasswordFailed:
        return PasswordRejected;
    case FromPDFOCR::EngineFailed:
        return OcrDataMissing;
    case FromPDFOCR::PageFailed:
        return PageNotRendered;
    // Any OCR error type not listed is reported as output not written.
    default:
        return OutputNotWritten;
    }
}

FromPdfFailure::Reason FromPdfFailure::ofWord(HRESULT result)
{
    switch (result) {
    case S_OK:
    // An aborted conversion is treated like success: it reports no reason.
    case E_ABORT:
        return None;
    case PDF2WORD_E_OPEN:
        return Unreadable;
    case PDF2WORD_E_RANGE:
        return PagesOutside;
    case PDF2WORD_E_OUTPUT:
        return OutputNotWritten;
    // Any other HRESULT, including other failure codes, is reported as a converter failure.
    default:
        return ConverterFailed;
    }
}
