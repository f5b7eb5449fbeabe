/*
 * Opens the Tesseract shared library at run time with dlopen and looks up each C function by name
 * into a TesseractLibrary table. load does this work once, and tesseractLibrary keeps its result
 * in a function-local static, so every later call gets the same table, or the same error, without
 * opening the library again. A missing required function fails the whole load and names the first
 * one missing; the two OpenMP functions may be absent and then stay null.
 */
#include "platform/pdf2word/engine/read/TesseractLibrary.h"

#include <dlfcn.h>

namespace p2w {

namespace {

// The outcome of one load: the function table, filled as far as the lookups got, and the reason it
// failed.
struct Loaded
{
    TesseractLibrary functions{};
    QString error; // empty when loaded
};

// Stores dlsym's result, null when absent, and records only the first missing name, so later
// misses do not overwrite it.
template <typename Function>
bool resolve(void* library, const char* name, Function* function, QString* missing)
{
    *function = reinterpret_cast<Function>(dlsym(library, name));
    if (!*function && missing->isEmpty())
        *missing = QString::fromLatin1(name);
    return *function != nullptr;
}

Loaded load()
{
    Loaded loaded;
    // Kept until the process ends: its engines may live on threads of other conversions.
    void* library = dlopen(QP_TESSERACT_LIBRARY, RTLD_NOW | RTLD_LOCAL);
    // dlerror gives the dynamic loader's reason, such as a library or dependency not found.
    if (!library) {
        loaded.error = QStringLiteral("Tesseract cannot be loaded: %1").arg(QString::fromLocal8Bit(dlerror()));
        return loaded;
    }
    TesseractLibrary& f = loaded.functions;
    QString missing;
    resolve(library, "TessBaseAPICreate", &f.create, &missing);
    resolve(library, "TessBaseAPIDelete", &f.destroy, &missing);
    resolve(library, "TessBaseAPIInit2", &f.init, &missing);
    resolve(library, "TessBaseAPIEnd", &f.end, &missing);
    resolve(library, "TessBaseAPISetVariable", &f.setVariable, &missing);
    resolve(library, "TessBaseAPISetPageSegMode", &f.setPageSegMode, &missing);
    resolve(library, "TessBaseAPISetImage", &f.setImage, &missing);
    resolve(library, "TessBaseAPISetSourceResolution", &f.setSourceResolution, &missing);
    resolve(library, "TessBaseAPIRecognize", &f.recognize, &missing);
    resolve(library, "TessBaseAPIClear", &f.clear, &missing);
    resolve(library, "TessBaseAPIIsValidWord", &f.isValidWord, &missing);
    resolve(library, "TessBaseAPIDetectOrientationScript", &f.detectOrientationScript, &missing);
    resolve(library, "TessBaseAPIGetIterator", &f.iterator, &missing);
    resolve(library, "TessResultIteratorDelete", &f.deleteIterator, &missing);
    resolve(library, "TessResultIteratorNext", &f.next, &missing);
    resolve(library, "TessResultIteratorGetUTF8Text", &f.text, &missing);
    resolve(library, "TessResultIteratorGetPageIteratorConst", &f.pageIterator, &missing);
    resolve(library, "TessPageIteratorBoundingBox", &f.boundingBox, &missing);
    resolve(library, "TessDeleteText", &f.deleteText, &missing);
    resolve(library, "TessMonitorCreate", &f.createMonitor, &missing);
    resolve(library, "TessMonitorDelete", &f.deleteMonitor, &missing);
    resolve(library, "TessMonitorSetCancelFunc", &f.setCancelFunction, &missing);
    resolve(library, "TessMonitorSetCancelThis", &f.setCancelThis, &missing);
    // One missing required symbol fails everything, so a table is handed out only with all its
    // required pointers set.
    if (!missing.isEmpty()) {
        loaded.error = QStringLiteral("Tesseract (%1) has no %2").arg(QLatin1String(QP_TESSERACT_LIBRARY), missing);
        return loaded;
    }
    // Names missing here are never reported; the pointers stay null, for the caller to check.
    QString optional;
    resolve(library, "omp_set_max_active_levels", &f.setMaxActiveLevels, &optional);
    resolve(library, "omp_set_dynamic", &f.setDynamic, &optional);
    return loaded;
}

} // namespace

const TesseractLibrary* tesseractLibrary(QString* error)
{
    // A function-local static is initialised once even when threads call at once; a failure is
    // kept as well, so it is never retried in this process.
    static const Loaded loaded = load();
    if (!loaded.error.isEmpty()) {
        *error = loaded.error;
        return nullptr;
    }
    return &loaded.functions;
}

} // namespace p2w
