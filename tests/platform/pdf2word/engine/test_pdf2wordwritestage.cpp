// The write stage alone, on a flowing document built by hand: the DOCX and ODT packages it writes
// are read back with unzip, as a reader opens them. Every XML part is well-formed (text with
// markup characters and a control character in it), every part has its content type or manifest
// entry, every relationship and picture reference names a part that is there, the text comes in
// reading order, and a table keeps its grid with the cells its spans cover. What places the text
// where the source had it (space, breaks, widths, tab stops, page numbers) reaches both formats.

#include "platform/mupdf/FitzContext.h"
#include "platform/pdf2word/engine/write/Outputs.h"
#include "platform/pdf2word/engine/write/XmlPart.h"

#include <QBuffer>
#include <QImage>
#include <QProcess>
#include <QRegularExpression>
#include <QSet>
#include <QTemporaryDir>
#include <QXmlStreamReader>
#include <QtEndian>
#include <QtTest>

using namespace p2w;

namespace {

QByteArray unzip(const QStringList& arguments)
{
    QProcess process;
    process.start(QStringLiteral("unzip"), arguments);
    process.waitForFinished();
    return process.exitCode() == 0 ? process.readAllStandardOutput() : QByteArray();
}

QStringList entries(const QString& package)
{
    return QString::fromUtf8(unzip({QStringLiteral("-Z1"), package})).split(QLatin1Char('\n'), Qt::SkipEmptyParts);
}

// unzip takes the name as a pattern: a bracket ("[Content_Types].xml") stands for itself in brackets.
QByteArray entry(const QString& package, QString name)
{
    return unzip({QStringLiteral("-p"), package, name.replace(QLatin1Char('['), QStringLiteral("[[]"))});
}

FlowRun run(const QString& text, bool bold = false)
{
    FlowRun result;
    result.text = text;
    result.font = QStringLiteral("Liberation Serif");
    result.size = 11;
    result.bold = bold;
    return result;
}

FlowBlock paragraph(const QList<FlowRun>& runs, Align align = Align::Left)
{
    FlowBlock block;
    block.runs = runs;
    block.align = align;
    return block;
}

FlowCell cell(int row, int column, const QString& text, int rowSpan = 1, int columnSpan = 1)
{
    FlowCell result;
    result.row = row;
    result.column = column;
    result.rowSpan = rowSpan;
    result.columnSpan = columnSpan;
    result.paragraphs << paragraph({run(text)});
    return result;
}

// A small dark blue PNG picture placed as large as size (points).
FlowImage pngImage(const QSizeF& size)
{
    QImage picture(8, 6, QImage::Format_RGB32);
    picture.fill(Qt::darkBlue);
    FlowImage image;
    QBuffer buffer(&image.data);
    buffer.open(QIODevice::WriteOnly);
    picture.save(&buffer, "PNG");
    image.type = QStringLiteral("png");
    image.width = size.width();
    image.height = size.height();
    return image;
}

// A running head with markup characters and the page number; a heading, a paragraph of several runs with markup characters, a control character, doubled
// spaces and a tab; a table whose header spans two columns and whose first column spans two rows;
// a picture; and a last paragraph.
FlowDocument harbourReport()
{
    FlowDocument document;
    document.pageSize = QSizeF(595, 842);
    document.title = QStringLiteral("Harbour & report");
    FlowFont font;
    font.name = QStringLiteral("Liberation Serif");
    font.family = FlowFont::Roman;
    document.fonts << font;
    document.header.text = QStringLiteral("Harbour & <Co> \x01Ltd");
    document.header.pageNumber = true;
    document.blocks << paragraph({run(QStringLiteral("Harbour report"), true)}, Align::Center);
    document.blocks << paragraph({run(QStringLiteral("Ships & boats <in> \"port\"")), run(QStringLiteral(" two  spaces\ttab")),
                                  run(QStringLiteral(" end\x01."), true)},
                                 Align::Justify);

    FlowTable table;
    table.columnWidths = {150, 100, 100};
    table.rows = 3;
    table.cells << cell(0, 0, QStringLiteral("Vessel")) << cell(0, 1, QStringLiteral("Berth"), 1, 2)
                << cell(1, 0, QStringLiteral("Aurora"), 2) << cell(1, 1, QStringLiteral("North")) << cell(1, 2, QStringLiteral("4"))
                << cell(2, 1, QStringLiteral("South")) << cell(2, 2, QStringLiteral("9"));
    document.tables << table;
    FlowBlock tableBlock;
    tableBlock.kind = FlowBlock::Table;
    tableBlock.table = 0;
    document.blocks << tableBlock;

    document.images << pngImage(QSizeF(80, 60));
    FlowBlock imageBlock;
    imageBlock.kind = FlowBlock::Image;
    imageBlock.image = 0;
    document.blocks << imageBlock;
    document.blocks << paragraph({run(QStringLiteral("Last line."))});
    return document;
}

const QStringList kReadingOrder = {QStringLiteral("Harbour report"),
                                   QStringLiteral("Ships & boats <in> \"port\" two  spaces\ttab end."),
                                   QStringLiteral("Vessel"),
                                   QStringLiteral("Berth"),
                                   QStringLiteral("Aurora"),
                                   QStringLiteral("North"),
                                   QStringLiteral("4"),
                                   QStringLiteral("South"),
                                   QStringLiteral("9"),
                                   QStringLiteral("Last line.")};

const QString kHeader = QStringLiteral("Harbour & <Co> Ltd\t");

// Reads the whole part; empty when it is no well-formed XML.
QString xmlError(const QByteArray& xml)
{
    QXmlStreamReader reader(xml);
    while (!reader.atEnd())
        reader.readNext();
    return reader.hasError() ? reader.errorString() : QString();
}

// The paragraphs' texts in document order, empty ones left out. paragraph names the paragraph
// elements, text the elements whose characters are the text; tab, space and count the elements
// standing for a tab and for spaces (and the attribute counting them).
QStringList paragraphTexts(const QByteArray& xml, const QStringList& paragraphs, const QString& text, const QString& tab,
                           const QString& space = QString())
{
    QStringList result;
    QStringList open; // the text of each paragraph open around the reader, innermost last
    int inText = 0;
    int inStops = 0; // inside a paragraph's tab stops (DOCX w:tabs), whose w:tab elements are no tabs
    QXmlStreamReader reader(xml);
    while (!reader.atEnd()) {
        reader.readNext();
        const QString name = reader.qualifiedName().toString();
        if (reader.isStartElement()) {
            if (paragraphs.contains(name))
                open << QString();
            else if (name == text)
                ++inText;
            else if (name == QLatin1String("w:tabs"))
                ++inStops;
            else if (!open.isEmpty() && name == tab && inStops == 0)
                open.last() += QLatin1Char('\t');
            else if (!open.isEmpty() && name == space)
                open.last() += QString(qMax(1, reader.attributes().value(QStringLiteral("text:c")).toInt()), QLatin1Char(' '));
        } else if (reader.isEndElement()) {
            if (paragraphs.contains(name) && !open.isEmpty()) {
                const QString done = open.takeLast();
                if (!done.isEmpty())
                    result << done;
            } else if (name == text) {
                --inText;
            } else if (name == QLatin1String("w:tabs")) {
                --inStops;
            }
        } else if (reader.isCharacters() && !open.isEmpty() && (inText > 0 || text.isEmpty())) {
            open.last() += reader.text().toString();
        }
    }
    return result;
}

// The number of cells (elements named cell) in each row (elements named row).
QList<int> cellsPerRow(const QByteArray& xml, const QString& row, const QString& cell)
{
    QList<int> result;
    QXmlStreamReader reader(xml);
    while (!reader.atEnd()) {
        reader.readNext();
        if (!reader.isStartElement())
            continue;
        if (reader.qualifiedName() == row)
            result << 0;
        else if (reader.qualifiedName() == cell && !result.isEmpty())
            ++result.last();
    }
    return result;
}

// The values of an attribute on every element of that name.
QStringList attributeValues(const QByteArray& xml, const QString& element, const QString& attribute)
{
    QStringList result;
    QXmlStreamReader reader(xml);
    while (!reader.atEnd()) {
        reader.readNext();
        if (reader.isStartElement() && (element.isEmpty() || reader.qualifiedName() == element)
            && reader.attributes().hasAttribute(attribute))
            result << reader.attributes().value(attribute).toString();
    }
    return result;
}

// A paragraph with a crossed-out word, and a table whose cells set their text at the top, in the
// middle (a crossed-out word in it) and at the bottom.
FlowDocument crossedOutNotes()
{
    FlowDocument document;
    document.pageSize = QSizeF(595, 842);
    FlowRun struck = run(QStringLiteral("withdrawn"));
    struck.strikeColor = 0;
    document.blocks << paragraph({run(QStringLiteral("Motion ")), struck, run(QStringLiteral(" today."))});
    FlowTable table;
    table.columnWidths = {100, 100, 100};
    table.rows = 1;
    table.rowHeights = {60};
    table.cells << cell(0, 0, QStringLiteral("Top")) << cell(0, 1, QString()) << cell(0, 2, QStringLiteral("Low"));
    table.cells[1].paragraphs = {paragraph({run(QStringLiteral("Middle ")), struck})};
    table.cells[1].vertical = CellAlign::Middle;
    table.cells[2].vertical = CellAlign::Bottom;
    document.tables << table;
    FlowBlock tableBlock;
    tableBlock.kind = FlowBlock::Table;
    tableBlock.table = 0;
    document.blocks << tableBlock;
    return document;
}

// The texts of the elements of that name holding the marker (an element or attribute text) in
// their XML, in order: the runs crossed out, the cells set in the middle.
QStringList textsMarked(const QByteArray& xml, const QString& element, const QString& marker)
{
    QStringList result;
    const QRegularExpression pattern(QStringLiteral("<%1[ >].*?</%1>").arg(element), QRegularExpression::DotMatchesEverythingOption);
    for (auto it = pattern.globalMatch(QString::fromUtf8(xml)); it.hasNext();) {
        const QString piece = it.next().captured();
        if (piece.contains(marker))
            result << QString(piece).remove(QRegularExpression(QStringLiteral("<[^>]*>"))).trimmed();
    }
    return result;
}

// A table of contents as a source's page has it: a table first, below space; a title of two lines
// broken on purpose, a line set wider than its font with a word the page broke at a line's end, a
// heading led by dots to its page, a line
// with a picture; the pages numbered from 251 in the footer ("- 251 -"), at the right, 30 points
// from the page's foot; a running head of two pieces.
FlowDocument contentsPage()
{
    FlowDocument document = harbourReport();
    document.header = FlowMargin();
    document.header.text = QStringLiteral("Annual report\t\tHarbour board");
    document.footer.pageNumber = true;
    document.footer.numberBefore = QStringLiteral("- ");
    document.footer.numberAfter = QStringLiteral(" -");
    document.footer.align = Align::Right;
    document.footer.distance = 30;
    document.numbering.first = 251;
    FlowBlock table = document.blocks[2];
    table.spaceBefore = 40;
    FlowBlock title = paragraph({run(QStringLiteral("Creating a Radio Check Box\nAcroForm Sample"))}, Align::Center);
    FlowBlock wide = paragraph({run(QString::fromUtf8("Set wide by the harbour mas\u00ADter"))});
    wide.runs.front().scale = 1.25;
    FlowBlock heading = paragraph({run(QStringLiteral("Introduction \t11"))});
    heading.leaderTab = 400;
    heading.leftIndent = 20;
    FlowBlock pictured = paragraph({run(QStringLiteral("Logo ")), run(QString())});
    pictured.runs.back().image = 0;
    pictured.lineSpacing = 14;
    document.blocks = {table, title, wide, heading, pictured};
    return document;
}

} // namespace

