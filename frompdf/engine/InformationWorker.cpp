/*
 * Opens one PDF with a given password through the library and records what it reports in a
 * PdfInformation, emitting started before the work and finished after it. run works synchronously.
 * The loaded and done flags, together with the information, are stored for the caller to read once
 * run returns. A refused password and an unopened file both leave most fields at their defaults.
 */
#include "frompdf/engine/InformationWorker.h"

#include "app/core/Logger.h"
#include "frompdf/engine/PdfFacts.h"
#include "pdflib/service/DebenuDocument.h"

InformationWorker::InformationWorker(QSharedPointer<DebenuService> service, const QString& path,
                                     const QString& password, int /*unused*/, QObject* parent)
    : QObject(parent)
    , m_service(std::move(service))
    , m_path(path)
    , m_password(password)
{
}

void InformationWorker::run()
{
    emit started();
    PdfInformation information;
    information.path = m_path;

    DebenuDocument document(m_service, m_path, m_password, false);
    m_loaded = document.isLoaded();
    if (document.isLoaded()) {
        // The password was refused: only the two flags are set, so the page count stays 0 and the
        // password stays empty.
        if (document.isPasswordRequired()) {
            information.passwordRequired = true;
            information.passwordProtected = true;
        } else {
            information.title = document.title();
            information.encrypted = document.isEncrypted();
            information.pageCount = document.pageCount();
            // A file opened with no password stays unmarked as protected; a non-empty password
            // that opened it is kept.
            if (!m_password.isEmpty()) {
                information.passwordProtected = true;
                information.password = m_password;
            }
            information.securityInfo5Is6 = document.securityInfo5Is6();
            information.scanned = PdfFacts::looksScanned(document);
            information.repaired = document.wasRepaired();
        }
    }
    const QString scanned = information.scanned ? QStringLiteral("true") : QStringLiteral("false");
    Logger::instance()->log(QStringLiteral("SET INFO: %1").arg(scanned), Logger::Debug);

    // The results are stored before finished is emitted, so a slot connected to it can already
    // read them.
    m_done = true;
    m_information = information;
    emit finished();
}
