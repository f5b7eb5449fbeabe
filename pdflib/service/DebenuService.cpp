/*
 * Serializes all use of one library instance behind a single mutex. The library acts on a selected
 * document and page, so each per-document method locks, selects by id through onDocument() or the
 * same steps written inline, and only then calls the library, so no other thread can change the
 * selection in between. Methods that work on files rather than open documents (decrypting,
 * extracting, merging lists) only hold the lock around their library calls. Ids come from open()
 * and newDocument() and are released by close(). An id that is not positive, or that the library
 * refuses, gives an empty or zero answer.
 */
#include "pdflib/service/DebenuService.h"

#include "pdflib/service/DibSection.h"

#include "app/core/FileSystem.h"
#include "app/core/Logger.h"
#include "app/core/ToolPaths.h"

#include <QMutexLocker>

#include <utility>

namespace {

// LoadFromFile's error code for a file that needs another password.
const int errorInvalidPassword = 404;

// Page box 2, dimensions 2 (width) and 3 (height).
const int pageBox = 2;
const int boxWidth = 2;
const int boxHeight = 3;

// Information keys.
const int keyAuthor = 1;
const int keyTitle = 2;
const int keyCreator = 5;
const int keyProducer = 6;

// The size of the selected page in whole points, turned with the page.
QSize selectedPageSize(DebenuPDFLibraryDLLQt1212& library)
{
    // int() truncates toward zero: a box of 612.9 by 792.4 gives 612 by 792, and with rotation 90
    // or 270 the result becomes 792 by 612.
    int width = int(library.GetPageBox(pageBox, boxWidth));
    int height = int(library.GetPageBox(pageBox, boxHeight));
    const int rotation = library.PageRotation();
    if (rotation == 90 || rotation == 270)
        std::swap(width, height);
    return QSize(width, height);
}

} // namespace

// The library is loaded from the path ToolPaths gives for PdfLibrary. Construction and destruction
// are both logged, so the instance's lifetime shows in the debug log.
DebenuService::DebenuService()
    : library(ToolPaths::path(ToolPaths::PdfLibrary))
{
    Logger::instance()->log(QLatin1String(Q_FUNC_INFO), Logger::Debug);
}

DebenuService::~DebenuService()
{
    Logger::instance()->log(QLatin1String(Q_FUNC_INFO), Logger::Debug);
}

bool DebenuService::select(int id)
{
    // Id 0, which DebenuDocument keeps after a failed or password-protected open, is rejected
    // without calling the library. A zero answer from SelectDocument also counts as a failed
    // selection.
    return id > 0 && library.SelectDocument(id) != 0;
}

template <typename Act> auto DebenuService::onDocument(int id, Act act) -> decltype(act())
{
    // The lock is held across both the selection and the action, so the action always runs on the
    // document it was given. When the selection fails, the result is value-initialized: 0 for int,
    // false for bool, an empty QString.
    QMutexLocker locker(&mutex);
    if (!select(id))
        return decltype(act())();
    return act();
}

int DebenuService::allPermissions()
{
    // Takes no lock itself and is called only from setProperties and encryptFile, which already
    // hold the mutex.
    return library.EncodePermissions(1, 1, 1, 1, 1, 1, 1, 1);
}

bool DebenuService::open(const QString& path, const QString& password, int& id, bool& passwordRequired)
{
    QMutexLocker locker(&mutex);
    // The id is read under the same lock as the load, so no other call can change the selection
    // between loading and reading it.
    if (library.LoadFromFile(path, password) == 1) {
        passwordRequired = false;
        id = library.SelectedDocument();
        return true;
    }
    const int code = library.LastErrorCode();
    Logger::instance()->log(QStringLiteral("Can not load file:%1. Error code:%2").arg(path).arg(code), Logger::Debug);
    // A wrong password still counts as opened (true), with passwordRequired set and id left
    // untouched, so the caller can ask for a password. Any other error returns false and leaves
    // both outputs as they were.
    if (code == errorInvalidPassword) {
        passwordRequired = true;
        return true;
    }
    return false;
}

