// Gallery pictures of the "From PDF" tab: its table with rows, the format pop-up, the page-range
// panel, the page preview and the tab in the main window, idle and converting.
#include "app/Application.h"
#include "frompdf/model/FromPDFModel.h"
#include "frompdf/views/DocumentViewer.h"
#include "frompdf/views/ExportFormatListView.h"
#include "frompdf/views/FromPDFTable.h"
#include "frompdf/views/FromPDFView.h"
#include "frompdf/views/PageRangesView.h"
#include "tools/gallery/Gallery.h"
#include "ui/kit/TabWidget.h"
#include "ui/mainwindow/MainView.h"
#include "ui/widgets/MessageView.h"
#include "ui/widgets/ProgressControl.h"

#include <QCoreApplication>
#include <QDir>
#include <QPainter>
#include <QPdfWriter>

namespace {

FromPDFTask task(const QString& name, int pages, const QString& format, const PageRangeList& ranges = {})
{
    FromPDFTask task;
    // The file name is joined onto a fixed folder path; QFileInfo only records that path here, and
    // nothing in this helper creates or reads the file.
    task.file = QFileInfo(QStringLiteral("/home/user/Documents/") + name);
    task.pageCount = pages;
    task.setFormat(format);
    task.ranges = ranges;
    return task;
}

// Five rows in this order: index 0 has three page ranges, 1 is a one-page invoice, 2 is
// password-protected, 3 converts to png and 4 to wmf. The row selections below refer to these
// indices.
FromPDFTaskList sampleTasks()
{
    // The protected row keeps a page count of 0, and passwordRequired is set only after the helper
    // has built it.
    FromPDFTask locked = task(QStringLiteral("Bank statement March.pdf"), 0, QStringLiteral("doc"));
    locked.passwordRequired = true;
    return {task(QStringLiteral("Annual report 2023 with appendices and the auditor's letter.pdf"), 48,
                 QStringLiteral("docx"), {{1, 3}, {5, 5}, {12, 20}}),
            task(QStringLiteral("Invoice 0042.pdf"), 1, QStringLiteral("docx")),
            locked,
            task(QStringLiteral("Brochure.pdf"), 12, QStringLiteral("png")),
            task(QStringLiteral("Drawings.pdf"), 6, QStringLiteral("wmf"))};
}

// The message that ends a run in which one protected file was skipped, one was gone and a
// damaged one was converted after its repair.
QWidget* skippedAndRepairedMessage()
{
    // A fresh model holding just the protected task. Its notes reach the message only through the
    // skipped list that tasks() fills.
    FromPDFModel model;
    FromPDFTask locked = task(QStringLiteral("Bank statement March.pdf"), 0, QStringLiteral("docx"));
    locked.passwordRequired = true;
    model.add({locked});
    FileNotes skipped;
    // The list that tasks() returns is dropped. Only what it writes into skipped is used, and that
    // is passed to runMessage below.
    model.tasks(&skipped);
    FromPdfRunResult result;
    // Three files in all: the skipped one, the one under /nowhere that fails the source check, and
    // the repaired one.
    result.taskCount = 3;
    // The reason text comes from SourceFileCheck::problem for a path in a folder that is not
    // expected to exist, so the message shows the wording a run would give.
    result.failures = {{QStringLiteral("Invoice 0042.pdf"), SourceFileCheck::problem(QFileInfo(QStringLiteral("/nowhere/Invoice 0042.pdf")))}};
    // As the run words it.
    result.repaired = {{QStringLiteral("Annual report 2023.pdf"),
                        QCoreApplication::translate("FromPdfAlgorithm", "the file was damaged and has been repaired; pages found: %1")
                            .arg(3)}};
    return FromPDFView::runMessage(result, skipped, false, true);
}

FromPDFView* fromPdfView(MainView* window)
{
    // findChild searches every descendant and returns the first FromPDFView it meets, or null if
    // there is none. Callers dereference the result without checking.
    return window->findChild<FromPDFView*>();
}

// The main window on its "From PDF" tab with rows, the second one selected.
MainView* mainWindowWithRows()
{
    // The rows are added before the tab is made current and the window is shown. The short settle
    // then runs before selectRow(1), which picks the invoice row.
    auto* window = new MainView;
    FromPDFView* view = fromPdfView(window);
    view->model()->add(sampleTasks());
    window->findChild<TabWidget*>()->setCurrentIndex(MainView::FromPdfTab);
    window->show();
    settle(100);
    view->table()->selectRow(1);
    return window;
}

// The main window with the page-range panel slid in for the first row.
QWidget* mainWindowWithPageRanges()
{
    MainView* window = mainWindowWithRows();
    FromPDFView* view = fromPdfView(window);
    // Calls the click slot directly on the Pages cell of row 0, the row that has page ranges.
    // settle(700) then lets the panel finish sliding in before the picture is taken.
    view->onTableClicked(view->model()->index(0, FromPDFModel::PagesColumn));
    settle(700);
    return window;
}

// A few pages of text for the preview.
QString samplePdf()
{
    // A fixed name in the temp folder, so each call writes the sample over the previous one.
    const QString path = QDir::temp().filePath(QStringLiteral("quillgallery-preview.pdf"));
    QPdfWriter writer(path);
    writer.setPageSize(QPageSize(QPageSize::A5));
    // At 72 dpi one device unit is one point, so an A5 page is about 420 by 595 units. The text
    // boxes then sit 36 units from the left edge, and the body box runs from y 90 to y 510.
    writer.setResolution(72);
    QPainter painter(&writer);
    for (int page = 1; page <= 3; ++page) {
        // The writer already starts with one page, so a new page is opened only before pages 2 and
        // 3.
        if (page > 1)
            writer.newPage();
        QFont heading(QStringLiteral("DejaVu Serif"), 18, QFont::Bold);
        painter.setFont(heading);
        painter.drawText(QRect(36, 40, 340, 40), Qt::AlignLeft, QStringLiteral("Chapter %1").arg(page));
        painter.setFont(QFont(QStringLiteral("DejaVu Serif"), 10));
        painter.drawText(QRect(36, 90, 340, 420), Qt::TextWordWrap,
                         QStringLiteral("The river bent twice before it reached the mill, and the miller's daughter "
                                        "counted the boats that passed each morning. ")
                             .repeated(7));
    }
    // The file stays on disk after this returns, so the viewer can open it by path.
    return path;
}

} // namespace

