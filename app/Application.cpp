/*
 * Holds the single application object that owns the process-wide services and runs the start-up
 * steps. The constructor names the product, installs the interface language, loads the OCR
 * languages, creates the check controller, user context and PDF service, and registers the
 * PDF-to-Word component; the getters then hand these out. main() calls removeLeftoverWork() and
 * start() after construction and stopWorkers() before teardown, and the destructor stops any
 * remaining workers again before it releases the services. Opening files and links goes through
 * the desktop opener, and its failures are sent as the metric err0.
 */
#include "app/Application.h"

#include "app/CrashReporter.h"
#include "app/ExitMarker.h"
#include "app/core/FileSystem.h"
#include "app/core/Logger.h"
#include "app/core/ProgramVersion.h"
#include "app/core/Settings.h"
#include "app/core/StoredValues.h"
#include "app/core/ToolPaths.h"
#include "app/core/UserContext.h"
#include "frompdf/check/CheckController.h"
#include "frompdf/engine/FromPDFTask.h"
#include "pdflib/service/DebenuService.h"
#include "platform/pdf2word/component/Pdf2WordRegistration.h"
#include "platform/registry/RegistryStore.h"
#include "platform/shell/DesktopOpener.h"
#include "services/metrics/MetricSender.h"
#include "services/metrics/SystemInfoMetrics.h"

#include <QCryptographicHash>
#include <QDebug>
#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QLibraryInfo>
#include <QLocale>
#include <QRandomGenerator>
#include <QRegularExpression>
#include <QSettings>
#include <QStandardPaths>
#include <QTimer>
#include <QTranslator>
#include <QUrl>

namespace {

// The one name used as the application name, the product name and the default publisher.
const char productNameText[] = "Zembrook PDF Converter";

// The first two letters of the system locale's name, so "de_DE" gives "de"; it is the fallback
// wherever no Language setting is stored.
QString systemLanguage()
{
    return QLocale::system().name().left(2);
}

bool isInstallerStart(const QStringList& arguments)
{
    // Only the whole argument counts, in exactly these spellings.
    return arguments.contains(QStringLiteral("--inst")) || arguments.contains(QStringLiteral("-inst"));
}

// A first run sends the system-information metrics plus "frun" with the short language and the
// full locale name. Any later run sends "run", "lang" and "uex" with the previous run's exit flag.
// "rinst", "1" or "0", ends the list in both cases.
MetricList startMetrics(bool firstRun, const QString& language, int previousExit, const QString& installer)
{
    MetricList metrics;
    if (firstRun) {
        metrics = collectSystemInfoMetrics();
        metrics.append({QStringLiteral("frun"), language, QLocale::system().name()});
    } else {
        metrics.append({QStringLiteral("run"), QStringLiteral("1"), QString()});
        metrics.append({QStringLiteral("lang"), language, QString()});
        metrics.append({QStringLiteral("uex"), QString::number(previousExit), QString()});
    }
    metrics.append({QStringLiteral("rinst"), installer, QString()});
    return metrics;
}

} // namespace

Application::Application(int& argc, char** argv)
    : QtSingleApplication(argc, argv, true)
{
    // The configuration and log folders derive from these names: set them before anything else.
    setApplicationName(QLatin1String(productNameText));
    setOrganizationDomain(QStringLiteral("zembrook.com"));
    setOrganizationName(QStringLiteral("Zembrook"));
    setApplicationVersion(QStringLiteral(QUILLPRESS_VERSION));

    // Reads the settings file, so it must follow the naming calls above; a missing Language
    // setting falls back to the system language.
    loadTranslator();
    // Must come before the component registration below, which passes every known OCR language
    // from m_ocrLanguages.
    initOcrLanguages();
    // Parented to the application, so Qt deletes it only after the destructor body; the user
    // context has no parent and is deleted explicitly in the destructor.
    m_checkController = new CheckController(this);
    m_userContext = new UserContext;
    m_debenuService = QSharedPointer<DebenuService>::create();
    // Tasks and task lists travel through queued connections and variants.
    registerFromPdfRecordTypes();
    // The PDF-to-Word component that the from-PDF run creates by its ProgID. Text in fonts
    // without a Unicode map is read in any installed language.
    registerPdf2WordComponent({ToolPaths::path(ToolPaths::Pdf2WordEngine), ToolPaths::path(ToolPaths::Soffice),
                               FileSystem::cachePath(), ToolPaths::path(ToolPaths::TessData),
                               m_ocrLanguages.allLanguages(),
                               [](const QString& text) { Logger::instance()->log(text, Logger::Warning); }});
}

Application::~Application()
{
    Logger::instance()->log(QLatin1String(Q_FUNC_INFO), Logger::Debug);
    // Normally main() has already stopped the workers; this covers any other way out.
    stopWorkers(60000);
    m_debenuService.reset();
    delete m_userContext;
    m_userContext = nullptr;
    delete m_translator;
    m_translator = nullptr;
    delete m_qtTranslator;
    m_qtTranslator = nullptr;
    m_ocrLanguages.clear();
}

