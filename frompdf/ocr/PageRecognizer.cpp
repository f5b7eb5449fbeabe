/*
 * Wraps one Tesseract engine for the OCR program. init loads the languages once. Each
 * recognizeFile call checks the image's size from its header, reads the image with Leptonica,
 * prepares it through prepareOcrImage, recognises it and clears the engine for the next page.
 */
#include "frompdf/ocr/PageRecognizer.h"

#include "frompdf/ocr/OcrImage.h"
#include "platform/pdflibrary/PictureLimit.h"

#include <leptonica/allheaders.h>
#include <tesseract/baseapi.h>

namespace {

// Tuning of the preparation: 200-pixel tiles for background normalisation and Otsu's threshold.
const int kTileWidth = 200;
const int kTileHeight = 200;
const int kThreshold = 100;
const int kMinCount = 50;
const int kBackgroundValue = 255;
const int kSmoothX = 0;
const int kSmoothY = 0;
const float kScoreFraction = 0.09f;

// Resolutions the engine takes as given; outside them it estimates its own.
const int kLeastResolution = 70;
const int kMostResolution = 2400;

} // namespace

PageRecognizer::PageRecognizer()
    : m_engine(new tesseract::TessBaseAPI)
{
}

PageRecognizer::~PageRecognizer()
{
    m_engine->End();
}

bool PageRecognizer::init(const QString& tessdataPath, const QString& language)
{
    const QByteArray path = tessdataPath.toLocal8Bit();
    const QByteArray name = language.toLocal8Bit();
    // Init returns 0 on success; the default engine mode is used and no configuration files are
    // read.
    return m_engine->Init(path.constData(), name.constData(), tesseract::OEM_DEFAULT, nullptr, 0, nullptr, nullptr,
                          false)
           == 0;
}

PageRecognizer::Outcome PageRecognizer::recognizeFile(const QString& imagePath, QString* text, QString* reason)
{
    const QByteArray path = imagePath.toLocal8Bit();
    l_int32 width = 0;
    l_int32 height = 0;
    // The header alone gives the size, so an oversized page is refused before its pixels are
    // decoded; a 2550 × 3300 image, for example, counts as 8,415,000 pixels. A header that cannot
    // be read skips this check and leaves the failure to pixRead.
    if (pixReadHeader(path.constData(), nullptr, &width, &height, nullptr, nullptr, nullptr) == 0
        && (long long)width * height > dpl::maximumImagePixels) {
        *reason = QStringLiteral("the page image has more pixels (%1 x %2) than a picture may have (%3 megapixels)")
                      .arg(width)
                      .arg(height)
                      .arg(dpl::maximumImagePixels / 1000000);
        return Outcome::TooLarge;
    }
    Pix* image = pixRead(path.constData());
    if (!image) {
        *reason = QStringLiteral("leptonica: can not read image");
        return Outcome::Unreadable;
    }
    Pix* prepared = prepareOcrImage(image, kTileWidth, kTileHeight, kThreshold, kMinCount, kBackgroundValue,
                                    kSmoothX, kSmoothY, kScoreFraction);
    m_engine->SetPageSegMode(tesseract::PSM_AUTO);
    m_engine->SetImage(prepared);
    // A resolution outside 70–2400, such as 0 when the image stores none, is not passed on, and
    // Tesseract estimates its own.
    const int resolution = int(pixGetYRes(prepared));
    if (resolution >= kLeastResolution && resolution <= kMostResolution)
        m_engine->SetSourceResolution(resolution);

    // When Recognize fails, the text is left empty but the outcome is still Read, so the page
    // comes back blank instead of failed.
    const bool recognisedPage = m_engine->Recognize(nullptr) == 0;
    char* recognised = recognisedPage ? m_engine->GetUTF8Text() : nullptr;
    *text = recognised ? QString::fromUtf8(recognised) : QString();
    delete[] recognised;
    pixDestroy(&prepared);
    // Clear drops this page's image and results but keeps the loaded languages for the next page.
    m_engine->Clear();
    return Outcome::Read;
}