int DebenuService::newDocument()
{
    QMutexLocker locker(&mutex);
    // The returned id is what DebenuDocument keeps and later passes to close().
    return library.NewDocument();
}

int DebenuService::close(int id)
{
    QMutexLocker locker(&mutex);
    // No select() here: RemoveDocument gets the id directly, under the lock.
    return library.RemoveDocument(id);
}

int DebenuService::pageCount(int id)
{
    return onDocument(id, [&] { return library.PageCount(); });
}

int DebenuService::pageWidth(int id)
{
    return onDocument(id, [&] { return int(library.PageWidth()); });
}

int DebenuService::pageHeight(int id)
{
    return onDocument(id, [&] { return int(library.PageHeight()); });
}

QSize DebenuService::pageSize(int id, int page)
{
    QMutexLocker locker(&mutex);
    // A refused id gives QSize(0, 0) rather than an invalid QSize, and the requested page is
    // selected before its box is read.
    if (!select(id))
        return QSize(0, 0);
    library.SelectPage(page);
    return selectedPageSize(library);
}

QImage DebenuService::renderPage(int id, int page, double dpi)
{
    QMutexLocker locker(&mutex);
    if (!select(id))
        return QImage();
    library.SelectPage(page);
    Logger::instance()->log(QLatin1String(Q_FUNC_INFO), Logger::Debug);

    // One pixel per point whatever the dpi: at 72 dpi the rendering fills the bitmap exactly.
    const QSize size = selectedPageSize(library);
    DibSection dib(size.width(), size.height());
    // If DibSection could not provide a bitmap, a null QImage is returned before any device
    // context is created.
    if (!dib.isValid())
        return QImage();

    HDC dc = dib.createMemoryDc();
    const int rendered = library.RenderPageToDC(dpi, page, dc);
    // The memory DC is released before the result is checked, so it is freed on both the success
    // and the failure path.
    dib.releaseMemoryDc(dc);
    if (rendered == 0) {
        // The untouched bitmap is black; a caller would show (and cache) it as the page.
        Logger::instance()->log(QStringLiteral("%1 render result: %2").arg(QLatin1String(Q_FUNC_INFO)).arg(rendered),
                                Logger::Debug);
        return QImage();
    }
    // The pixels die with the bitmap: copy them.
    return dib.toImage().copy();
}

int DebenuService::renderPageToFile(int id, double dpi, int page, int options, const QString& path)
{
    return onDocument(id, [&] { return library.RenderPageToFile(dpi, page, options, path); });
}

bool DebenuService::save(int id, const QString& path)
{
    // Only a SaveToFile answer of 1 counts as saved, and a refused id also gives false.
    return onDocument(id, [&] { return library.SaveToFile(path) == 1; });
}

bool DebenuService::setProperties(int id, DocumentProperties properties)
{
    QMutexLocker locker(&mutex);
    if (!select(id))
        return false;
    // All four information fields are written unconditionally, empty ones included. A refused id
    // returns false before any of them is written.
    library.SetInformation(keyAuthor, properties.author);
    library.SetInformation(keyTitle, properties.title);
    library.SetInformation(keyCreator, properties.creator);
    library.SetInformation(keyProducer, properties.producer);
    const int permissions = allPermissions();

    // Trimming means a password made only of spaces counts as no password: the document is left
    // unencrypted and the method returns true. Otherwise the same text goes into both password
    // arguments of Encrypt, with all permissions.
    const QString password = properties.password.trimmed();
    if (password.isEmpty())
        return true;
    // Encrypt counts as successful on any non-zero answer, whereas SaveToFile and LoadFromFile are
    // compared with 1.
    if (library.Encrypt(password, password, 1, permissions) != 0)
        return true;
    Logger::instance()->log(QStringLiteral("The document could not be encrypted.%1").arg(library.LastErrorCode()),
                            Logger::Error);
    return false;
}

