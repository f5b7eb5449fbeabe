#include "quillbook/NestingBound.h"

#include <QByteArrayList>
#include <QVector>

namespace NestingBound {

namespace {

// Elements that never hold content, so their start tags open nothing.
bool isVoid(const QByteArray& name)
{
    static const QByteArrayList names = {"area", "base", "br", "col", "embed", "hr", "img", "input",
                                         "link", "meta", "param", "source", "track", "wbr"};
    return names.contains(name);
}

// Elements whose content is text up to their end tag, never markup, and never shown.
bool holdsRawText(const QByteArray& name)
{
    return name == "script" || name == "style";
}

// Where an HTML parser ends an open element without its end tag: a start tag of one of the names
// ends the innermost open element of the kinds it closes, and all inside it, unless one of the
// boundaries lies between them (a list item in a nested list ends no item of the outer list).
struct ImpliedEnd
{
    QByteArrayList names;
    QByteArrayList closes;
    QByteArrayList boundaries;
};

const QVector<ImpliedEnd>& impliedEnds()
{
    static const QVector<ImpliedEnd> ends = {
        {{"p"}, {"p"}, {"button", "table", "td", "th", "caption", "object"}},
        {{"li"}, {"li"}, {"ul", "ol"}},
        {{"dt", "dd"}, {"dt", "dd"}, {"dl"}},
        {{"tr"}, {"tr"}, {"table"}},
        {{"td", "th"}, {"td", "th"}, {"tr", "table"}},
        {{"option"}, {"option"}, {"select"}},
    };
    return ends;
}

struct OpenElement
{
    QByteArray name;
    bool kept;
};

class Bounder
{
public:
    Bounder(const QByteArray& page, bool html, int deepest)
        : m_page(page)
        , m_html(html)
        , m_deepest(deepest)
    {
    }

    QByteArray run()
    {
        for (int at = m_page.indexOf('<'); at >= 0; at = m_page.indexOf('<', at)) {
            const int end = constructEnd(at);
            const char next = at + 1 < m_page.size() ? m_page.at(at + 1) : char(0);
            if (next == '/')
                endTag(at, end);
            at = QChar::isLetter(uchar(next)) ? startTag(at, end) : end;
        }
        if (m_leftOut == 0)
            return m_page;
        return m_out + m_page.mid(m_copied);
    }

    int leftOut() const { return m_leftOut; }

private:
    // Just past the construct that starts with "<" at at: a comment, a CDATA section, a tag (with
    // quoted attribute values) or another declaration; the page's end when it does not close.
    int constructEnd(int at) const
    {
        for (const auto& delimiters : {std::make_pair("<!--", "-->"), std::make_pair("<![CDATA[", "]]>")}) {
            if (m_page.mid(at, int(qstrlen(delimiters.first))) == delimiters.first) {
                const int end = m_page.indexOf(delimiters.second, at);
                return end < 0 ? m_page.size() : end + int(qstrlen(delimiters.second));
            }
        }
        char quote = 0;
        for (int i = at + 1; i < m_page.size(); ++i) {
            const char c = m_page.at(i);
            if (quote) {
                if (c == quote)
                    quote = 0;
            } else if (c == '"' || c == '\'') {
                quote = c;
            } else if (c == '>') {
                return i + 1;
            }
        }
        return m_page.size();
    }

    // The lower-case local name of the tag whose name starts at from.
    QByteArray tagName(int from, int end) const
    {
        int nameEnd = from;
        while (nameEnd < end && (QChar::isLetterOrNumber(uchar(m_page.at(nameEnd))) || m_page.at(nameEnd) == ':' || m_page.at(nameEnd) == '-'))
            ++nameEnd;
        const QByteArray name = m_page.mid(from, nameEnd - from).toLower();
        return name.mid(name.lastIndexOf(':') + 1);
    }

    // The start tag from at to end; returns where the scan goes on (past a raw-text element's text).
    int startTag(int at, int end)
    {
        const QByteArray name = tagName(at + 1, end);
        if (m_html)
            endImplied(name);
        // An element without content nests nothing: its tag stays.
        if (isVoid(name) || m_page.at(end - 2) == '/')
            return end;
        const bool kept = m_open.size() < m_deepest;
        m_open.append({name, kept});
        if (!kept) {
            leaveOut(at, end);
            ++m_leftOut;
        }
        if (!holdsRawText(name))
            return end;
        // The text runs to the end tag; left out with the element when it is.
        const int close = rawTextEnd(end, name);
        if (!kept)
            leaveOut(end, close);
        return close;
    }

    // Where the end tag of the raw-text element name starts, from from on; the page's end when
    // there is none.
    int rawTextEnd(int from, const QByteArray& name) const
    {
        for (int at = m_page.indexOf("</", from); at >= 0; at = m_page.indexOf("</", at + 2)) {
            if (qstrnicmp(m_page.constData() + at + 2, name.constData(), uint(name.size())) == 0)
                return at;
        }
        return m_page.size();
    }

    void endTag(int at, int end)
    {
        const QByteArray name = tagName(at + 2, end);
        for (int i = m_open.size() - 1; i >= 0; --i) {
            if (m_open.at(i).name != name)
                continue;
            if (!m_open.at(i).kept)
                leaveOut(at, end);
            m_open.resize(i);
            return;
        }
    }

    void endImplied(const QByteArray& name)
    {
        for (const ImpliedEnd& implied : impliedEnds()) {
            if (!implied.names.contains(name))
                continue;
            for (int i = m_open.size() - 1; i >= 0; --i) {
                if (implied.boundaries.contains(m_open.at(i).name))
                    return;
                if (implied.closes.contains(m_open.at(i).name)) {
                    m_open.resize(i);
                    return;
                }
            }
            return;
        }
    }

    // Leaves the bytes from at to end out, a blank in their place.
    void leaveOut(int at, int end)
    {
        m_out += m_page.mid(m_copied, at - m_copied);
        m_out += ' ';
        m_copied = end;
    }

    const QByteArray& m_page;
    const bool m_html;
    const int m_deepest;
    QVector<OpenElement> m_open;
    QByteArray m_out;
    int m_copied = 0;
    int m_leftOut = 0;
};

} // namespace

QByteArray apply(const QByteArray& page, bool html, int deepest, int* leftOut)
{
    Bounder bounder(page, html, deepest);
    const QByteArray bounded = bounder.run();
    if (leftOut)
        *leftOut = bounder.leftOut();
    return bounded;
}

} // namespace NestingBound