class Pdf2WordWriteStageTest : public QObject
{
    Q_OBJECT

    qpmupdf::ContextPtr m_context = qpmupdf::newContext();
    QTemporaryDir m_folder;

    // Checks the package's ZIP and that each of its XML parts is well-formed.
    void checkPackage(const QString& path)
    {
        QVERIFY2(!unzip({QStringLiteral("-tq"), path}).isEmpty(), "the package passes unzip's test");
        for (const QString& name : entries(path)) {
            if (name.endsWith(QLatin1String(".xml")) || name.endsWith(QLatin1String(".rels")))
                QVERIFY2(xmlError(entry(path, name)).isEmpty(), qPrintable(name + QLatin1String(": ") + xmlError(entry(path, name))));
        }
    }

private slots:
    void initTestCase()
    {
        QVERIFY(m_context);
        QVERIFY(m_folder.isValid());
    }

    // A part declares UTF-8 and is UTF-8: letters beyond ASCII, beyond the basic plane (a
    // surrogate pair in the text) and characters XML escapes read back as written.
    void xmlPartsAreUtf8()
    {
        const QString text = QStringLiteral("Gr\u00F6\u00DFe \u2013 \u6C34 \U0001F600 <a & b>");
        for (const bool standalone : {true, false}) {
            XmlPart part(standalone);
            part.writer().writeStartElement(QStringLiteral("t"));
            part.writer().writeAttribute(QStringLiteral("val"), text);
            part.writer().writeCharacters(text);
            const QByteArray bytes = part.finish();
            QVERIFY2(bytes.startsWith(standalone ? "<?xml version=\"1.0\" encoding=\"UTF-8\" standalone=\"yes\"?><t "
                                                 : "<?xml version=\"1.0\" encoding=\"UTF-8\"?><t "),
                     bytes.constData());
            QVERIFY(bytes.contains(text.left(12).toUtf8()));
            QXmlStreamReader reader(bytes);
            QVERIFY(reader.readNextStartElement());
            QCOMPARE(reader.attributes().value(QStringLiteral("val")).toString(), text);
            QCOMPARE(reader.readElementText(), text);
        }
    }

