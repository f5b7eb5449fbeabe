#pragma once

#include <QString>

// quillbook prints into PDF files only, yet QPrinter's constructor asks the system's print
// server for a default printer and the printers it knows (through Qt's print-support plugin,
// CUPS on Linux) before it can be switched to PDF output: four connections a chapter. Qt finds
// its plugins in the folders of its library path; hidePrintSupport() puts in their place folders
// that link to every kind of plugin they hold but print support. Without a print-support plugin
// QPrinter writes PDF, the same PDF, and asks nobody.
namespace PdfOnlyPrinting {

// Makes the linking folders below workFolder and gives Qt's library path to them; call it before
// the first QPrinter. False when they could not be made: the library path is then left as it was.
bool hidePrintSupport(const QString& workFolder);

} // namespace PdfOnlyPrinting
