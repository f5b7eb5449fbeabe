/*
 * Scores the second pair of corpora with two Python scorers started side by side, and reports each
 * against pdf2docx's figures from the corpus's README. startPeerCorpora() only launches the
 * scripts, so the caller can do other work meanwhile; reportPeerCorpora() then waits for both,
 * parses their summaries through RealProducerFigures, prints figures and goal verdicts, and adds a
 * side-by-side gallery page set for each likeness case. Missed goals only print; the result
 * depends on whether both summaries were read and whether every document converted.
 */
#include "bench/pdf2word/PeerCorporaBench.h"

#include "bench/pdf2word/RealProducerFigures.h"
#include "bench/pdf2word/StructureGallery.h"

#include <QFileInfo>

namespace {

using namespace RealProducerFigures;
using namespace ScorerScripts;

// Paths relative to the shared folder; peerCorporaMissing() checks all four before anything
// starts.
const char* const kPeers = "corpus/tables-peers";
const char* const kLikeness = "corpus/likeness";
const char* const kPeersScorer = "tools/word-tables-peers.py";
const char* const kLikenessScorer = "tools/word-likeness.py";

// Goals on the peers' tables: the share of their cells and relations kept, tables with their exact
// shape out of 45, and tables written where the page has none.
const double kCellF1Goal = 0.80;
const double kRelationsF1Goal = 0.80;
const int kExactShapeGoal = 30;
const int kSpuriousGoal = 15;

// Goals on the likeness set: words printed in place, similarity, cases printed more than 20 %
// longer than the original, words kept and their order.
const double kInPlaceGoal = 0.26;
const double kLikenessSsimGoal = 0.75;
const int kLongerGoal = 4;
const double kRecallGoal = 0.93;
const double kOrderGoal = 0.86;

// Joins with a forward slash, so "corpus/likeness" under "/data" becomes "/data/corpus/likeness".
QString path(const QString& shared, const char* relative)
{
    return shared + QLatin1Char('/') + QLatin1String(relative);
}

// Three decimals, so 0.8 prints as "0.800".
QString fixed(double value)
{
    return QString::number(value, 'f', 3);
}

QString verdict(bool met)
{
    return met ? QStringLiteral("met") : QStringLiteral("MISSED");
}

// One row per tier, ours first and pdf2docx's in brackets; the negative field width left-aligns
// the tier name in four characters.
QString tierLine(const QString& name, const TableTier& ours, const TableTier& pdf2docx)
{
    return QStringLiteral("  %1 %2 tables: cell F1 %3 (pdf2docx %4); relations F1 %5 (%6); as one table %7 (%8); exact shape %9 (%10)\n")
        .arg(name, -4)
        .arg(ours.tables)
        .arg(fixed(ours.cellF1), fixed(pdf2docx.cellF1), fixed(ours.relationsF1), fixed(pdf2docx.relationsF1))
        .arg(ours.asOneTable)
        .arg(pdf2docx.asOneTable)
        .arg(ours.exactShape)
        .arg(pdf2docx.exactShape);
}

// The 1e-9 slack keeps figures that differ from pdf2docx's only by floating-point rounding from
// counting as below them; the exact-shape count is an integer and is compared plainly.
bool atLeastPdf2docx(const TableTier& ours, const TableTier& pdf2docx)
{
    return ours.cellF1 >= pdf2docx.cellF1 - 1e-9 && ours.relationsF1 >= pdf2docx.relationsF1 - 1e-9 && ours.exactShape >= pdf2docx.exactShape;
}

bool reportPeers(const Finished& scored, const QString& readme, QTextStream& out)
{
    // When the scorer's output holds no summary, the last eight lines of its error output are
    // printed instead and the report fails.
    const PeersResult ours = peersResult(scored.output, scored.errors);
    if (!ours.read) {
        out << "The peers' tables scorer printed no summary:\n"
            << lastLines(scored.errors, 8);
        return false;
    }
    const PeersResult pdf2docx = peersReference(readme);
    const TableTier all = ours.tiers.value(QStringLiteral("all"));
    out << QStringLiteral("Peers' tables (tabula-java's and camelot's expected tables; pdf2docx from the corpus's README):\n");
    // Starts from whether the README's figures were read, so without them the tier verdict is
    // MISSED; each tier must then be at or above pdf2docx's tier of the same name.
    bool tiersMet = pdf2docx.read;
    for (auto tier = ours.tiers.cbegin(); tier != ours.tiers.cend(); ++tier) {
        out << tierLine(tier.key(), tier.value(), pdf2docx.tiers.value(tier.key()));
        tiersMet = tiersMet && atLeastPdf2docx(tier.value(), pdf2docx.tiers.value(tier.key()));
    }
    out << QStringLiteral("  spurious tables %1, one-cell %2 (pdf2docx %3, %4)\n")
               .arg(ours.spurious)
               .arg(ours.spuriousOneCell)
               .arg(pdf2docx.spurious)
               .arg(pdf2docx.spuriousOneCell);
    // The absolute goals are judged on the "all" tier only, and the spurious goal on the overall
    // spurious count.
    out << QStringLiteral("  goals: cell F1 >= %1 %2; relations F1 >= %3 %4; exact shape >= %5 %6; spurious <= %7 %8; "
                          "each tier at or above pdf2docx %9\n")
               .arg(kCellF1Goal)
               .arg(verdict(all.cellF1 >= kCellF1Goal))
               .arg(kRelationsF1Goal)
               .arg(verdict(all.relationsF1 >= kRelationsF1Goal))
               .arg(kExactShapeGoal)
               .arg(verdict(all.exactShape >= kExactShapeGoal))
               .arg(kSpuriousGoal)
               .arg(verdict(ours.spurious <= kSpuriousGoal), verdict(tiersMet));
    if (ours.failed > 0)
        out << QStringLiteral("  Ours failed to convert %1 of the peers' pages\n").arg(ours.failed);
    // Only failed conversions make the report fail; missed goals show only as MISSED.
    return ours.failed == 0;
}

bool reportLikeness(const Finished& scored, const QString& readme, const QString& data, const QString& work, const QString& galleryFolder,
                    QTextStream& out, int& galleryDocuments)
{
    const LikenessSummary ours = likenessSummary(scored.output);
    if (!ours.read) {
        out << "The likeness scorer printed no summary (it needs python3-opencv, python3-fitz and python3-numpy):\n"
            << lastLines(scored.errors, 8);
        return false;
    }
    const LikenessSummary pdf2docx = likenessReference(readme);
    out << QStringLiteral("Likeness set (each DOCX printed by LibreOffice against the original; pdf2docx from the corpus's README):\n");
    QStringList failed;
    // Each case prints its line and adds its gallery pages; a case not converted is collected by
    // id for the closing line.
    for (const LikenessCase& one : likenessCases(scored.errors)) {
        out << QStringLiteral("  %1 %2 in place %3 ssim %4 pages %5\n")
                   .arg(one.id, -4)
                   .arg(one.kind, -8)
                   .arg(fixed(one.inPlace), fixed(one.ssim), QStringLiteral("%1/%2").arg(one.pages).arg(one.printedPages));
        if (!one.converted)
            failed << one.id;
        const QString printed = work + QStringLiteral("/printed/") + one.id + QStringLiteral(".pdf");
        // An empty path is passed for the printed side when no print exists; galleryDocuments
        // grows by one only when writeDocumentSideBySide() returns true.
        galleryDocuments += writeDocumentSideBySide(data + QLatin1Char('/') + one.id + QStringLiteral(".pdf"), 1, one.pages,
                                                    QFileInfo::exists(printed) ? printed : QString(), QStringLiteral("likeness-") + one.id, galleryFolder)
                                ? 1
                                : 0;
    }
    out << QStringLiteral("  words in place %1 (pdf2docx %2); mean SSIM %3 (%4); printed >20% longer %5 (%6); words kept %7 (%8); order %9 (%10)\n")
               .arg(fixed(ours.inPlace), fixed(pdf2docx.inPlace), fixed(ours.ssim), fixed(pdf2docx.ssim))
               .arg(ours.longer)
               .arg(pdf2docx.longer)
               .arg(fixed(ours.recall), fixed(pdf2docx.recall), fixed(ours.order), fixed(pdf2docx.order));
    out << QStringLiteral("  goals: words in place >= %1 %2; SSIM >= %3 %4; printed >20% longer <= %5 %6; words kept >= %7 %8; order >= %9 %10\n")
               .arg(kInPlaceGoal)
               .arg(verdict(ours.inPlace >= kInPlaceGoal))
               .arg(kLikenessSsimGoal)
               .arg(verdict(ours.ssim >= kLikenessSsimGoal))
               .arg(kLongerGoal)
               .arg(verdict(ours.longer <= kLongerGoal))
               .arg(kRecallGoal)
               .arg(verdict(ours.recall >= kRecallGoal))
               .arg(kOrderGoal)
               .arg(verdict(ours.order >= kOrderGoal));
    if (!failed.isEmpty())
        out << QStringLiteral("  Ours failed to convert or print: %1\n").arg(failed.join(QStringLiteral(", ")));
    return failed.isEmpty();
}

} // namespace