QString DebenuService::title(int id)
{
    return onDocument(id, [&] { return library.GetInformation(keyTitle); });
}

int DebenuService::setPageDimensions(int id, double width, double height)
{
    return onDocument(id, [&] { return library.SetPageDimensions(width, height); });
}

int DebenuService::setPageSize(int id, const QString& paperName)
{
    return onDocument(id, [&] { return library.SetPageSize(paperName); });
}

int DebenuService::fontCount(int id)
{
    return onDocument(id, [&] { return library.FindFonts(); });
}

bool DebenuService::isEncrypted(int id)
{
    // A refused id also reads as not encrypted, because onDocument returns false.
    return onDocument(id, [&] { return library.SecurityInfo(0) == 1; });
}

bool DebenuService::securityInfo5Is6(int id)
{
    return onDocument(id, [&] { return library.SecurityInfo(5) == 6; });
}

bool DebenuService::wasRepaired(int id)
{
    return onDocument(id, [&] { return library.GetDocumentRepaired() == 1; });
}

int DebenuService::addImageFromFile(int id, const QString& path, int options)
{
    return onDocument(id, [&] { return library.AddImageFromFile(path, options); });
}

int DebenuService::selectImage(int id, int imageId)
{
    return onDocument(id, [&] { return library.SelectImage(imageId); });
}

int DebenuService::fitImage(int id, int imageId, double left, double top, double width, double height, int hAlign,
                            int vAlign, int rotate)
{
    return onDocument(id, [&] {
        library.SelectImage(imageId);
        return library.FitImage(left, top, width, height, hAlign, vAlign, rotate);
    });
}

int DebenuService::newPage(int id)
{
    return onDocument(id, [&] { return library.NewPage(); });
}

int DebenuService::selectPage(int id, int page)
{
    return onDocument(id, [&] { return library.SelectPage(page); });
}

int DebenuService::selectedPage(int id)
{
    return onDocument(id, [&] { return library.SelectedPage(); });
}

bool DebenuService::hasText(int id)
{
    return onDocument(id, [&] {
        // Pages are read from 1 to PageCount, stopping at the first one with non-empty
        // GetPageText(0). Text on page 1 costs a single extraction, a document without text reads
        // every page, and a document with no pages returns false. The last page visited stays
        // selected.
        const int count = library.PageCount();
        for (int page = 1; page <= count; ++page) {
            library.SelectPage(page);
            if (!library.GetPageText(0).isEmpty())
                return true;
        }
        return false;
    });
}

int DebenuService::mergeDocument(int id, int otherId)
{
    // The target document is selected first, then MergeDocument appends the document with otherId.
    // DebenuDocument::merge accepts only 1.
    return onDocument(id, [&] { return library.MergeDocument(otherId); });
}

int DebenuService::lastErrorCode()
{
    // The lock is taken anew here, so the code belongs to the library's most recent call,
    // whichever thread made it.
    QMutexLocker locker(&mutex);
    return library.LastErrorCode();
}

int DebenuService::decryptFile(const QString& input, const QString& output, const QString& password)
{
    QMutexLocker locker(&mutex);
    return library.DecryptFile(input, output, password);
}

int DebenuService::extractFilePages(const QString& input, const QString& password, const QString& output,
                                    const QString& rangeList)
{
    QMutexLocker locker(&mutex);
    return library.ExtractFilePages(input, password, output, rangeList);
}

int DebenuService::extractPages(const QString& input, const QString& password, const QString& output, int startPage,
                                int pageCount)
{
    QMutexLocker locker(&mutex);
    if (library.LoadFromFile(input, password) == 0)
        return 0;
    // The source id is kept before extracting so that the source can still be removed once the
    // selection has moved.
    const int source = library.SelectedDocument();
    if (library.ExtractPages(startPage, pageCount) == 0) {
        library.RemoveDocument(source);
        return 0;
    }
    // ExtractPages selected the new document of the extracted pages.
    const int saved = library.SaveToFile(output);
    // SaveToFile's answer is returned as it is, after both documents have been removed, so a
    // failed save still leaves nothing open.
    library.RemoveDocument(library.SelectedDocument());
    library.RemoveDocument(source);
    return saved;
}

