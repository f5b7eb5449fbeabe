/*
 * Picks the PDF worker for a task from its file's suffix. createWorker walks the choices table in
 * order and builds the worker of the first entry with a matching suffix. When no entry matches it
 * returns null, so the caller must handle that.
 */
#include "topdf/workers/ToPdfWorkerFactory.h"

#include "app/core/EbookFormats.h"
#include "app/core/PictureFormats.h"

#include "topdf/workers/ToPDFWorkerEbook.h"
#include "topdf/workers/ToPDFWorkerOffice.h"
#include "topdf/workers/ToPDFWorkerTIFF.h"
#include "topdf/workers/ToPDFWorkerWebPage.h"
#include "topdf/workers/ToPdfWorkerImages.h"

namespace {

template <typename Worker>
std::unique_ptr<IToPdfWorker> make(const ToPdfWorkerContext& context)
{
    return std::make_unique<Worker>(context);
}

struct Choice
{
    QStringList suffixes; // without the dot
    std::unique_ptr<IToPdfWorker> (*create)(const ToPdfWorkerContext&);
};

// Order matters. The first list holding a matching suffix wins, so a suffix listed in two entries
// goes to the earlier one.
const Choice choices[] = {
    {PictureFormats::suffixes(), &make<ToPdfWorkerImages>},
    {PictureFormats::tiffSuffixes(), &make<ToPDFWorkerTIFF>},
    {EbookFormats::suffixes(), &make<ToPDFWorkerEbook>},
    {{"html", "htm"}, &make<ToPDFWorkerWebPage>},
    {{"doc", "docx", "odt", "ods", "xls", "xlsx"}, &make<ToPDFWorkerOffice>},
};

} // namespace

std::unique_ptr<IToPdfWorker> createWorker(const ToPDFTask& task, const ToPdfWorkerContext& context)
{
    const QString path = task.file.filePath();
    for (const Choice& choice : choices) {
        for (const QString& suffix : choice.suffixes) {
            // The dot is part of the match and case is ignored. "Report.DOCX" picks the office
            // worker, while a path such as "mydocx" with no dot matches nothing.
            if (path.endsWith(QLatin1Char('.') + suffix, Qt::CaseInsensitive))
                return choice.create(context);
        }
    }
    return nullptr;
}
