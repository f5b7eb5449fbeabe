#pragma once

// An XML part of a package, written as text and encoded once when it is finished: written through
// a device, every piece was encoded and handed to the device by itself, which took a tenth of a
// long document's conversion.

#include <QByteArray>
#include <QString>
#include <QXmlStreamWriter>

namespace p2w {

class XmlPart
{
public:
    // The part starts with its declaration (UTF-8; standalone="yes" where standalone).
    explicit XmlPart(bool standalone);
    XmlPart(const XmlPart&) = delete;
    XmlPart& operator=(const XmlPart&) = delete;

    QXmlStreamWriter& writer() { return m_writer; }
    // The part in UTF-8, every element still open ended.
    QByteArray finish();

private:
    QString m_text;
    QXmlStreamWriter m_writer;
};

} // namespace p2w