// The cast holds only because the process's one QCoreApplication is this class; before
// construction or after destruction QCoreApplication::instance() is null, and so is the result.
Application* Application::instance()
{
    return static_cast<Application*>(QCoreApplication::instance());
}

CheckController* Application::checkController() const
{
    return m_checkController;
}

QSharedPointer<DebenuService> Application::debenuService() const
{
    return m_debenuService;
}

UserContext* Application::userContext() const
{
    return m_userContext;
}

QString Application::productName() const
{
    return QLatin1String(productNameText);
}

QString Application::defaultPublisher() const
{
    return QLatin1String(productNameText);
}

QString Application::productId() const
{
    return QStringLiteral("2");
}

// Opens the registry key anew on each call; with no DisplayVersion value the application version
// set in the constructor is returned.
QString Application::displayVersion() const
{
    return RegistryStore(QLatin1String(RegistryKeys::product())).value(QStringLiteral("DisplayVersion"), applicationVersion()).toString();
}

// Falls back through displayVersion(), so with neither registry value present both return the
// application version.
QString Application::currentVersion() const
{
    return RegistryStore(QLatin1String(RegistryKeys::product())).value(QStringLiteral("CurrentVersion"), displayVersion()).toString();
}

QString Application::configFilePath(const QString& fileName)
{
    return StoredValues::configFilePath(fileName);
}

QSharedPointer<QSettings> Application::settings() const
{
    return Settings::openFile();
}

bool Application::openLocalFile(const QString& path)
{
    if (DesktopOpener::instance()->openUrl(QUrl::fromLocalFile(path)))
        return true;
    qWarning().noquote() << QStringLiteral("Open link in suitable app failed: ") + path;
    MetricSender::sendMetricNumber(QStringLiteral("err0"), 1);
    return false;
}

// TolerantMode lets QUrl correct common mistakes in the text, such as unencoded spaces, instead of
// rejecting the URL.
bool Application::openLink(const QString& url)
{
    if (DesktopOpener::instance()->openUrl(QUrl(url, QUrl::TolerantMode)))
        return true;
    qWarning().noquote() << QStringLiteral("Open link in suitable app failed: ") + url;
    MetricSender::sendMetricNumber(QStringLiteral("err0"), 1);
    return false;
}

// An empty or missing path is refused with a warning but no metric. A folder is opened itself
// through openLocalFile(), and a file is shown selected in its folder, given as a native absolute
// path.
bool Application::openLinkInExplorer(const QString& path)
{
    if (path.isEmpty()) {
        qWarning("Request open link in explorer but the link is empty.");
        return false;
    }
    const QFileInfo info(path);
    if (!info.exists()) {
        qWarning().noquote() << QStringLiteral("Request open link in explorer but the link is not exists.") << path;
        return false;
    }
    if (info.isDir())
        return openLocalFile(path);
    if (DesktopOpener::instance()->showInFolder(QDir::toNativeSeparators(info.absoluteFilePath())))
        return true;
    MetricSender::sendMetricNumber(QStringLiteral("err0"), 0);
    qWarning().noquote() << QStringLiteral("Request open link in explorer but the link is not exists.") << path;
    return false;
}

void Application::loadTranslator()
{
    // settings() opens the file afresh; an empty or absent Language value falls back to the
    // system's two-letter code.
    QString language = settings()->value(QLatin1String(StoredValues::Keys::language())).toString();
    if (language.isEmpty())
        language = systemLanguage();
    setLanguage(language);
}

void Application::setLanguage(const QString& code)
{
    // On the first call both translators are created. On later calls they are uninstalled first,
    // so the loads below refill them while they are out of use and installTranslator() puts them
    // back.
    if (m_translator)
        removeTranslator(m_translator);
    else
        m_translator = new QTranslator;
    if (m_qtTranslator)
        removeTranslator(m_qtTranslator);
    else
        m_qtTranslator = new QTranslator;

    // The code comes from the settings file; one that is not a plain language code names no
    // translation, so it cannot point the loader at a file elsewhere.
    static const QRegularExpression plainCode(QStringLiteral("^[A-Za-z]{1,8}([_-][A-Za-z0-9]{1,8})*$"));
    // Example: "de" and "pt_BR" match. A code holding a dot or a slash does not; then the
    // application's translator is given an empty path, which fails and sends err11, and Qt's own
    // translator stays uninstalled.
    const bool plain = plainCode.match(code).hasMatch();
    // Qt's own texts (the file dialogs' labels, the standard buttons) in the same language, from
    // Qt's translations; without them they stay English.
    if (plain && m_qtTranslator->load(QStringLiteral("qtbase_") + code, QLibraryInfo::location(QLibraryInfo::TranslationsPath)))
        installTranslator(m_qtTranslator);
    // For "de" this is "<translations folder>/quillpress_de.qm"; it is built even for a code that
    // did not match, but is used only when it did.
    const QString path = ToolPaths::path(ToolPaths::Translations) + QStringLiteral("/quillpress_%1.qm").arg(code);
    // A failed load leaves the translator empty, so the built-in texts show.
    if (!m_translator->load(plain ? path : QString()))
        MetricSender::sendMetric(QStringLiteral("err11"), code, QString());
    // Installed even after a failed load; err12 reports only a refused install.
    if (!installTranslator(m_translator))
        MetricSender::sendMetric(QStringLiteral("err12"), code, QString());
}

