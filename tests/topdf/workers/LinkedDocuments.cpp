/*
 * Builds, in memory, the ZIP entries of a DOCX and an ODS whose one picture is only linked: each
 * package names the picture by the given address and holds no picture data. Each function splices
 * the address, encoded as UTF-8, straight into an XML attribute, so it must hold no character that
 * XML needs escaped there. The callers pack the returned list into a ZIP themselves.
 */
#include "tests/topdf/workers/LinkedDocuments.h"

namespace LinkedDocuments {

// Word's chain of parts: the root relationships lead to word/document.xml, whose a:blip uses
// r:link (not r:embed) to rId5. rId5 is an image relationship with TargetMode External, so no
// media part exists. The extent of 2540000 by 1270000 EMU, at 12700 EMU per point, gives the 200
// by 100 pt picture. It sits in its own paragraph between the two text paragraphs.
QList<BookFiles::ZipEntry> docx(const QString& address)
{
    // [Content_Types].xml must cover every part. Here it gives .rels and .xml defaults and marks
    // document.xml as the main document.
    return {
        {"[Content_Types].xml",
         "<?xml version=\"1.0\" encoding=\"UTF-8\"?><Types xmlns=\"http://schemas.openxmlformats.org/package/2006/content-types\">"
         "<Default Extension=\"rels\" ContentType=\"application/vnd.openxmlformats-package.relationships+xml\"/>"
         "<Default Extension=\"xml\" ContentType=\"application/xml\"/><Override PartName=\"/word/document.xml\" "
         "ContentType=\"application/vnd.openxmlformats-officedocument.wordprocessingml.document.main+xml\"/></Types>"},
        {"_rels/.rels",
         "<?xml version=\"1.0\" encoding=\"UTF-8\"?><Relationships xmlns=\"http://schemas.openxmlformats.org/package/2006/relationships\">"
         "<Relationship Id=\"rId1\" Type=\"http://schemas.openxmlformats.org/officeDocument/2006/relationships/officeDocument\" "
         "Target=\"word/document.xml\"/></Relationships>"},
        {"word/_rels/document.xml.rels",
         "<?xml version=\"1.0\" encoding=\"UTF-8\"?><Relationships xmlns=\"http://schemas.openxmlformats.org/package/2006/relationships\">"
         "<Relationship Id=\"rId5\" Type=\"http://schemas.openxmlformats.org/officeDocument/2006/relationships/image\" Target=\""
             + address.toUtf8() + "\" TargetMode=\"External\"/></Relationships>"},
        {"word/document.xml",
         "<?xml version=\"1.0\" encoding=\"UTF-8\"?><w:document xmlns:w=\"http://schemas.openxmlformats.org/wordprocessingml/2006/main\" "
         "xmlns:r=\"http://schemas.openxmlformats.org/officeDocument/2006/relationships\" "
         "xmlns:wp=\"http://schemas.openxmlformats.org/drawingml/2006/wordprocessingDrawing\" "
         "xmlns:a=\"http://schemas.openxmlformats.org/drawingml/2006/main\" "
         "xmlns:pic=\"http://schemas.openxmlformats.org/drawingml/2006/picture\"><w:body>"
         "<w:p><w:r><w:t>Above the lighthouse.</w:t></w:r></w:p><w:p><w:r><w:drawing><wp:inline>"
         "<wp:extent cx=\"2540000\" cy=\"1270000\"/><wp:docPr id=\"1\" name=\"Lighthouse\"/><a:graphic>"
         "<a:graphicData uri=\"http://schemas.openxmlformats.org/drawingml/2006/picture\"><pic:pic><pic:nvPicPr>"
         "<pic:cNvPr id=\"1\" name=\"lighthouse.png\"/><pic:cNvPicPr/></pic:nvPicPr><pic:blipFill><a:blip r:link=\"rId5\"/>"
         "<a:stretch><a:fillRect/></a:stretch></pic:blipFill><pic:spPr><a:xfrm><a:off x=\"0\" y=\"0\"/>"
         "<a:ext cx=\"2540000\" cy=\"1270000\"/></a:xfrm><a:prstGeom prst=\"rect\"><a:avLst/></a:prstGeom></pic:spPr></pic:pic>"
         "</a:graphicData></a:graphic></wp:inline></w:drawing></w:r></w:p><w:p><w:r><w:t>Below the lighthouse.</w:t></w:r></w:p>"
         "</w:body></w:document>"},
    };
}

// The spreadsheet has one sheet with one cell and one picture frame. The manifest lists only the
// package root and content.xml, so the package holds no styles or picture entry.
QList<BookFiles::ZipEntry> ods(const QString& address)
{
    // A 7 by 3.5 cm frame placed 4 cm from the left and 1 cm from the top. Its xlink:href is the
    // address. A relative href resolves against the package itself, so "../name" reaches a file in
    // the folder that holds the ODS.
    const QByteArray picture = "<draw:frame svg:width=\"7cm\" svg:height=\"3.5cm\" svg:x=\"4cm\" svg:y=\"1cm\"><draw:image xlink:href=\""
                               + address.toUtf8() + "\" xlink:type=\"simple\" xlink:show=\"embed\" xlink:actuate=\"onLoad\"/></draw:frame>";
    // mimetype comes first in the list, as ODF expects of a package's first entry.
    return {
        {"mimetype", "application/vnd.oasis.opendocument.spreadsheet"},
        {"META-INF/manifest.xml",
         "<?xml version=\"1.0\" encoding=\"UTF-8\"?><manifest:manifest xmlns:manifest=\"urn:oasis:names:tc:opendocument:xmlns:manifest:1.0\" "
         "manifest:version=\"1.3\"><manifest:file-entry manifest:full-path=\"/\" "
         "manifest:media-type=\"application/vnd.oasis.opendocument.spreadsheet\"/><manifest:file-entry "
         "manifest:full-path=\"content.xml\" manifest:media-type=\"text/xml\"/></manifest:manifest>"},
        {"content.xml",
         "<?xml version=\"1.0\" encoding=\"UTF-8\"?><office:document-content "
         "xmlns:office=\"urn:oasis:names:tc:opendocument:xmlns:office:1.0\" xmlns:table=\"urn:oasis:names:tc:opendocument:xmlns:table:1.0\" "
         "xmlns:text=\"urn:oasis:names:tc:opendocument:xmlns:text:1.0\" xmlns:draw=\"urn:oasis:names:tc:opendocument:xmlns:drawing:1.0\" "
         "xmlns:xlink=\"http://www.w3.org/1999/xlink\" xmlns:svg=\"urn:oasis:names:tc:opendocument:xmlns:svg-compatible:1.0\" "
         "office:version=\"1.3\"><office:body><office:spreadsheet><table:table table:name=\"Tides\"><table:shapes>"
             + picture
             + "</table:shapes><table:table-row><table:table-cell office:value-type=\"string\"><text:p>High water</text:p>"
               "</table:table-cell></table:table-row></table:table></office:spreadsheet></office:body></office:document-content>"},
    };
}

} // namespace LinkedDocuments
