#include "platform/pdf2word/engine/read/ReaderFonts.h"

#include "platform/pdf2word/engine/read/FontFacts.h"
#include "platform/pdf2word/engine/read/ReadTuning.h"

#include <fontconfig/fontconfig.h>

#include <QMutex>
#include <QMutexLocker>

#include <cmath>
#include <limits>

namespace p2w {

namespace {

const ReaderFont kReaderFonts[] = {
    {"Times New Roman", FlowFont::Roman, "Liberation Serif", {"Times-Roman", "Times-Bold", "Times-Italic", "Times-BoldItalic"}, {2, 2, 6, 3, 5, 4, 5, 2, 3, 4}},
    {"Cambria", FlowFont::Roman, "Caladea", {}, {2, 4, 5, 3, 5, 4, 6, 3, 2, 4}},
    {"Arial", FlowFont::Swiss, "Liberation Sans", {"Helvetica", "Helvetica-Bold", "Helvetica-Oblique", "Helvetica-BoldOblique"}, {2, 11, 6, 4, 2, 2, 2, 2, 2, 4}},
    {"Calibri", FlowFont::Swiss, "Carlito", {}, {2, 15, 5, 2, 2, 2, 4, 3, 2, 4}},
    {"Arial Narrow", FlowFont::Swiss, "Liberation Sans Narrow", {}, {2, 11, 6, 6, 2, 2, 2, 3, 2, 4}},
    {"Courier New", FlowFont::Modern, "Liberation Mono", {"Courier", "Courier-Bold", "Courier-Oblique", "Courier-BoldOblique"}, {2, 7, 3, 9, 2, 2, 5, 2, 4, 4}},
};

int styleIndex(bool bold, bool italic)
{
    return (bold ? 1 : 0) + (italic ? 2 : 0);
}

// The folders of fonts and their caches that the system's configuration names, without its
// rules: the rules are some fifty files, whose parsing took longer than the rest of a short
// document's conversion, and a twin is asked for by its family's name, which no rule changes.
const char kTwinFolders[] = "<fontconfig>"
                            "<dir>/usr/share/fonts</dir><dir>/usr/local/share/fonts</dir>"
                            "<dir prefix=\"xdg\">fonts</dir><dir>~/.fonts</dir>"
                            "<cachedir>/var/cache/fontconfig</cachedir><cachedir prefix=\"xdg\">fontconfig</cachedir>"
                            "<cachedir>~/.fontconfig</cachedir>"
                            "</fontconfig>";

// The configuration twins are found in; null when fontconfig cannot read it. Kept for the process.
FcConfig* twinConfig()
{
    FcConfig* config = FcConfigCreate();
    if (config
        && (!FcConfigParseAndLoadFromMemory(config, reinterpret_cast<const FcChar8*>(kTwinFolders), FcTrue)
            || !FcConfigBuildFonts(config))) {
        FcConfigDestroy(config);
        config = nullptr;
    }
    return config;
}

// The file and face index of the twin's face of that style, through fontconfig; empty when the
// twin is not installed or has no face of that style (fontconfig would give another family's).
// Asked once per process: the fonts installed are the process's.
QPair<QByteArray, int> twinFile(const char* twin, bool bold, bool italic)
{
    static QMutex mutex;
    static QHash<QString, QPair<QByteArray, int>> files;
    const QString key = QStringLiteral("%1|%2").arg(QLatin1String(twin)).arg(styleIndex(bold, italic));
    QMutexLocker lock(&mutex);
    const auto known = files.constFind(key);
    if (known != files.constEnd())
        return known.value();
    static FcConfig* const config = twinConfig();
    QPair<QByteArray, int> found(QByteArray(), 0);
    if (!config) {
        files.insert(key, found);
        return found;
    }
    FcPattern* pattern = FcPatternCreate();
    FcPatternAddString(pattern, FC_FAMILY, reinterpret_cast<const FcChar8*>(twin));
    FcPatternAddInteger(pattern, FC_WEIGHT, bold ? FC_WEIGHT_BOLD : FC_WEIGHT_REGULAR);
    FcPatternAddInteger(pattern, FC_SLANT, italic ? FC_SLANT_ITALIC : FC_SLANT_ROMAN);
    FcConfigSubstitute(config, pattern, FcMatchPattern);
    FcDefaultSubstitute(pattern);
    FcResult result = FcResultNoMatch;
    FcPattern* match = FcFontMatch(config, pattern, &result);
    if (match) {
        bool family = false;
        FcChar8* name = nullptr;
        for (int i = 0; FcPatternGetString(match, FC_FAMILY, i, &name) == FcResultMatch; ++i)
            family = family || QString::fromUtf8(reinterpret_cast<const char*>(name)).compare(QLatin1String(twin), Qt::CaseInsensitive) == 0;
        int weight = FC_WEIGHT_REGULAR;
        int slant = FC_SLANT_ROMAN;
        FcPatternGetInteger(match, FC_WEIGHT, 0, &weight);
        FcPatternGetInteger(match, FC_SLANT, 0, &slant);
        const bool style = (weight >= FC_WEIGHT_DEMIBOLD) == bold && (slant != FC_SLANT_ROMAN) == italic;
        FcChar8* file = nullptr;
        int index = 0;
        if (family && style && FcPatternGetString(match, FC_FILE, 0, &file) == FcResultMatch) {
            FcPatternGetInteger(match, FC_INDEX, 0, &index);
            found = qMakePair(QByteArray(reinterpret_cast<const char*>(file)), index);
        }
        FcPatternDestroy(match);
    }
    FcPatternDestroy(pattern);
    files.insert(key, found);
    return found;
}

// Codes a font gives its own glyphs (icons, pictures of words) with no script of their own.
bool privateUse(char32_t c)
{
    return (c >= 0xE000 && c <= 0xF8FF) || c >= 0xF0000;
}

// Letters of the scripts the reader fonts set; figures, punctuation and marks belong to any but
// the wide forms of East Asian text.
bool readerScript(char32_t c)
{
    if (c > 0xFFFF || (c >= 0x2E80 && c < 0xFB00) || (c >= 0xFE30 && c <= 0xFFEF))
        return false;
    const QChar ch(static_cast<ushort>(c));
    if (!ch.isLetter())
        return true;
    switch (ch.script()) {
    case QChar::Script_Latin:
    case QChar::Script_Greek:
    case QChar::Script_Cyrillic:
    case QChar::Script_Common:
    case QChar::Script_Inherited:
        return true;
    default:
        return false;
    }
}

} // namespace

void GlyphWidths::add(char32_t c, float size, float advance)
{
    // Sizes as the document writes them: whole half points.
    const double written = std::round(size * 2) / 2;
    if (written <= 0 || advance <= 0)
        return;
    Sum& sum = m_sums[c];
    sum.advance += advance;
    sum.ems += written;
    ++sum.glyphs;
    ++m_glyphs;
    if (privateUse(c))
        ++m_privateUse;
    else
        m_otherScripts = m_otherScripts || !readerScript(c);
}

void GlyphWidths::add(const GlyphWidths& other)
{
    for (auto it = other.m_sums.cbegin(); it != other.m_sums.cend(); ++it) {
        Sum& sum = m_sums[it.key()];
        sum.advance += it.value().advance;
        sum.ems += it.value().ems;
        sum.glyphs += it.value().glyphs;
    }
    m_glyphs += other.m_glyphs;
    m_privateUse += other.m_privateUse;
    m_otherScripts = m_otherScripts || other.m_otherScripts;
}

GlyphWidths GlyphWidths::readerScriptPart() const
{
    GlyphWidths part;
    for (auto it = m_sums.cbegin(); it != m_sums.cend(); ++it) {
        if (!privateUse(it.key()) && readerScript(it.key())) {
            part.m_sums.insert(it.key(), it.value());
            part.m_glyphs += it.value().glyphs;
        }
    }
    return part;
}

bool readerScriptCharacter(char32_t c)
{
    return readerScript(c);
}

bool GlyphWidths::otherScripts() const
{
    return m_otherScripts || m_privateUse > m_glyphs * readTuning().fonts.mostPrivateUse;
}

const ReaderFont* readerFontNamed(const QString& name)
{
    for (const ReaderFont& font : kReaderFonts) {
        if (name.compare(QLatin1String(font.name), Qt::CaseInsensitive) == 0)
            return &font;
    }
    return nullptr;
}

FlowFont readerFontFacts(const ReaderFont& font)
{
    FlowFont facts;
    facts.name = QLatin1String(font.name);
    facts.family = font.kind;
    facts.fixedPitch = font.kind == FlowFont::Modern;
    facts.panose = QByteArray(reinterpret_cast<const char*>(font.panose), 10);
    facts.charset = 0;
    return facts;
}

ReaderFaces::ReaderFaces(fz_context* ctx)
    : m_ctx(ctx)
{
}

ReaderFaces::~ReaderFaces()
{
    for (fz_font* font : qAsConst(m_faces))
        fz_drop_font(m_ctx, font);
}

fz_font* ReaderFaces::face(const ReaderFont& font, bool bold, bool italic)
{
    const int style = styleIndex(bold, italic);
    const QString key = QStringLiteral("%1|%2").arg(QLatin1String(font.name)).arg(style);
    const auto known = m_faces.constFind(key);
    if (known != m_faces.constEnd())
        return known.value();
    fz_font* loaded = nullptr;
    const QPair<QByteArray, int> file = font.base14[style] ? QPair<QByteArray, int>() : twinFile(font.twin, bold, italic);
    fzRun(m_ctx, [&] {
        if (font.base14[style])
            loaded = fz_new_base14_font(m_ctx, font.base14[style]);
        else if (!file.first.isEmpty())
            loaded = fz_new_font_from_file(m_ctx, nullptr, file.first.constData(), file.second, 0);
    });
    m_faces.insert(key, loaded);
    return loaded;
}

bool ReaderFaces::measure(const ReaderFont& font, bool bold, bool italic, const GlyphWidths& widths, double* page, double* reader)
{
    fz_font* loaded = face(font, bold, italic);
    if (!loaded)
        return false;
    double pageSum = 0;
    double readerSum = 0;
    const bool ok = fzRun(m_ctx, [&] {
        for (auto it = widths.sums().cbegin(); it != widths.sums().cend(); ++it) {
            const int glyph = fz_encode_character(m_ctx, loaded, int(it.key()));
            if (glyph <= 0)
                continue;
            pageSum += it.value().advance;
            readerSum += it.value().ems * fz_advance_glyph(m_ctx, loaded, glyph, 0);
        }
    });
    if (!ok || readerSum <= 0)
        return false;
    *page = pageSum;
    *reader = readerSum;
    return true;
}

double ReaderFaces::width(const ReaderFont& font, bool bold, bool italic, const QString& text)
{
    fz_font* loaded = face(font, bold, italic);
    if (!loaded)
        return -1;
    double ems = 0;
    const bool ok = fzRun(m_ctx, [&] {
        for (const uint c : text.toUcs4()) {
            // A soft hyphen shows nothing inside a line.
            if (c == 0x00AD)
                continue;
            const int glyph = fz_encode_character(m_ctx, loaded, int(c));
            if (glyph <= 0) {
                ems = -1;
                return;
            }
            ems += fz_advance_glyph(m_ctx, loaded, glyph, 0);
        }
    });
    return ok ? ems : -1;
}

namespace {

// The reader fonts a family of that kind may be written in: its own where it is one.
QVector<const ReaderFont*> candidatesFor(const ReaderFont* own, FlowFont::Family kind)
{
    QVector<const ReaderFont*> candidates;
    for (const ReaderFont& font : kReaderFonts) {
        if (own ? &font == own : font.kind == kind)
            candidates.append(&font);
    }
    return candidates;
}

// The styles in the candidate whose width over all of them comes closest, each with the rest of
// the difference as its scale.
QVector<WrittenFace> closestFaces(ReaderFaces& faces, const QVector<const ReaderFont*>& candidates, const QVector<StyleWidths>& styles,
                                  const GlyphWidths& all)
{
    const auto measureStyles = [&](const ReaderFont& font, const QVector<StyleWidths>& measured, double* ratio) {
        double page = 0;
        double reader = 0;
        for (const StyleWidths& style : measured) {
            double p = 0;
            double r = 0;
            if (faces.measure(font, style.bold, style.italic, *style.widths, &p, &r)) {
                page += p;
                reader += r;
            }
        }
        if (reader <= 0)
            return false;
        *ratio = page / reader;
        return true;
    };
    const ReaderFont* best = candidates.front();
    double bestRatio = 1;
    if (all.glyphs() >= readTuning().fonts.leastMeasured) {
        double closest = std::numeric_limits<double>::max();
        for (const ReaderFont* font : candidates) {
            double ratio = 1;
            if (measureStyles(*font, styles, &ratio) && std::fabs(std::log(ratio)) < closest) {
                closest = std::fabs(std::log(ratio));
                best = font;
                bestRatio = ratio;
            }
        }
    }
    // Each style as wide as it set its text; one that set too little is as wide as the family.
    QVector<WrittenFace> written(styles.size());
    for (int i = 0; i < styles.size(); ++i) {
        double ratio = bestRatio;
        if (styles[i].widths->glyphs() >= readTuning().fonts.leastMeasured)
            measureStyles(*best, {styles[i]}, &ratio);
        const double most = readTuning().fonts.mostScale;
        written[i].family = QLatin1String(best->name);
        written[i].scale = std::fabs(ratio - 1) <= readTuning().fonts.sameWidth ? 1 : qBound(1 / most, ratio, most);
    }
    return written;
}

} // namespace

QVector<WrittenFace> familyFaces(ReaderFaces& faces, const FlowFont& family, bool monospace, const QVector<StyleWidths>& styles)
{
    QVector<WrittenFace> written(styles.size(), WrittenFace{family.name, 1, QString(), 1});
    GlyphWidths all;
    for (const StyleWidths& style : styles)
        all.add(*style.widths);
    const FlowFont::Family kind = monospace || family.fixedPitch ? FlowFont::Modern : family.family;
    const ReaderFont* own = readerFontNamed(family.name);
    const bool symbols = family.charset == 2 || kind == FlowFont::Script || kind == FlowFont::Decorative;
    // Symbols keep their font.
    if (!own && (family.name.isEmpty() || symbols))
        return written;
    if (own || !(all.otherScripts() || eastAsianCharset(family.charset)))
        return closestFaces(faces, candidatesFor(own, kind), styles, all);
    // Text of other scripts keeps its font; its Latin letters, figures and marks, which a reader
    // without the font sets in a face of another width, are written in the reader font of theirs.
    const GlyphWidths latinAll = all.readerScriptPart();
    if (latinAll.glyphs() < readTuning().fonts.leastMeasured)
        return written;
    QVector<GlyphWidths> parts;
    parts.reserve(styles.size());
    QVector<StyleWidths> latin;
    for (const StyleWidths& style : styles) {
        parts.append(style.widths->readerScriptPart());
        latin.append({style.bold, style.italic, &parts.last()});
    }
    const QVector<WrittenFace> latinFaces = closestFaces(faces, candidatesFor(nullptr, kind), latin, latinAll);
    for (int i = 0; i < styles.size(); ++i) {
        written[i].latinFamily = latinFaces[i].family;
        written[i].latinScale = latinFaces[i].scale;
    }
    return written;
}

} // namespace p2w