    void docxReadsBack()
    {
        const QString path = m_folder.filePath(QStringLiteral("report.docx"));
        QString error;
        QVERIFY2(writeDocx(m_context.get(), harbourReport(), path, &error), qPrintable(error));
        checkPackage(path);
        if (QTest::currentTestFailed())
            return;
        const QStringList names = entries(path);

        // Every part has a content type: by its name, or by its suffix.
        const QByteArray types = entry(path, QStringLiteral("[Content_Types].xml"));
        const QStringList overrides = attributeValues(types, QStringLiteral("Override"), QStringLiteral("PartName"));
        const QStringList suffixes = attributeValues(types, QStringLiteral("Default"), QStringLiteral("Extension"));
        for (const QString& name : names) {
            if (name != QLatin1String("[Content_Types].xml"))
                QVERIFY2(overrides.contains(QLatin1Char('/') + name) || suffixes.contains(QFileInfo(name).suffix()), qPrintable(name));
        }
        QVERIFY(overrides.contains(QStringLiteral("/word/document.xml")));

        // The document's relationships name parts that are there, and the picture it shows is
        // one of them, with the picture's bytes.
        const QByteArray relationships = entry(path, QStringLiteral("word/_rels/document.xml.rels"));
        const QStringList ids = attributeValues(relationships, QStringLiteral("Relationship"), QStringLiteral("Id"));
        for (const QString& target : attributeValues(relationships, QStringLiteral("Relationship"), QStringLiteral("Target")))
            QVERIFY2(names.contains(QStringLiteral("word/") + target), qPrintable(target));
        const QByteArray body = entry(path, QStringLiteral("word/document.xml"));
        const QStringList shown = attributeValues(body, QString(), QStringLiteral("r:embed"));
        QCOMPARE(shown.size(), 1);
        QVERIFY(ids.contains(shown.front()));
        QCOMPARE(entry(path, QStringLiteral("word/media/image1.png")), harbourReport().images.front().data);

        QCOMPARE(paragraphTexts(body, {QStringLiteral("w:p")}, QStringLiteral("w:t"), QStringLiteral("w:tab")), kReadingOrder);
        const QStringList head = paragraphTexts(entry(path, QStringLiteral("word/header1.xml")), {QStringLiteral("w:p")}, QStringLiteral("w:t"),
                                                QStringLiteral("w:tab"));
        QVERIFY2(head.value(0).startsWith(kHeader), qPrintable(head.join(QLatin1Char('|'))));
        // The header's second cell spans two grid columns; Aurora's cell goes on in the row below.
        QCOMPARE(cellsPerRow(body, QStringLiteral("w:tr"), QStringLiteral("w:tc")), QList<int>({2, 3, 3}));
        QCOMPARE(attributeValues(body, QStringLiteral("w:gridSpan"), QStringLiteral("w:val")), QStringList({QStringLiteral("2")}));
        QCOMPARE(attributeValues(body, QStringLiteral("w:vMerge"), QStringLiteral("w:val")), QStringList({QStringLiteral("restart")}));
        QCOMPARE(body.count("<w:vMerge/>"), 1);
    }