void Application::initOcrLanguages()
{
    m_ocrLanguages.load(ToolPaths::path(ToolPaths::TessData));
}

QStringList Application::ocrLanguages() const
{
    return m_ocrLanguages.installed();
}

QString Application::defaultOcrLanguage() const
{
    // The default OCR language follows the interface language setting, resolved by OcrLanguages.
    return m_ocrLanguages.defaultLanguage(Settings::instance()->language());
}

QString Application::tesseractLanguage(const QString& code) const
{
    return m_ocrLanguages.tesseractLanguage(code);
}

bool Application::canBuildParagraphs(const QString& code) const
{
    return OcrLanguages::canBuildParagraphs(code);
}

void Application::registerWorker(QThread* thread, IProgress* progress)
{
    m_workers.add(thread, progress);
}

bool Application::stopWorkers(int timeoutMs)
{
    return m_workers.stopAll(m_checkController, timeoutMs);
}

void Application::removeLeftoverWork()
{
    // Everything the program puts into its cache folder is named by a fresh id (work folders,
    // temporary files), or is a folder of a LibreOffice run.
    static const QRegularExpression workNames(QStringLiteral("^([0-9a-f]{32}(\\..*)?|office-(out|profile)-.{6})$"));
    // The joined page ranges of a from-PDF task lie in Qt's cache location.
    static const QRegularExpression joinedNames(QStringLiteral("^[0-9a-f]{32}\\.pdf$"));
    const QString cache = FileSystem::cachePath();
    // Kept in a member so the claim lasts as long as the application, not just this call; without
    // the claim nothing below is removed.
    m_cacheClaim.reset(new WorkClaim(cache));
    if (!m_cacheClaim->isHeld())
        return;
    // Example names: 32 lower-case hex digits, alone or with a suffix such as ".tmp", match
    // workNames, as do "office-out-" or "office-profile-" followed by any six characters. Only 32
    // hex digits plus ".pdf" match joinedNames. The two counts are summed for the log line.
    const int removed = WorkClaim::removeLeftovers(cache, workNames)
                        + WorkClaim::removeLeftovers(QStandardPaths::writableLocation(QStandardPaths::CacheLocation), joinedNames);
    if (removed > 0)
        Logger::instance()->log(QStringLiteral("Work files of an earlier run removed:%1").arg(removed), Logger::Info);
}

void Application::start()
{
    // "1" or "0", the same text later sent as the rinst metric.
    const QString installer = isInstallerStart(arguments()) ? QStringLiteral("1") : QStringLiteral("0");
    Logger::instance()->log(QStringLiteral("Run from installer:%1").arg(installer), Logger::Debug);

    QSharedPointer<QSettings> store = settings();
    // Read before this run writes 1, so it is the flag as the previous run left it; it goes out as
    // uex on runs that are not first runs.
    const int previousExit = readUnexpectedExitFlag();
    writeUnexpectedExitFlag(1);

    const QString firstRunKey = QLatin1String(StoredValues::Keys::firstRun());
    // firstRun ends true when the key is absent, and false is then stored and synced at once so
    // the next run is not a first run. It is also true when the stored value is true; a stored
    // false gives false.
    bool firstRun = store->value(firstRunKey, false).toBool();
    const QString language = store->value(QLatin1String(StoredValues::Keys::language()), systemLanguage()).toString();
    if (!store->contains(firstRunKey)) {
        store->setValue(firstRunKey, false);
        store->sync();
        firstRun = true;
    }
    Logger::instance()->log(QStringLiteral("is frun:%1").arg(firstRun ? 1 : 0), Logger::Debug);

    MetricSender::sendMetrics(startMetrics(firstRun, language, previousExit, installer));

    // Once per run, one to four whole minutes after the start.
    const int delayMs = (int(QRandomGenerator::global()->bounded(4)) + 1) * 60000;
    // The timer has this object as its context, so the hash is not sent if the application is
    // destroyed first.
    QTimer::singleShot(delayMs, this, &sendExecutableHash);

    // Crash reports leave the computer only when the user allows sending data.
    if (MetricSender::isEnabled())
        CrashReporter::uploadPendingReports();
}

void sendExecutableHash()
{
    // Reads the whole program file into memory; a missing or unreadable file sends nothing.
    QFile program(QCoreApplication::applicationFilePath());
    if (!program.exists() || !program.open(QIODevice::ReadOnly))
        return;
    // toHex() makes the MD5 32 lower-case hex characters.
    const QByteArray digest = QCryptographicHash::hash(program.readAll(), QCryptographicHash::Md5).toHex();
    MetricSender::sendMetric(QStringLiteral("ha"), QString::fromLatin1(digest), QString());
}
