#pragma once

#include "bench/pdf2word/ScorerScripts.h"

#include <QString>
#include <QTextStream>

// The real-producer part's second pair of corpora, scored while the first pair runs:
//   - the tables that tabula-java's and camelot's own tests expect (word-tables-peers.py): cell F1,
//     adjacency relations, tables kept whole, exact shape and spurious tables, each tier against
//     pdf2docx's figures kept in the corpus's README;
//   - the likeness set (word-likeness.py): 30 real files of every kind of producer, each DOCX printed
//     by LibreOffice and compared with the original page by page (words in place, similarity,
//     pages, words kept and their order), against pdf2docx's figures in the corpus's README.
struct PeerCorporaRun
{
    ScorerScripts::Script peers;
    ScorerScripts::Script likeness;
    QString likenessWork;
};

// The two corpora's folders and scorers under shared, or an empty list when one is missing.
QStringList peerCorporaMissing(const QString& shared);

PeerCorporaRun startPeerCorpora(const QString& shared, const QString& engine, const QString& work);

// Waits for both scorers and prints their figures and goals; each likeness case's original beside its
// print goes to galleryFolder. Returns whether both scored and every document converted; missed goals
// only print.
bool reportPeerCorpora(const PeerCorporaRun& run, const QString& shared, const QString& galleryFolder, QTextStream& out, int& galleryDocuments);
