#pragma once

#include "platform/process/ChildProcess.h"

#include <QString>

// Why a to-PDF task made no PDF, as the run's closing message names it beside the file.
class ToPdfFailure
{
public:
    enum Reason {
        None,
        NotSupported,
        PictureUnreadable,
        PictureTooLarge,
        PictureNotDrawn,
        TiffUnreadable,
        OfficeFailed,
        OfficeOverMemory,
        WebPageFailed,
        BookUnreadable,
        BookFailed,
        TimedOut,
        WorkFilesNotWritten,
        IntermediateUnreadable,
        PropertiesNotSet,
        NotSaved,
    };

    // The reason in the user's language; empty for None.
    static QString text(Reason reason);
    // An outside program that ran past its time-out, or LibreOffice ended at its memory bound, is
    // named as such; any other failure as otherwise.
    static Reason ofProgram(const ChildProcess::Result& result, Reason otherwise);
    static Reason ofProgram(ChildProcess::Outcome outcome, Reason otherwise);
};
