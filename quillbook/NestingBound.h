#pragma once

#include <QByteArray>

// The web view parses and lays out elements nested thousands deep in time that grows with the
// square of their number (a chapter of thousands of unclosed inline tags, each with nothing or a
// word in it, took minutes), long before the flattening that runs after loading can help. So the
// page's markup is bounded before the view reads it: the start and end tags of elements nested
// deeper than the bound are left out, a blank where each stood, and their text stays in order.
namespace NestingBound {

// Far deeper than pages nest, and shallow enough for the view to read a page quickly.
constexpr int deepestLevel = 256;

// The page with the tags of the elements nested deeper than deepest (the root element is level 1)
// left out; the text of scripts and style sheets among them goes with them, tags of elements
// without content (line breaks, pictures) stay. With html set the
// levels are counted as an HTML parser builds them, where a new paragraph, list item, term,
// table row or cell or option ends the open one of its kind. Returns the page unchanged when
// nothing nests that deep; leftOut, when given, receives how many elements lost their tags.
QByteArray apply(const QByteArray& page, bool html, int deepest = deepestLevel, int* leftOut = nullptr);

} // namespace NestingBound