    void odtReadsBack()
    {
        const QString path = m_folder.filePath(QStringLiteral("report.odt"));
        QString error;
        QVERIFY2(writeOdt(m_context.get(), harbourReport(), path, &error), qPrintable(error));
        checkPackage(path);
        if (QTest::currentTestFailed())
            return;
        const QStringList names = entries(path);

        // The media type comes first and stored, so that a reader can tell the package's kind from
        // its first bytes.
        QCOMPARE(names.value(0), QStringLiteral("mimetype"));
        QCOMPARE(entry(path, QStringLiteral("mimetype")), QByteArray("application/vnd.oasis.opendocument.text"));
        QFile file(path);
        QVERIFY(file.open(QIODevice::ReadOnly));
        const QByteArray header = file.read(30);
        QCOMPARE(header.size(), 30);
        QCOMPARE(qFromLittleEndian<quint16>(header.constData() + 8), quint16(0)); // stored
        const int skip = qFromLittleEndian<quint16>(header.constData() + 26) + qFromLittleEndian<quint16>(header.constData() + 28);
        QCOMPARE(file.read(skip).left(8), QByteArray("mimetype"));
        QCOMPARE(file.read(39), QByteArray("application/vnd.oasis.opendocument.text"));

        // The manifest lists every part, and the picture the text shows is one of them.
        const QByteArray manifest = entry(path, QStringLiteral("META-INF/manifest.xml"));
        const QStringList listed = attributeValues(manifest, QStringLiteral("manifest:file-entry"), QStringLiteral("manifest:full-path"));
        for (const QString& name : names) {
            if (name != QLatin1String("mimetype") && name != QLatin1String("META-INF/manifest.xml"))
                QVERIFY2(listed.contains(name), qPrintable(name));
        }
        const QByteArray content = entry(path, QStringLiteral("content.xml"));
        const QStringList shown = attributeValues(content, QStringLiteral("draw:image"), QStringLiteral("xlink:href"));
        QCOMPARE(shown.size(), 1);
        QCOMPARE(entry(path, shown.front()), harbourReport().images.front().data);

        QCOMPARE(paragraphTexts(content, {QStringLiteral("text:p"), QStringLiteral("text:h")}, QString(), QStringLiteral("text:tab"),
                                QStringLiteral("text:s")),
                 kReadingOrder);
        const QStringList margins = paragraphTexts(entry(path, QStringLiteral("styles.xml")), {QStringLiteral("text:p")}, QString(),
                                                   QStringLiteral("text:tab"), QStringLiteral("text:s"));
        QVERIFY2(margins.value(0).startsWith(kHeader), qPrintable(margins.join(QLatin1Char('|'))));
        // Each row has a place for every grid column: a cell, or a covered one under a span.
        QCOMPARE(cellsPerRow(content, QStringLiteral("table:table-row"), QStringLiteral("table:table-cell")), QList<int>({2, 3, 2}));
        QCOMPARE(cellsPerRow(content, QStringLiteral("table:table-row"), QStringLiteral("table:covered-table-cell")), QList<int>({1, 0, 1}));
        QCOMPARE(attributeValues(content, QStringLiteral("table:table-cell"), QStringLiteral("table:number-columns-spanned")),
                 QStringList({QStringLiteral("2")}));
        QCOMPARE(attributeValues(content, QStringLiteral("table:table-cell"), QStringLiteral("table:number-rows-spanned")),
                 QStringList({QStringLiteral("2")}));
    }
    // A crossed-out word stays crossed out, alone, in each format, also in a cell; a cell that
    // sets its text in the middle or at the bottom keeps it there.
    void crossedOutWordsAndLowCellsReadBack()
    {
        const FlowDocument document = crossedOutNotes();
        QString error;
        const QString docx = m_folder.filePath(QStringLiteral("notes.docx"));
        QVERIFY2(writeDocx(m_context.get(), document, docx, &error), qPrintable(error));
        const QByteArray body = entry(docx, QStringLiteral("word/document.xml"));
        QCOMPARE(textsMarked(body, QStringLiteral("w:r"), QStringLiteral("<w:strike/>")),
                 QStringList({QStringLiteral("withdrawn"), QStringLiteral("withdrawn")}));
        QCOMPARE(attributeValues(body, QStringLiteral("w:vAlign"), QStringLiteral("w:val")),
                 QStringList({QStringLiteral("center"), QStringLiteral("bottom")}));

        const QString odt = m_folder.filePath(QStringLiteral("notes.odt"));
        QVERIFY2(writeOdt(m_context.get(), document, odt, &error), qPrintable(error));
        const QByteArray content = entry(odt, QStringLiteral("content.xml"));
        // One text style crosses out, and the two crossed-out words are set in it.
        const QRegularExpression struckStyle(QStringLiteral("<style:style style:name=\"([^\"]+)\"[^>]*>(?:(?!</style:style>).)*"
                                                            "text-line-through-style=\"solid\""),
                                             QRegularExpression::DotMatchesEverythingOption);
        QStringList struckNames;
        for (auto it = struckStyle.globalMatch(QString::fromUtf8(content)); it.hasNext();)
            struckNames << it.next().captured(1);
        QCOMPARE(struckNames.size(), 1);
        QCOMPARE(content.count(QStringLiteral("<text:span text:style-name=\"%1\">withdrawn</text:span>").arg(struckNames.front()).toUtf8()), 2);
        QCOMPARE(attributeValues(content, QStringLiteral("style:table-cell-properties"), QStringLiteral("style:vertical-align")),
                 QStringList({QStringLiteral("middle"), QStringLiteral("bottom")}));

        const QString html = m_folder.filePath(QStringLiteral("notes.html"));
        QVERIFY2(writeHtml(document, html, &error), qPrintable(error));
        QFile file(html);
        QVERIFY(file.open(QIODevice::ReadOnly));
        const QByteArray page = file.readAll();
        QCOMPARE(textsMarked(page, QStringLiteral("span"), QStringLiteral("line-through")),
                 QStringList({QStringLiteral("withdrawn"), QStringLiteral("withdrawn")}));
        QCOMPARE(textsMarked(page, QStringLiteral("td"), QStringLiteral("vertical-align:middle")),
                 QStringList({QStringLiteral("Middle withdrawn")}));
        QCOMPARE(textsMarked(page, QStringLiteral("td"), QStringLiteral("vertical-align:bottom")), QStringList({QStringLiteral("Low")}));
    }
    // A statement's rules, drawn only under some of its cells, reach each format as those cells'
    // borders: a single line under a subtotal, a double one under the total, the table's own
    // borders still none.
    void cellRulesReadBack()
    {
        FlowDocument document;
        document.pageSize = QSizeF(595, 842);
        FlowTable statement;
        statement.borders = FlowTable::None;
        statement.columnWidths = {200, 80};
        statement.rows = 2;
        statement.cells << cell(0, 0, QStringLiteral("Subtotal")) << cell(0, 1, QStringLiteral("1,821")) << cell(1, 0, QStringLiteral("Total"))
                        << cell(1, 1, QStringLiteral("13,240"));
        statement.cells[1].ruleBelow = 1;
        statement.cells[3].ruleAbove = 1;
        statement.cells[3].ruleBelow = 2;
        document.tables << statement;
        FlowBlock block;
        block.kind = FlowBlock::Table;
        block.table = 0;
        document.blocks << block;
        QString error;

        const QString docx = m_folder.filePath(QStringLiteral("rules.docx"));
        QVERIFY2(writeDocx(m_context.get(), document, docx, &error), qPrintable(error));
        const QByteArray body = entry(docx, QStringLiteral("word/document.xml"));
        QCOMPARE(textsMarked(body, QStringLiteral("w:tc"), QStringLiteral("<w:tcBorders>")), QStringList({QStringLiteral("1,821"), QStringLiteral("13,240")}));
        QVERIFY(body.contains("<w:tcBorders><w:bottom w:val=\"single\""));
        QVERIFY(body.contains("<w:tcBorders><w:top w:val=\"single\" w:sz=\"4\" w:space=\"0\" w:color=\"000000\"/><w:bottom w:val=\"double\""));
        QVERIFY(body.contains("<w:insideH w:val=\"nil\"/>"));

        const QString odt = m_folder.filePath(QStringLiteral("rules.odt"));
        QVERIFY2(writeOdt(m_context.get(), document, odt, &error), qPrintable(error));
        const QByteArray content = entry(odt, QStringLiteral("content.xml"));
        QCOMPARE(attributeValues(content, QStringLiteral("style:table-cell-properties"), QStringLiteral("fo:border-bottom")),
                 QStringList({QStringLiteral("0.5pt solid #000000"), QStringLiteral("1.1pt double #000000")}));
        QCOMPARE(attributeValues(content, QStringLiteral("style:table-cell-properties"), QStringLiteral("fo:border-top")).size(), 1);
        QCOMPARE(attributeValues(content, QStringLiteral("table:table-cell"), QStringLiteral("table:style-name")),
                 QStringList({QStringLiteral("Table1.Cell"), QStringLiteral("Table1.Cell.rules01"), QStringLiteral("Table1.Cell"),
                              QStringLiteral("Table1.Cell.rules12")}));

        const QString html = m_folder.filePath(QStringLiteral("rules.html"));
        QVERIFY2(writeHtml(document, html, &error), qPrintable(error));
        QFile file(html);
        QVERIFY(file.open(QIODevice::ReadOnly));
        const QByteArray page = file.readAll();
        QCOMPARE(textsMarked(page, QStringLiteral("td"), QStringLiteral("border-bottom:1px solid")), QStringList({QStringLiteral("1,821")}));
        QCOMPARE(textsMarked(page, QStringLiteral("td"), QStringLiteral("border-bottom:3px double")), QStringList({QStringLiteral("13,240")}));
    }
    // A cell without text of its own (an empty cell, a place no cell covers) holds a paragraph as
    // low as can be wherever the row's height comes from the page or from its other cells, so the
    // default size and its space after do not make the row taller than the page had it; a row
    // nothing else holds open keeps paragraphs of the usual height.
    void emptyCellsDoNotStretchTheirRows()
    {
        FlowDocument document;
        document.pageSize = QSizeF(595, 842);
        FlowTable found;
        found.columnWidths = {150, 100, 100};
        found.rows = 3;
        FlowCell empty = cell(0, 1, QString());
        empty.paragraphs.clear();
        found.cells << cell(0, 0, QStringLiteral("Film")) << empty << cell(1, 0, QStringLiteral("Jack"));
        FlowTable ruled;
        ruled.columnWidths = {200, 150};
        ruled.rows = 2;
        ruled.rowHeights = {14, 14};
        ruled.cells << cell(0, 0, QStringLiteral("Title"));
        document.tables << found << ruled;
        for (int t = 0; t < 2; ++t) {
            FlowBlock block;
            block.kind = FlowBlock::Table;
            block.table = t;
            document.blocks << block;
        }
        const QString docx = m_folder.filePath(QStringLiteral("empty-cells.docx"));
        QString error;
        QVERIFY2(writeDocx(m_context.get(), document, docx, &error), qPrintable(error));
        const QByteArray body = entry(docx, QStringLiteral("word/document.xml"));
        const QByteArray low = "<w:p><w:pPr><w:spacing w:before=\"0\" w:after=\"0\" w:line=\"20\" w:lineRule=\"exact\"/></w:pPr></w:p></w:tc>";
        QCOMPARE(body.count(low), 7);
        QCOMPARE(body.count("<w:p/></w:tc>"), 3);
    }

