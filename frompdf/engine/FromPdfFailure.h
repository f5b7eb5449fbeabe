#pragma once

#include "platform/wintypes/WinTypes.h"

#include <QString>

// Why a from-PDF task did not write all of its outputs, as the run's closing message names it
// beside the file, and how the converters' own codes come to it.
class FromPdfFailure
{
public:
    enum Reason {
        None,
        NotOpened,
        PasswordRejected,
        Unreadable,
        PagesOutside,
        OutputNotWritten,
        ConverterFailed,
        OcrDataMissing,
        PageNotRendered,
        ImagesNotJoined,
        FormatNotRendered,
    };

    // The reason in the user's language; empty for None.
    static QString text(Reason reason);

    // The reason of a PageImageExport error, of a FromPDFOCR error type and of the PDF-to-Word
    // component's result (an HRESULT); None for their success.
    static Reason ofImageExport(int error);
    static Reason ofOcr(int errorType);
    static Reason ofWord(HRESULT result);
};
