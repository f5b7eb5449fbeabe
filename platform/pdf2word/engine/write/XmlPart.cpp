/*
 * Keeps an XML part's text in memory behind a declaration chosen by standalone; finish ends open
 * elements and encodes UTF-8 once.
 */
#include "platform/pdf2word/engine/write/XmlPart.h"

namespace p2w {

XmlPart::XmlPart(bool standalone)
    : m_text(standalone ? QStringLiteral("<?xml version=\"1.0\" encoding=\"UTF-8\" standalone=\"yes\"?>")
                        : QStringLiteral("<?xml version=\"1.0\" encoding=\"UTF-8\"?>"))
    , m_writer(&m_text)
{
}

QByteArray XmlPart::finish()
{
    m_writer.writeEndDocument();
    return m_text.toUtf8();
}

} // namespace p2w
