/*
 * Reads tuning overrides from a text file of "name = number" lines into the four stages'
 * changeable tuning values, and lists every tunable value by name. forEachStage walks each stage's
 * table through visitTuning and gives each value its dotted name; setValue, tuningNames and
 * tuningList are all built on that walk. applyTuningFile fills a local copy of the current values
 * and writes it back only after every line has parsed. applyTuningFromEnvironment does this once
 * per process for the file the environment names.
 */
#include "platform/pdf2word/engine/TuningFile.h"

#include "platform/pdf2word/engine/document/DocumentTuning.h"
#include "platform/pdf2word/engine/layout/LayoutTuning.h"
#include "platform/pdf2word/engine/read/ReadTuning.h"
#include "platform/pdf2word/engine/write/WriteTuning.h"

#include <QFile>
#include <QTextStream>

#include <type_traits>

namespace p2w {

const char kTuningVariable[] = "QP_PDF2WORD_TUNING";

namespace {

// All four stages' values together, so that a file's lines go into one copy that is committed at
// once.
struct Tunings
{
    ReadTuning read;
    LayoutTuning layout;
    DocumentTuning document;
    WriteTuning write;
};

// Each value of every stage with the name a tuning file gives it ("layout.checkBoxes.largestBox"),
// as the stages' tables declare them.
template <typename Visit>
void forEachStage(Tunings& tunings, Visit visit)
{
    const auto named = [&](const char* stage) {
        return [&visit, stage](const TuningValue& value, auto& member) {
            QString name = QLatin1String(stage) + QLatin1Char('.');
            // An empty group gives "stage.name" rather than a name with two dots in a row.
            if (*value.group)
                name += QLatin1String(value.group) + QLatin1Char('.');
            visit(name + QLatin1String(value.name), value, member);
        };
    };
    visitTuning(tunings.read, named("read"));
    visitTuning(tunings.layout, named("layout"));
    visitTuning(tunings.document, named("document"));
    visitTuning(tunings.write, named("write"));
}

// Sets the named value from its text; false for an unknown name or a text of the wrong kind.
bool setValue(Tunings& tunings, const QString& name, const QString& text)
{
    bool found = false;
    bool ok = false;
    forEachStage(tunings, [&](const QString& key, const TuningValue&, auto& value) {
        // Only the first value with the matching name is set; later visits return at once.
        if (found || key != name)
            return;
        found = true;
        using Value = std::remove_reference_t<decltype(value)>;
        Value read;
        // The text is read as the member's own type (int, float, or double for anything else); a
        // text that does not parse leaves the member unchanged and makes the call fail.
        if constexpr (std::is_same_v<Value, int>)
            read = text.toInt(&ok);
        else if constexpr (std::is_same_v<Value, float>)
            read = text.toFloat(&ok);
        else
            read = text.toDouble(&ok);
        if (ok)
            value = read;
    });
    return found && ok;
}

} // namespace

bool applyTuningFile(const QString& path, QString* error)
{
    QFile file(path);
    if (!file.open(QIODevice::ReadOnly | QIODevice::Text)) {
        *error = QStringLiteral("Cannot read the tuning file %1").arg(path);
        return false;
    }
    // Starts from the current values, so the names the file leaves out keep what they hold.
    Tunings tunings{readTuning(), layoutTuning(), documentTuning(), writeTuning()};
    QTextStream in(&file);
    for (int number = 1; !in.atEnd(); ++number) {
        // For example "layout.checkBoxes.largestBox = 18 # tried" keeps
        // "layout.checkBoxes.largestBox = 18", which is split at its first '=' into that name and
        // "18".
        const QString line = in.readLine().section(QLatin1Char('#'), 0, 0).trimmed();
        if (line.isEmpty())
            continue;
        const int equals = line.indexOf(QLatin1Char('='));
        // error is written only on a failure, here or when the file cannot be opened, so it must
        // not be null whenever the file could fail.
        if (equals < 0 || !setValue(tunings, line.left(equals).trimmed(), line.mid(equals + 1).trimmed())) {
            *error = QStringLiteral("Tuning file %1, line %2: no known name = number: %3").arg(path).arg(number).arg(line);
            return false;
        }
    }
    // Reached only when every line parsed, so the stages change together or not at all.
    changeableTuning<ReadTuning>() = tunings.read;
    changeableTuning<LayoutTuning>() = tunings.layout;
    changeableTuning<DocumentTuning>() = tunings.document;
    changeableTuning<WriteTuning>() = tunings.write;
    return true;
}

QString applyTuningFromEnvironment()
{
    // As a function-local static, the file is read on the first call only; later calls return that
    // first message even if the variable has changed since.
    static const QString error = [] {
        const QString path = qEnvironmentVariable(kTuningVariable);
        QString message;
        if (!path.isEmpty())
            applyTuningFile(path, &message);
        return message;
    }();
    return error;
}

QStringList tuningNames()
{
    QStringList names;
    Tunings tunings;
    forEachStage(tunings, [&](const QString& name, const TuningValue&, auto&) { names << name; });
    return names;
}

QString tuningList()
{
    QString list = QStringLiteral(
        "# The engine's tuning values\n\n"
        "Every value of the stages' tuning tables (`read/ReadTuning.h`, `layout/LayoutTuning.h`,\n"
        "`document/DocumentTuning.h`, `write/WriteTuning.h`), by the name a tuning file gives it\n"
        "(`README.md`, \"Tuning\"). Made from the tables: `test_pdf2wordtuning` fails when this file\n"
        "differs from them and writes the file it expects beside the test.\n");
    QString heading;
    Tunings tunings;
    forEachStage(tunings, [&](const QString& name, const TuningValue& value, auto&) {
        // The name without its last part: "layout.checkBoxes.largestBox" has two dots and gives
        // "layout.checkBoxes". A new heading starts whenever the group differs from the previous
        // value's.
        const QString group = name.section(QLatin1Char('.'), 0, name.count(QLatin1Char('.')) - 1);
        if (group != heading) {
            heading = group;
            list += QStringLiteral("\n## `%1`\n\n").arg(group);
            if (*value.groupWhat)
                list += QLatin1String(value.groupWhat) + QLatin1String("\n\n");
            list += QStringLiteral("| name | type | default | what it decides |\n|---|---|---|---|\n");
        }
        // A '|' in the description is escaped so that it does not split the Markdown table's cell.
        list += QStringLiteral("| `%1` | %2 | %3 | %4 |\n").arg(name, QLatin1String(value.type), QLatin1String(value.byDefault), QString::fromUtf8(value.what).replace(QLatin1Char('|'), QLatin1String("\\|")));
    });
    return list;
}

void resetTuning()
{
    // Default-constructed values, which drop any that a tuning file set.
    changeableTuning<ReadTuning>() = ReadTuning();
    changeableTuning<LayoutTuning>() = LayoutTuning();
    changeableTuning<DocumentTuning>() = DocumentTuning();
    changeableTuning<WriteTuning>() = WriteTuning();
}

} // namespace p2w
