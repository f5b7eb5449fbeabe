/*
 * Runs one library instance: its engine context, the documents it holds by id, the selected one,
 * and the byte buffers and results it hands out. Each document call finds the selected document
 * through current() and delegates to the page, info, render or IO helpers. A failure stores a code
 * in m_lastError through fail, which returns 0 for the caller to pass on. loadFromFile and
 * newDocument both register the document with addDocument, which also selects it.
 */
#include "platform/pdflibrary/LibraryInstance.h"

#include "platform/pdflibrary/DocumentIO.h"
#include "platform/pdflibrary/DocumentInfo.h"
#include "platform/pdflibrary/ErrorCodes.h"
#include "platform/pdflibrary/PageBoxes.h"
#include "platform/pdflibrary/PageImageFile.h"
#include "platform/pdflibrary/PageRender.h"

#include <atomic>

namespace dpl {

namespace {

// Document ids are unique across instances, so an id from one instance never names a document
// of another.
std::atomic<int> nextDocumentId{1};

// A4 in PDF points, used for a new document's first page and as the fallback size in newPage.
constexpr double a4Width = 595;
constexpr double a4Height = 842;

} // namespace

LibraryInstance::LibraryInstance()
    : m_context(qpmupdf::newContext())
    , m_ctx(m_context.get())
{
}

LibraryInstance::~LibraryInstance()
{
    // The documents go before the context they were made in.
    m_documents.clear();
}

const wchar_t* LibraryInstance::keepWideResult(std::wstring text)
{
    // The pointer returned stays valid only until m_wideResult is set or cleared again, as
    // notImplemented and internalFailure do.
    m_wideResult = std::move(text);
    return m_wideResult.c_str();
}

char* LibraryInstance::createBuffer(int length)
{
    auto buffer = std::make_unique<std::string>();
    buffer->reserve(size_t(std::max(length, 0)));
    // The handle is the address of the string object, not of its characters, and serves only as a
    // key into m_buffers; a negative length reserves nothing.
    char* handle = reinterpret_cast<char*>(buffer.get());
    m_buffers.emplace(handle, std::move(buffer));
    return handle;
}

int LibraryInstance::addToBuffer(char* buffer, const char* data, int length)
{
    auto found = m_buffers.find(buffer);
    // Unknown handles, negative lengths and null data with a non-zero length are refused; null
    // data with length 0 appends nothing and succeeds.
    if (found == m_buffers.end() || length < 0 || (length > 0 && !data))
        return 0;
    found->second->append(data, size_t(length));
    return 1;
}

int LibraryInstance::releaseBuffer(char* buffer)
{
    // Erasing destroys the string, so the handle is dead afterwards; an unknown handle gives 0.
    return m_buffers.erase(buffer) ? 1 : 0;
}

void LibraryInstance::notImplemented()
{
    m_lastError = NotImplemented;
    // Both results are emptied so that nothing from an earlier call is read after this failure.
    m_wideResult.clear();
    m_byteResult.clear();
}

void LibraryInstance::internalFailure()
{
    m_lastError = InternalError;
    m_wideResult.clear();
    m_byteResult.clear();
}

int LibraryInstance::fail(int code)
{
    // Returns 0 so that callers can write return fail(code); in getPageBox that becomes 0.0.
    m_lastError = code;
    return 0;
}

Document* LibraryInstance::current()
{
    auto found = m_documents.find(m_selected);
    if (found == m_documents.end()) {
        // Also reached when nothing is selected, m_selected being 0 after a failed selection or a
        // removal.
        fail(NoDocument);
        return nullptr;
    }
    return found->second.get();
}

int LibraryInstance::addDocument(pdf_document* pdf)
{
    auto document = std::make_unique<Document>(m_ctx, pdf);
    // Ids come from the counter shared by every instance, never from this instance's map.
    const int id = nextDocumentId++;
    m_documents.emplace(id, std::move(document));
    m_selected = id;
    return id;
}

int LibraryInstance::loadFromFile(const std::string& path, const std::string& password)
{
    pdf_document* pdf = nullptr;
    bool repaired = false;
    if (int error = openPdfFile(m_ctx, path, password, &pdf, &repaired))
        return fail(error);
    // The id addDocument returns was just inserted, so at() finds it.
    m_documents.at(addDocument(pdf))->repaired = repaired;
    return 1;
}

int LibraryInstance::newDocument()
{
    pdf_document* pdf = nullptr;
    if (!fzRun(m_ctx, [&] { pdf = pdf_create_document(m_ctx); }))
        return fail(InternalError);
    int page = 0;
    // The engine document has no owning Document yet, so it is dropped here when the first page
    // cannot be added.
    if (int error = appendBlankPage(m_ctx, pdf, a4Width, a4Height, &page)) {
        pdf_drop_document(m_ctx, pdf);
        return fail(error);
    }
    return addDocument(pdf);
}

int LibraryInstance::selectDocument(int id)
{
    if (!m_documents.count(id)) {
        // A failed selection leaves nothing selected, so later calls fail with NoDocument instead
        // of acting on the previous document.
        m_selected = 0;
        return fail(NoDocument);
    }
    m_selected = id;
    return 1;
}

int LibraryInstance::removeDocument(int id)
{
    if (!m_documents.erase(id))
        return fail(NoDocument);
    // Removing destroys the Document; deselecting it keeps current() from looking it up again.
    if (m_selected == id)
        m_selected = 0;
    return 1;
}

int LibraryInstance::pageCount()
{
    Document* document = current();
    return document ? document->pageCount() : 0;
}

int LibraryInstance::selectPage(int page)
{
    Document* document = current();
    if (!document)
        return 0;
    if (!document->hasPage(page))
        return fail(PageOutOfRange);
    document->selectedPage = page;
    return 1;
}

int LibraryInstance::selectedPage()
{
    Document* document = current();
    return document ? document->selectedPage : 0;
}

double LibraryInstance::pageWidth()
{
    // Dimension 2 is the crop box width and dimension 3 its height.
    return getPageBox(int(PageBoxType::Crop), 2);
}

double LibraryInstance::pageHeight()
{
    return getPageBox(int(PageBoxType::Crop), 3);
}

int LibraryInstance::pageRotation()
{
    Document* document = current();
    if (!document)
        return 0;
    int rotation = 0;
    if (int error = dpl::pageRotation(m_ctx, document->pdf(), document->selectedPage, &rotation))
        return fail(error);
    return rotation;
}

double LibraryInstance::getPageBox(int boxType, int dimension)
{
    Document* document = current();
    if (!document)
        return 0.0;
    // boxType must be 1 to 5 and dimension 0 to 5. For a box from (0,0) to (595,842), dimensions 0
    // to 5 give 0, 842, 595, 842, 595 and 0: left, top, width, height, right and bottom.
    if (boxType < 1 || boxType > 5 || dimension < 0 || dimension > 5)
        return fail(InvalidArgument);
    fz_rect box;
    if (int error = pageBox(m_ctx, document->pdf(), document->selectedPage, PageBoxType(boxType), &box))
        return fail(error);
    switch (dimension) {
    case 0: return box.x0;
    case 1: return box.y1;
    case 2: return box.x1 - box.x0;
    case 3: return box.y1 - box.y0;
    case 4: return box.x1;
    default: return box.y0;
    }
}

int LibraryInstance::setPageSize(const std::string& paperName)
{
    double width = 0;
    double height = 0;
    Document* document = current();
    if (!document)
        return 0;
    // The name is resolved here; setPageDimensions looks up the current document again.
    if (!paperSize(paperName, &width, &height))
        return fail(UnknownPaperName);
    return setPageDimensions(width, height);
}

int LibraryInstance::setPageDimensions(double width, double height)
{
    Document* document = current();
    if (!document)
        return 0;
    if (int error = dpl::setPageDimensions(m_ctx, document->pdf(), document->selectedPage, width, height))
        return fail(error);
    return 1;
}

int LibraryInstance::newPage()
{
    Document* document = current();
    if (!document)
        return 0;
    // The new page takes the size of the selected one.
    fz_rect box = {0, 0, float(a4Width), float(a4Height)};
    // The result of pageBox is not checked: the box starts as A4, and any width or height under
    // one point also falls back to A4.
    pageBox(m_ctx, document->pdf(), document->selectedPage, PageBoxType::Crop, &box);
    double width = box.x1 - box.x0;
    double height = box.y1 - box.y0;
    if (width < 1 || height < 1) {
        width = a4Width;
        height = a4Height;
    }
    int page = 0;
    if (int error = appendBlankPage(m_ctx, document->pdf(), width, height, &page))
        return fail(error);
    // The appended page becomes the selected one, and its number is returned.
    document->selectedPage = page;
    return page;
}

std::string LibraryInstance::getInformation(int key)
{
    std::string value;
    Document* document = current();
    if (!document)
        return value;
    if (int error = readInformation(m_ctx, document->pdf(), key, &value))
        fail(error);
    return value;
}

int LibraryInstance::setInformation(int key, const std::string& value)
{
    Document* document = current();
    if (!document)
        return 0;
    if (int error = writeInformation(m_ctx, document->pdf(), key, value))
        return fail(error);
    return 1;
}

int LibraryInstance::securityInfo(int item)
{
    Document* document = current();
    if (!document)
        return 0;
    int value = 0;
    if (!securityItem(m_ctx, document->pdf(), item, &value))
        return fail(InvalidArgument);
    return value;
}

int LibraryInstance::getDocumentRepaired()
{
    Document* document = current();
    return document && document->repaired ? 1 : 0;
}

int LibraryInstance::findFonts()
{
    Document* document = current();
    return document ? countFonts(m_ctx, document->pdf()) : 0;
}

std::string LibraryInstance::getPageText(int options)
{
    std::string text;
    Document* document = current();
    if (!document)
        return text;
    // Only option 0 is accepted.
    if (options != 0) {
        fail(InvalidArgument);
        return text;
    }
    if (int error = pageText(m_ctx, document->pdf(), document->selectedPage, &text))
        fail(error);
    return text;
}

int LibraryInstance::getObjectCount()
{
    Document* document = current();
    if (!document)
        return 0;
    int count = 0;
    // The cross-reference length counts object 0, the free-list head, so one is taken off; a throw
    // leaves count at 0, and max keeps an empty table from giving -1.
    fzRun(m_ctx, [&] { count = pdf_xref_len(m_ctx, document->pdf()) - 1; });
    return std::max(count, 0);
}

int LibraryInstance::renderPageToDC(double dpi, int page, HDC dc)
{
    Document* document = current();
    if (!document)
        return 0;
    if (!document->hasPage(page))
        return fail(PageOutOfRange);
    if (int error = renderPageToCanvas(m_ctx, document->pdf(), page, dpi, dc))
        return fail(error);
    return 1;
}

int LibraryInstance::renderPageToFile(double dpi, int page, int options, const std::string& path)
{
    Document* document = current();
    if (!document)
        return 0;
    if (!document->hasPage(page))
        return fail(PageOutOfRange);
    if (!isPageImageFormat(options))
        return fail(InvalidArgument);
    const int error = writePageImage(m_ctx, document->pdf(), page, dpi, PageImageFormat(options), path);
    // A file that cannot be created or replaced returns 2 with the code set, unlike the 0 of other
    // failures, so callers can tell an output problem apart.
    if (error == CannotOpenOutput || error == CannotReplaceOutput) {
        fail(error);
        return 2;
    }
    if (error)
        return fail(error);
    return 1;
}

} // namespace dpl
