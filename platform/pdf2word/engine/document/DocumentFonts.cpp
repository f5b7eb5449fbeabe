#include "platform/pdf2word/engine/document/DocumentBuilder.h"

namespace p2w {

namespace {

void setFaces(QList<FlowBlock>& blocks, const QHash<QString, WrittenFace>& faces)
{
    for (FlowBlock& block : blocks) {
        for (FlowRun& run : block.runs) {
            const auto face = faces.constFind(Looks::faceKey(run.font, run.bold, run.italic));
            if (face == faces.constEnd())
                continue;
            run.font = face->family;
            run.scale = face->scale;
        }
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