QList<GalleryItem> fromPdfViewItems()
{
    return {
        {QStringLiteral("frompdf-table"),
         [] {
             auto* model = new FromPDFModel;
             model->add(sampleTasks());
             // The table does not take the model. Reparenting the model to the table ties its
             // deletion to the table's.
             auto* table = new FromPDFTable(model);
             model->setParent(table);
             table->setFixedWidth(631);
             // Row 3 is Brochure.pdf.
             table->selectRow(3);
             return static_cast<QWidget*>(table);
         },
         QSize(655, 260)},
        {QStringLiteral("frompdf-formatpopup"),
         [] {
             auto* popup = new ExportFormatListView;
             popup->setCurrentFormat(QStringLiteral("docx"));
             return static_cast<QWidget*>(popup);
         },
         QSize(), true},
        {QStringLiteral("frompdf-pageranges"),
         [] {
             auto* panel = new PageRangesView;
             panel->setFixedSize(547, 500);
             // The four ranges cover pages 1 to 3, page 5, pages 12 to 20 and pages 31 to 48; the
             // last one ends on the task's page count of 48.
             panel->setTask(0, task(QStringLiteral("Annual report.pdf"), 48, QStringLiteral("docx"),
                                    {{1, 3}, {5, 5}, {12, 20}, {31, 48}}));
             return static_cast<QWidget*>(panel);
         },
         QSize(571, 524)},
        {QStringLiteral("frompdf-message-skipped-repaired"), &skippedAndRepairedMessage, QSize(), true},
        {QStringLiteral("frompdf-message-skipped-repaired-de"), [] { return inGerman(&skippedAndRepairedMessage); }, QSize(), true},
        {QStringLiteral("frompdf-pageranges-outside"), [] { return static_cast<QWidget*>(PageRangesView::outsideMessage(20, 25, 14)); },
         QSize(), true},
        {QStringLiteral("frompdf-pageranges-outside-de"),
         [] { return inGerman([] { return static_cast<QWidget*>(PageRangesView::outsideMessage(20, 25, 14)); }); }, QSize(), true},
        {QStringLiteral("frompdf-preview"),
         [] {
             // Needs the Application instance to exist, since the viewer is given its service.
             auto* viewer = new DocumentViewer(Application::instance()->debenuService());
             // samplePdf() writes the file first, and then setDocument receives its path.
             viewer->setDocument(samplePdf(), QString());
             return static_cast<QWidget*>(viewer);
         },
         QSize(), true},
        {QStringLiteral("mainwindow-frompdf-empty"),
         [] {
             // No rows are added and the window is not shown: this is the idle, empty tab.
             auto* window = new MainView;
             window->findChild<TabWidget*>()->setCurrentIndex(MainView::FromPdfTab);
             return static_cast<QWidget*>(window);
         },
         QSize(), true},
        {QStringLiteral("mainwindow-frompdf"), [] { return static_cast<QWidget*>(mainWindowWithRows()); }, QSize(), true},
        {QStringLiteral("mainwindow-frompdf-de"), [] { return inGerman([] { return mainWindowWithRows(); }); }, QSize(),
         true},
        {QStringLiteral("mainwindow-frompdf-running"),
         [] {
             MainView* window = mainWindowWithRows();
             FromPDFView* view = fromPdfView(window);
             view->onStarted();
             ProgressControl* progress = view->progressControl();
             // The bar runs from 1 to 67 and stands at 24, which matches the "24 of 67 pages" in
             // the text. The text also reads 2 of 5 files, and sampleTasks has five rows.
             progress->setMinimum(1);
             progress->setMaximum(67);
             progress->setValue(24);
             // Uses the run's translation context, so the wording matches what a conversion
             // displays.
             progress->setText(QCoreApplication::translate("FromPdfAlgorithm", "%1 of %2 converting. %3 of %4 pages")
                                   .arg(2)
                                   .arg(5)
                                   .arg(24)
                                   .arg(67));
             settle(300);
             return static_cast<QWidget*>(window);
         },
         QSize(), true},
        {QStringLiteral("mainwindow-frompdf-pageranges"), &mainWindowWithPageRanges, QSize(), true},
        {QStringLiteral("mainwindow-frompdf-pageranges-de"), [] { return inGerman(&mainWindowWithPageRanges); }, QSize(),
         true},
    };
}