int DebenuService::addToFileList(const QString& listName, const QString& fileName)
{
    QMutexLocker locker(&mutex);
    return library.AddToFileList(listName, fileName);
}

int DebenuService::encryptFile(const QString& input, const QString& output, const QString& password)
{
    QMutexLocker locker(&mutex);
    const QString trimmed = password.trimmed();
    // The trimmed password goes into both password arguments with all permissions, as in
    // setProperties. Unlike there, an empty password is still passed on.
    return library.EncryptFile(input, output, trimmed, trimmed, 1, allPermissions());
}

int DebenuService::extractFilePagesEx(const QString& input, const QString& password, const QString& output,
                                      const QString& rangeList, int options)
{
    QMutexLocker locker(&mutex);
    return library.ExtractFilePagesEx(input, password, output, rangeList, options);
}

int DebenuService::imagePageCount(const QString& path)
{
    QMutexLocker locker(&mutex);
    return library.GetImagePageCount(path);
}

int DebenuService::imageWidth(int id, int imageId)
{
    return onDocument(id, [&] {
        // Selecting the image inside the same locked action makes the width that of imageId, not
        // of an image that another call selected.
        library.SelectImage(imageId);
        return library.ImageWidth();
    });
}

int DebenuService::imageHeight(int id, int imageId)
{
    return onDocument(id, [&] {
        library.SelectImage(imageId);
        return library.ImageHeight();
    });
}

int DebenuService::imageHorizontalResolution(int id)
{
    return onDocument(id, [&] { return library.ImageHorizontalResolution(); });
}

int DebenuService::imageVerticalResolution(int id)
{
    return onDocument(id, [&] { return library.ImageVerticalResolution(); });
}

int DebenuService::mergeFileList(const QString& listName, const QString& output)
{
    QMutexLocker locker(&mutex);
    return library.MergeFileList(listName, output);
}

int DebenuService::mergeFileListFast(const QString& listName, const QString& output)
{
    QMutexLocker locker(&mutex);
    return library.MergeFileListFast(listName, output);
}

bool DebenuService::mergeFiles(const QStringList& files, const QString& output)
{
    // An empty file list or an empty output path returns false before the library is used.
    if (files.isEmpty() || output.isEmpty())
        return false;
    // A fresh unique list name keeps the files of separate calls from mixing, and the files are
    // added in the order given.
    const QString listName = FileSystem::createUniqueId();
    // One lock per library call: the list lives in the instance under its unique name.
    for (const QString& file : files) {
        QMutexLocker locker(&mutex);
        library.AddToFileList(listName, file);
    }
    QMutexLocker locker(&mutex);
    // Only a MergeFileList answer of 1 counts as a successful merge.
    return library.MergeFileList(listName, output) == 1;
}

int DebenuService::mergeTwoFiles(const QString& first, const QString& second, const QString& output)
{
    QMutexLocker locker(&mutex);
    return library.MergeFiles(first, second, output);
}

int DebenuService::objectCount(int id)
{
    return onDocument(id, [&] { return library.GetObjectCount(); });
}

int DebenuService::drawImage(int id, int imageId, double left, double top, double width, double height)
{
    return onDocument(id, [&] {
        library.SelectImage(imageId);
        // SetOrigin(1) is applied on each draw, so left and top are read against the same origin
        // whatever an earlier call set.
        library.SetOrigin(1);
        return library.DrawImage(left, top, width, height);
    });
}

int DebenuService::selectDocument(int id)
{
    QMutexLocker locker(&mutex);
    // Unlike select(), there is no id > 0 check, and the library's answer comes back unchanged.
    // The selection lasts only until another locked call selects a different document.
    return library.SelectDocument(id);
}