    // A panel's frame is drawn on all four sides, with no line inside; a ruled table has every line.
    void panelsKeepTheirWholeFrame()
    {
        FlowDocument document = crossedOutNotes();
        FlowTable panel;
        panel.columnWidths = {300};
        panel.rows = 1;
        panel.borders = FlowTable::Frame;
        panel.borderColor = 0x1F4E79;
        panel.cells << cell(0, 0, QStringLiteral("Answer"));
        document.tables << panel;
        FlowBlock panelBlock;
        panelBlock.kind = FlowBlock::Table;
        panelBlock.table = 1;
        document.blocks << panelBlock;
        const QString docx = m_folder.filePath(QStringLiteral("panel.docx"));
        QString error;
        QVERIFY2(writeDocx(m_context.get(), document, docx, &error), qPrintable(error));
        const QByteArray body = entry(docx, QStringLiteral("word/document.xml"));
        const QStringList sides = {QStringLiteral("w:top"), QStringLiteral("w:left"), QStringLiteral("w:bottom"), QStringLiteral("w:right"),
                                   QStringLiteral("w:insideH"), QStringLiteral("w:insideV")};
        QStringList ruled;
        QStringList framed;
        for (const QString& side : sides) {
            const QStringList values = attributeValues(body, side, QStringLiteral("w:val"));
            QCOMPARE(values.size(), 2);
            ruled << values[0];
            framed << values[1];
        }
        const QString single = QStringLiteral("single");
        const QString nil = QStringLiteral("nil");
        QCOMPARE(ruled, QStringList({single, single, single, single, single, single}));
        QCOMPARE(framed, QStringList({single, single, single, single, nil, nil}));
    }

