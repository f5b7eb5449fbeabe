#pragma once

// Tesseract's C interface, loaded the first time a conversion reads glyphs: Tesseract and what it
// links (Leptonica, curl and its TLS, libarchive, some fifty libraries) took most of the engine's
// start, and few documents have text in fonts without a Unicode map.

#include <tesseract/capi.h>

#include <QString>

namespace p2w {

struct TesseractLibrary
{
    decltype(&TessBaseAPICreate) create;
    decltype(&TessBaseAPIDelete) destroy;
    decltype(&TessBaseAPIInit2) init;
    decltype(&TessBaseAPIEnd) end;
    decltype(&TessBaseAPISetVariable) setVariable;
    decltype(&TessBaseAPISetPageSegMode) setPageSegMode;
    decltype(&TessBaseAPISetImage) setImage;
    decltype(&TessBaseAPISetSourceResolution) setSourceResolution;
    decltype(&TessBaseAPIRecognize) recognize;
    decltype(&TessBaseAPIClear) clear;
    decltype(&TessBaseAPIIsValidWord) isValidWord;
    decltype(&TessBaseAPIDetectOrientationScript) detectOrientationScript;
    decltype(&TessBaseAPIGetIterator) iterator;
    decltype(&TessResultIteratorDelete) deleteIterator;
    decltype(&TessResultIteratorNext) next;
    decltype(&TessResultIteratorGetUTF8Text) text;
    decltype(&TessResultIteratorGetPageIteratorConst) pageIterator;
    decltype(&TessPageIteratorBoundingBox) boundingBox;
    decltype(&TessDeleteText) deleteText;
    decltype(&TessMonitorCreate) createMonitor;
    decltype(&TessMonitorDelete) deleteMonitor;
    decltype(&TessMonitorSetCancelFunc) setCancelFunction;
    decltype(&TessMonitorSetCancelThis) setCancelThis;
    // OpenMP's, through Tesseract's: null where Tesseract is built without it.
    void (*setMaxActiveLevels)(int);
    void (*setDynamic)(int);
};

// The library, loaded on the first call (once per process); null when it cannot be, with the
// reason in *error.
const TesseractLibrary* tesseractLibrary(QString* error);

} // namespace p2w