// Each missing path is listed in full; an empty list means all four exist.
QStringList peerCorporaMissing(const QString& shared)
{
    QStringList missing;
    for (const char* needed : {kPeers, kLikeness, kPeersScorer, kLikenessScorer}) {
        if (!QFileInfo::exists(path(shared, needed)))
            missing << path(shared, needed);
    }
    return missing;
}

PeerCorporaRun startPeerCorpora(const QString& shared, const QString& engine, const QString& work)
{
    PeerCorporaRun run;
    // Both scorers get the engine library and their own work folder as arguments and the corpus
    // folder in DATA; they are started here and not waited for.
    run.peers = startScript(path(shared, kPeersScorer), {engine, work + QStringLiteral("/peers")}, {{QStringLiteral("DATA"), path(shared, kPeers)}},
                            work + QStringLiteral("/peers"));
    // Kept in the run because reportLikeness() looks for the printed PDFs under
    // "<likenessWork>/printed".
    run.likenessWork = work + QStringLiteral("/likeness");
    run.likeness = startScript(path(shared, kLikenessScorer), {engine, run.likenessWork}, {{QStringLiteral("DATA"), path(shared, kLikeness)}},
                               work + QStringLiteral("/likeness"));
    return run;
}

bool reportPeerCorpora(const PeerCorporaRun& run, const QString& shared, const QString& galleryFolder, QTextStream& out, int& galleryDocuments)
{
    // Waits on both scripts before reporting either.
    const Finished peers = finishScript(run.peers);
    const Finished likeness = finishScript(run.likeness);
    // The two reports are made into separate values first, so the likeness report prints even when
    // the peers' report fails.
    const bool peersScored = reportPeers(peers, readText(path(shared, kPeers) + QStringLiteral("/README.md")), out);
    const bool likenessScored = reportLikeness(likeness, readText(path(shared, kLikeness) + QStringLiteral("/README.md")), path(shared, kLikeness),
                                               run.likenessWork, galleryFolder, out, galleryDocuments);
    out.flush();
    return peersScored && likenessScored;
}