    // A paragraph on a box of its own is written with the box as its border and shading: each
    // side as far from its text as the page had it (a tint without a frame bordered in its own
    // colour); ODF and HTML set the border and padding inside the margins, so the text stands
    // where its indent says in every format.
    void boxedParagraphsKeepTheirBox()
    {
        FlowDocument document;
        document.pageSize = QSizeF(595, 842);
        FlowBlock heading = paragraph({run(QStringLiteral("2.2 Sampling"))});
        heading.around.fill = 0x1F3864;
        heading.around.padding = QMarginsF(4, 3, 4, 5);
        heading.leftIndent = 20;
        document.blocks << heading;
        QString error;
        const QString docx = m_folder.filePath(QStringLiteral("boxed.docx"));
        QVERIFY2(writeDocx(m_context.get(), document, docx, &error), qPrintable(error));
        checkPackage(docx);
        const QByteArray body = entry(docx, QStringLiteral("word/document.xml"));
        for (const QString& side : {QStringLiteral("w:top"), QStringLiteral("w:left"), QStringLiteral("w:bottom"), QStringLiteral("w:right")})
            QCOMPARE(attributeValues(body, side, QStringLiteral("w:color")), QStringList({QStringLiteral("1F3864")}));
        QCOMPARE(attributeValues(body, QStringLiteral("w:top"), QStringLiteral("w:space")), QStringList({QStringLiteral("3")}));
        QCOMPARE(attributeValues(body, QStringLiteral("w:bottom"), QStringLiteral("w:space")), QStringList({QStringLiteral("5")}));
        QCOMPARE(attributeValues(body, QStringLiteral("w:shd"), QStringLiteral("w:fill")), QStringList({QStringLiteral("1F3864")}));
        QCOMPARE(attributeValues(body, QStringLiteral("w:ind"), QStringLiteral("w:left")), QStringList({QStringLiteral("400")}));

        const QString odt = m_folder.filePath(QStringLiteral("boxed.odt"));
        QVERIFY2(writeOdt(m_context.get(), document, odt, &error), qPrintable(error));
        const QByteArray content = entry(odt, QStringLiteral("content.xml"));
        QVERIFY(content.contains("fo:background-color=\"#1F3864\""));
        QVERIFY(content.contains("fo:border=\"0.50pt solid #1F3864\""));
        QVERIFY(content.contains("fo:padding-bottom=\"5.00pt\""));
        QVERIFY(content.contains("fo:margin-left=\"15.50pt\""));

        const QString html = m_folder.filePath(QStringLiteral("boxed.html"));
        QVERIFY2(writeHtml(document, html, &error), qPrintable(error));
        QFile file(html);
        QVERIFY(file.open(QIODevice::ReadOnly));
        const QByteArray page = file.readAll();
        QCOMPARE(textsMarked(page, QStringLiteral("p"), QStringLiteral("background-color:#1F3864")), QStringList({QStringLiteral("2.2 Sampling")}));
        QVERIFY(page.contains("padding:3pt 4pt 5pt 4pt"));
    }

