#include "platform/pdf2word/engine/document/DocumentBuilder.h"

namespace p2w {

namespace {

// The run in its face (as much narrower as the run was set to fit its lines); where the face
// writes the Latin part of its text in a reader font, the run parted into pieces of that text and
// the rest, each in its own.
QList<FlowRun> runsInFace(const FlowRun& run, const WrittenFace& face)
{
    FlowRun own = run;
    own.font = face.family;
    own.scale = face.scale * run.scale;
    if (face.latinFamily.isEmpty() || run.image >= 0)
        return {own};
    QList<FlowRun> pieces;
    const QVector<uint> codes = run.text.toUcs4();
    for (int i = 0; i < codes.size();) {
        const bool latin = readerScriptCharacter(codes[i]);
        int end = i + 1;
        while (end < codes.size() && readerScriptCharacter(codes[end]) == latin)
            ++end;
        FlowRun piece = own;
        piece.text = QString::fromUcs4(codes.constData() + i, end - i);
        if (latin) {
            piece.font = face.latinFamily;
            piece.scale = face.latinScale * run.scale;
        }
        pieces.append(piece);
        i = end;
    }
    return pieces.isEmpty() ? QList<FlowRun>{own} : pieces;
}

void setFaces(QList<FlowBlock>& blocks, const QHash<QString, WrittenFace>& faces)
{
    for (FlowBlock& block : blocks) {
        QList<FlowRun> runs;
        for (const FlowRun& run : qAsConst(block.runs)) {
            const auto face = faces.constFind(Looks::faceKey(run.font, run.bold, run.italic));
            if (face == faces.constEnd())
                runs.append(run);
            else
                runs += runsInFace(run, face.value());
        }
        block.runs = runs;
    }
}

} // namespace

void DocumentBuilder::setReaderFaces(FlowDocument& document) const
{
    setFaces(document.blocks, m_faces);
    for (FlowTable& table : document.tables) {
        for (FlowCell& cell : table.cells)
            setFaces(cell.paragraphs, m_faces);
    }
}

} // namespace p2w
