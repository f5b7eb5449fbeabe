/*
 * Reads benchmark figures out of text: the scorers' standard output and error output, and the
 * corpus READMEs' markdown tables. Each function runs a static regular expression, compiled once
 * and reused on later calls, over its input and fills plain structs from the numbered capture
 * groups. Summary readers take only the first match; when there is none, the result keeps its
 * defaults with read false. Per-line readers use multiline mode with a leading ^ and walk every
 * matching line in order, silently skipping lines that do not fit. The functions share no state
 * and can be called in any order.
 */
#include "bench/pdf2word/RealProducerFigures.h"

#include <QRegularExpression>

namespace RealProducerFigures {

// Groups: 1 is the sample name, 2 and 3 the optional page range, 4 the optional pass mark, and 5
// and 6 the first "similarity, pages" cell after it. For the example row, the pass-mark cell holds
// "—", so group 4 is empty and [^|]* skips the cell. That gives firstPage 25, lastPage 27,
// passMark -1, ssim 0.661 and printedPages 3. The later "0.660, 10 pages" cell is not read.
QMap<QString, Pdf2docxReference> pdf2docxReferences(const QString& readme)
{
    // | demo-whisper_2_3 (pages 25-27) | — | 0.661, 3 pages | 0.660, 10 pages |
    static const QRegularExpression row(QStringLiteral("^\\|\\s*(demo-[\\w-]+)\\s*(?:\\(pages (\\d+)-(\\d+)\\))?\\s*\\|"
                                                       "\\s*([0-9.]+)?[^|]*\\|\\s*([0-9.]+),\\s*(\\d+)"),
                                        QRegularExpression::MultilineOption);
    QMap<QString, Pdf2docxReference> references;
    for (QRegularExpressionMatchIterator it = row.globalMatch(readme); it.hasNext();) {
        const QRegularExpressionMatch match = it.next();
        Pdf2docxReference reference;
        // Rows without "(pages a-b)" keep the default range 1 to 1.
        if (match.capturedLength(2) > 0) {
            reference.firstPage = match.captured(2).toInt();
            reference.lastPage = match.captured(3).toInt();
        }
        // A cell with no leading number leaves passMark at -1, which marks a sample with no pass
        // mark.
        if (match.capturedLength(4) > 0)
            reference.passMark = match.captured(4).toDouble();
        reference.ssim = match.captured(5).toDouble();
        reference.printedPages = match.captured(6).toInt();
        // The key gains ".pdf" so it matches the suite's file names; a repeated name replaces the
        // earlier row.
        references.insert(match.captured(1) + QStringLiteral(".pdf"), reference);
    }
    return references;
}

IcdarSummary icdarSummary(const QString& output)
{
    // The .* gaps let the line carry other figures between the captured ones. Only the first
    // matching line is read.
    static const QRegularExpression line(QStringLiteral("relations P ([0-9.]+) R ([0-9.]+) F1 ([0-9.]+) .*tables gt (\\d+) written (\\d+); "
                                                        "docs with a gt table not written (\\d+); time ([0-9.]+) s;.* no docx (\\d+)"));
    const QRegularExpressionMatch match = line.match(output);
    IcdarSummary summary;
    // With no summary line, read stays false and every figure stays zero.
    if (!match.hasMatch())
        return summary;
    summary.read = true;
    summary.precision = match.captured(1).toDouble();
    summary.recall = match.captured(2).toDouble();
    summary.f1 = match.captured(3).toDouble();
    summary.truthTables = match.captured(4).toInt();
    summary.written = match.captured(5).toInt();
    summary.docsNotWritten = match.captured(6).toInt();
    summary.seconds = match.captured(7).toDouble();
    summary.withoutDocx = match.captured(8).toInt();
    return summary;
}

QList<IcdarDocument> icdarDocuments(const QString& errorOutput)
{
    // Per-document P and R and the gt= value are matched but not kept. The return code may be
    // negative.
    static const QRegularExpression line(QStringLiteral("^(\\S+)\\s+gt=\\S+\\s+P [0-9.]+ R [0-9.]+ F1 ([0-9.]+) .*\\| rc (-?\\d+) "),
                                         QRegularExpression::MultilineOption);
    QList<IcdarDocument> documents;
    for (QRegularExpressionMatchIterator it = line.globalMatch(errorOutput); it.hasNext();) {
        const QRegularExpressionMatch match = it.next();
        // The initializer follows IcdarDocument's field order: name, f1, returnCode.
        documents.append({match.captured(1), match.captured(2).toDouble(), match.captured(3).toInt()});
    }
    return documents;
}

SuiteResult suiteResult(const QString& output, const QString& errorOutput)
{
    // The alternation matches either a scored sample or a bare FAILED. On FAILED, groups 2 to 4
    // are empty and their conversions give 0. The first page count is the original's and the
    // second is the print's.
    static const QRegularExpression sample(QStringLiteral("^(\\S+\\.pdf)\\s+(?:ssim ([0-9.]+) need .* pages (\\d+)->(\\d+)|FAILED)"),
                                           QRegularExpression::MultilineOption);
    SuiteResult result;
    for (QRegularExpressionMatchIterator it = sample.globalMatch(errorOutput); it.hasNext();) {
        const QRegularExpressionMatch match = it.next();
        SampleResult one;
        one.name = match.captured(1);
        // converted is set only by the ssim branch, since a FAILED line leaves group 2 empty.
        one.converted = match.capturedLength(2) > 0;
        one.ssim = match.captured(2).toDouble();
        one.pages = match.captured(3).toInt();
        one.printedPages = match.captured(4).toInt();
        result.samples.append(one);
    }
    // The summary is read from standard output, while the samples come from error output.
    static const QRegularExpression summary(QStringLiteral("thresholds met (\\d+)/(\\d+), mean ssim ([0-9.]+), failed (\\d+),.* table extraction (\\w+)"));
    const QRegularExpressionMatch match = summary.match(output);
    if (match.hasMatch()) {
        result.read = true;
        result.thresholdsMet = match.captured(1).toInt();
        result.graded = match.captured(2).toInt();
        result.meanSsim = match.captured(3).toDouble();
        result.failed = match.captured(4).toInt();
        // Any word other than "ok" counts as a table-extraction miss.
        result.tableExact = match.captured(5) == QLatin1String("ok");
    }
    return result;
}

namespace {

// Reads five consecutive groups from first onward, in TableTier's field order: tables, cell F1,
// relations F1, as one table, exact shape. Every caller's regex must keep its groups in that
// order.
TableTier tableTier(const QRegularExpressionMatch& match, int first)
{
    return {match.captured(first).toInt(), match.captured(first + 1).toDouble(), match.captured(first + 2).toDouble(),
            match.captured(first + 3).toInt(), match.captured(first + 4).toInt()};
}

} // namespace

PeersResult peersResult(const QString& output, const QString& errorOutput)
{
    // tables-peers 45 tables: cell F1 0.628; relations P 0.908 R 0.484 F1 0.632; as one table 24/45; exact shape 15/45;
    // spurious tables 69 (one-cell 61); time 1.4
    static const QRegularExpression summary(QStringLiteral("tables-peers (\\d+) tables: cell F1 ([0-9.]+); relations P [0-9.]+ R [0-9.]+ F1 "
                                                           "([0-9.]+); as one table (\\d+)/\\d+; exact shape (\\d+)/\\d+; spurious tables "
                                                           "(\\d+) \\(one-cell (\\d+)\\)"));
    // tier test 30 tables: cell F1 0.652; relations P 0.913 R 0.471 F1 0.621 (mean per table 0.621); as one table 17/30; exact shape 9/30
    static const QRegularExpression tier(QStringLiteral("^tier (\\w+) (\\d+) tables: cell F1 ([0-9.]+); relations P [0-9.]+ R [0-9.]+ F1 "
                                                        "([0-9.]+) [^;]*; as one table (\\d+)/\\d+; exact shape (\\d+)/"),
                                         QRegularExpression::MultilineOption);
    PeersResult result;
    const QRegularExpressionMatch match = summary.match(output);
    // Without the summary line, tiers and failures are not read either, and read stays false.
    if (!match.hasMatch())
        return result;
    result.read = true;
    // From the example summary this gives "all" = {45, 0.628, 0.632, 24, 15}, spurious 69 and
    // spuriousOneCell 61.
    result.tiers.insert(QStringLiteral("all"), tableTier(match, 1));
    result.spurious = match.captured(6).toInt();
    result.spuriousOneCell = match.captured(7).toInt();
    for (QRegularExpressionMatchIterator it = tier.globalMatch(errorOutput); it.hasNext();) {
        const QRegularExpressionMatch line = it.next();
        // A tier line reusing a name already in the map, including "all", replaces that entry.
        result.tiers.insert(line.captured(1), tableTier(line, 2));
    }
    static const QRegularExpression failures(QStringLiteral("conversions with rc != 0: (\\d+); missing or unreadable DOCX: (\\d+)"));
    const QRegularExpressionMatch failed = failures.match(errorOutput);
    // Sums both failure counts, or gives 0 when the line is absent.
    result.failed = failed.hasMatch() ? failed.captured(1).toInt() + failed.captured(2).toInt() : 0;
    return result;
}

// Group 1 is the converter cell. Groups 3 to 7 skip the P and R columns, so the first example row
// gives "all" = {45, 0.669, 0.544, 25, 21}, spurious 44 and one-cell 6.
PeersResult peersReference(const QString& readme)
{
    // | pdf2docx 2024 (commit e317334) | all | 45 | 0.669 | 0.825 | 0.406 | 0.544 | 25/45 | 21/45 | 44 (one-cell 6; ...) | 126.6 s |
    // |  | test | 30 | 0.704 | 0.824 | 0.387 | 0.526 | 18/30 | 16/30 |  |  |
    static const QRegularExpression row(QStringLiteral("^\\|([^|]*)\\|\\s*(\\w+)\\s*\\|\\s*(\\d+)\\s*\\|\\s*([0-9.]+)\\s*\\|[^|]*\\|[^|]*\\|"
                                                       "\\s*([0-9.]+)\\s*\\|\\s*(\\d+)/\\d+\\s*\\|\\s*(\\d+)/\\d+\\s*\\|\\s*(?:(\\d+) \\(one-cell (\\d+))?"),
                                        QRegularExpression::MultilineOption);
    PeersResult reference;
    // Rows before any named converter are skipped because this starts false.
    bool inPdf2docx = false;
    for (QRegularExpressionMatchIterator it = row.globalMatch(readme); it.hasNext();) {
        const QRegularExpressionMatch match = it.next();
        const QString converter = match.captured(1).trimmed();
        if (!converter.isEmpty()) // a converter's first row; its tiers follow with the first cell empty
            inPdf2docx = converter.startsWith(QLatin1String("pdf2docx"));
        if (!inPdf2docx)
            continue;
        reference.read = true;
        reference.tiers.insert(match.captured(2), tableTier(match, 3));
        // Only rows whose spurious cell holds "N (one-cell M" set the spurious counts; a later
        // such row overrides an earlier one.
        if (match.capturedLength(8) > 0) {
            reference.spurious = match.captured(8).toInt();
            reference.spuriousOneCell = match.captured(9).toInt();
        }
    }
    return reference;
}

LikenessSummary likenessSummary(const QString& output)
{
    // likeness 30 cases: words in place 0.165 (p10 0.000); mean ssim 0.675; printed >20% longer 13; recall 0.935; order 0.866; time 3.8
    static const QRegularExpression line(QStringLiteral("likeness \\d+ cases: words in place ([0-9.]+) [^;]*; mean ssim ([0-9.]+); printed "
                                                        ">20% longer (\\d+); recall ([0-9.]+); order ([0-9.]+)"));
    const QRegularExpressionMatch match = line.match(output);
    if (!match.hasMatch())
        return {};
    // The initializer follows LikenessSummary's field order. The p10 figure and the time are
    // matched loosely and not kept.
    return {true, match.captured(1).toDouble(), match.captured(2).toDouble(), match.captured(3).toInt(), match.captured(4).toDouble(),
            match.captured(5).toDouble()};
}

// Only the first row whose first cell starts with pdf2docx is read. The cell after "in place" is
// skipped, so the example gives inPlace 0.212, ssim 0.747, longer 8, recall 0.857 and order 0.799.
LikenessSummary likenessReference(const QString& readme)
{
    // | pdf2docx e317334 | 0.212 (0.000) | 0.684 | 0.747 | 8 | 0.857 | 0.799 | 26.5 |
    static const QRegularExpression row(QStringLiteral("^\\|\\s*pdf2docx[^|]*\\|\\s*([0-9.]+)[^|]*\\|[^|]*\\|\\s*([0-9.]+)\\s*\\|\\s*(\\d+)\\s*\\|"
                                                       "\\s*([0-9.]+)\\s*\\|\\s*([0-9.]+)\\s*\\|"),
                                        QRegularExpression::MultilineOption);
    const QRegularExpressionMatch match = row.match(readme);
    if (!match.hasMatch())
        return {};
    return {true, match.captured(1).toDouble(), match.captured(2).toDouble(), match.captured(3).toInt(), match.captured(4).toDouble(),
            match.captured(5).toDouble()};
}

QList<LikenessCase> likenessCases(const QString& errorOutput)
{
    // W1   word     pages 2 printed 1  words  306  in place 0.020  present 0.755  ssim 0.274  ...  rc 0[  FAILED why]
    static const QRegularExpression line(QStringLiteral("^(\\S+)\\s+(\\w+)\\s+pages (\\d+) printed (\\d+)\\s+words\\s+\\d+\\s+in place ([0-9.]+)"
                                                        "\\s+present [0-9.]+\\s+ssim ([0-9.]+).*rc (-?\\d+)(\\s+FAILED)?"),
                                         QRegularExpression::MultilineOption);
    QList<LikenessCase> cases;
    for (QRegularExpressionMatchIterator it = line.globalMatch(errorOutput); it.hasNext();) {
        const QRegularExpressionMatch match = it.next();
        // converted holds only when the return code is exactly "0" and no FAILED follows. "rc 0
        // FAILED why" gives false, and so does a nonzero code without FAILED.
        cases.append({match.captured(1), match.captured(2), match.captured(3).toInt(), match.captured(4).toInt(), match.captured(5).toDouble(),
                      match.captured(6).toDouble(), match.captured(7) == QLatin1String("0") && match.capturedLength(8) == 0});
    }
    return cases;
}

} // namespace RealProducerFigures