    // What places a page's text where the source had it reaches both formats: the space above a
    // table that opens the text (a paragraph holding it), a line break, a run's width, a soft
    // hyphen (left out of plain text), a right
    // tab stop led by dots (ODF's measured from the indent), a line with a picture at least as
    // high as its leading, never exactly; the pages' numbering from the source's first number,
    // the text around the page number, the footer's place and alignment.
    void placesAndNumbersReachBothFormats()
    {
        const QString docx = m_folder.filePath(QStringLiteral("contents.docx"));
        const QString odt = m_folder.filePath(QStringLiteral("contents.odt"));
        QString error;
        QVERIFY2(writeDocx(m_context.get(), contentsPage(), docx, &error), qPrintable(error));
        QVERIFY2(writeOdt(m_context.get(), contentsPage(), odt, &error), qPrintable(error));
        checkPackage(docx);
        checkPackage(odt);
        if (QTest::currentTestFailed())
            return;

        const QByteArray body = entry(docx, QStringLiteral("word/document.xml"));
        const int spacer = body.indexOf("<w:spacing w:before=\"0\" w:after=\"0\" w:line=\"800\" w:lineRule=\"exact\"/>");
        QVERIFY(spacer > 0 && spacer < body.indexOf("<w:tbl>"));
        QVERIFY(body.contains("Creating a Radio Check Box</w:t><w:br/><w:t xml:space=\"preserve\">AcroForm Sample"));
        QVERIFY(body.contains("<w:w w:val=\"125\"/><w:sz w:val=\"22\"/>"));
        QVERIFY(body.contains("harbour mas</w:t><w:softHyphen/><w:t xml:space=\"preserve\">ter"));
        QVERIFY(body.contains("<w:tabs><w:tab w:val=\"right\" w:leader=\"dot\" w:pos=\"8000\"/></w:tabs>"));
        QVERIFY(body.contains("<w:spacing w:line=\"280\" w:lineRule=\"atLeast\"/>"));
        QVERIFY(body.contains("<w:pgNumType w:start=\"251\"/>"));
        QVERIFY(body.contains("w:footer=\"600\""));
        // The running head's pieces at its stops: the text area's middle and right edge.
        QVERIFY(entry(docx, QStringLiteral("word/header1.xml"))
                    .contains("<w:tabs><w:tab w:val=\"center\" w:pos=\"4816\"/><w:tab w:val=\"right\" w:pos=\"9632\"/></w:tabs>"));
        const QByteArray foot = entry(docx, QStringLiteral("word/footer1.xml"));
        QVERIFY(foot.contains("<w:jc w:val=\"right\"/>"));
        QCOMPARE(paragraphTexts(foot, {QStringLiteral("w:p")}, QStringLiteral("w:t"), QStringLiteral("w:tab")), QStringList({QStringLiteral("- 251 -")}));

        const QByteArray content = entry(odt, QStringLiteral("content.xml"));
        QVERIFY(content.contains("Creating a Radio Check Box<text:line-break/>AcroForm Sample"));
        QVERIFY(content.contains("style:text-scale=\"125%\""));
        QVERIFY(content.contains(QString::fromUtf8("harbour mas\u00ADter").toUtf8()));
        // Plain text holds the word whole.
        const QString text = m_folder.filePath(QStringLiteral("contents.txt"));
        QVERIFY2(writeText(contentsPage(), text, &error), qPrintable(error));
        QFile plain(text);
        QVERIFY(plain.open(QIODevice::ReadOnly));
        QVERIFY(plain.readAll().contains("harbour master"));
        QVERIFY(content.contains("<style:tab-stop style:position=\"380.00pt\" style:type=\"right\" style:leader-style=\"dotted\""));
        QVERIFY(content.contains("style:line-height-at-least=\"14.00pt\""));
        QVERIFY(content.contains("style:page-number=\"251\""));
        const QByteArray styles = entry(odt, QStringLiteral("styles.xml"));
        QVERIFY(styles.contains("- <text:page-number text:select-page=\"current\">251</text:page-number> -"));
        QVERIFY(styles.contains("fo:text-align=\"end\""));
        QVERIFY(styles.contains("Annual report<text:tab/><text:tab/>Harbour board"));
        QVERIFY(styles.contains("<style:tab-stop style:position=\"481.60pt\" style:type=\"right\"/>"));
    }

