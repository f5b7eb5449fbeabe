#pragma once

// The layout's steps that find what is drawn around or instead of text: panels, figures and the
// small pictures that stand in lines. Each takes what it finds out of the shapes (and the
// figures' labels out of the lines) it is given.

#include "platform/pdf2word/engine/layout/PageLayout.h"

namespace p2w {

// Tinted or framed boxes with text inside, the outermost ones; their own shapes are taken out.
QVector<FoundPanel> findPanels(QVector<Shape>& shapes, const QVector<TextLine>& lines, fz_rect mediabox);
QVector<FoundFigure> findFigures(const PageGraphics& graphics, const QVector<FoundTable>& tables,
                                 QVector<TextLine>& lines, fz_rect mediabox, const fz_cookie* cookie = nullptr);
// Small pictures standing in a line of text between its words (an icon, a symbol drawn as a
// picture) go into the line as a glyph U+FFFC and leave figures for inline_, which will be the
// page's figures from firstFigure on: the glyph's figure is its index there. Pieces of the line
// they parted are one line again.
void placeInlineFigures(QVector<FoundFigure>& figures, QVector<TextLine>& lines, int firstFigure, QVector<FoundFigure>* inline_);

} // namespace p2w