    // A run's marks (a highlight, a wavy underline in its colour, a strike-out) are written as each
    // format knows them; the run after them has none.
    void runMarksAreWritten()
    {
        FlowDocument document;
        document.pageSize = QSizeF(595, 842);
        FlowRun marked = run(QStringLiteral("marked words"));
        marked.shading = 0xFFFF00;
        marked.underline = Underline::Wavy;
        marked.underlineColor = 0xFF0000;
        marked.strikeColor = 0x0000FF;
        document.blocks << paragraph({run(QStringLiteral("Before ")), marked, run(QStringLiteral(" after"))});
        QString error;
        const QString docx = m_folder.filePath(QStringLiteral("marks.docx"));
        QVERIFY2(writeDocx(m_context.get(), document, docx, &error), qPrintable(error));
        const QByteArray body = entry(docx, QStringLiteral("word/document.xml"));
        QCOMPARE(attributeValues(body, QStringLiteral("w:u"), QStringLiteral("w:val")), QStringList{QStringLiteral("wave")});
        QCOMPARE(attributeValues(body, QStringLiteral("w:u"), QStringLiteral("w:color")), QStringList{QStringLiteral("FF0000")});
        QCOMPARE(body.count("<w:strike/>"), 1);
        QCOMPARE(attributeValues(body, QStringLiteral("w:shd"), QStringLiteral("w:fill")), QStringList{QStringLiteral("FFFF00")});

        const QString odt = m_folder.filePath(QStringLiteral("marks.odt"));
        QVERIFY2(writeOdt(m_context.get(), document, odt, &error), qPrintable(error));
        const QByteArray content = entry(odt, QStringLiteral("content.xml"));
        const QString properties = QStringLiteral("style:text-properties");
        QCOMPARE(attributeValues(content, properties, QStringLiteral("style:text-underline-style")), QStringList{QStringLiteral("wave")});
        QCOMPARE(attributeValues(content, properties, QStringLiteral("style:text-underline-color")), QStringList{QStringLiteral("#FF0000")});
        QCOMPARE(attributeValues(content, properties, QStringLiteral("style:text-line-through-color")), QStringList{QStringLiteral("#0000FF")});
        QCOMPARE(attributeValues(content, properties, QStringLiteral("fo:background-color")), QStringList{QStringLiteral("#FFFF00")});

        const QString html = m_folder.filePath(QStringLiteral("marks.html"));
        QVERIFY2(writeHtml(document, html, &error), qPrintable(error));
        QFile file(html);
        QVERIFY(file.open(QIODevice::ReadOnly));
        const QByteArray page = file.readAll();
        QCOMPARE(page.count("text-decoration:underline line-through wavy #FF0000"), 1);
    }
};

QTEST_GUILESS_MAIN(Pdf2WordWriteStageTest)
#include "test_pdf2wordwritestage.moc"
