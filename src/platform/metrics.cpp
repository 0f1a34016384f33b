/*
 * Answers font and size questions from Qt and falls back to fixed values where there is no
 * application object, style or usable screen size. The application is looked up on each call, so a
 * caller may ask before it exists and get the desktop's values later. LargestScreenSize and
 * CentredOnScreen start from ScreenSize and share its fallback.
 */
#include "platform/metrics.h"

#include <algorithm>

#include <QApplication>
#include <QFontDatabase>
#include <QGuiApplication>
#include <QScreen>
#include <QStyle>

namespace velmora::platform {

namespace {

constexpr const char* FormFontFamily = "MS Sans Serif";
constexpr int FormFontPixelSize = 11;
constexpr int DefaultCaptionHeight = 18;
// A style may answer with nonsense for a title bar it never draws; keep what it says sane.
constexpr int MinCaptionHeight = 12;
constexpr int MaxCaptionHeight = 64;
constexpr QSize DefaultScreenSize(1024, 768);

bool HasGuiApplication() {
    return qobject_cast<QGuiApplication*>(QCoreApplication::instance()) != nullptr;
}

QString FallbackFamily() {
    const QString family = QFontDatabase::systemFont(QFontDatabase::GeneralFont).family();
    return family.isEmpty() ? QStringLiteral("Sans Serif") : family;
}

} // namespace

QFont FormFont() {
    QString family = QStringLiteral("Sans Serif");
    // The static sits inside this branch so that a call made before the application exists does
    // not fix the plain fallback for later calls.
    if (HasGuiApplication()) {
        // The font set does not change while the program runs; ask once.
        static const QString resolved =
            QFontDatabase::families().contains(QLatin1String(FormFontFamily), Qt::CaseInsensitive)
                ? QString::fromLatin1(FormFontFamily)
                : FallbackFamily();
        family = resolved;
    }
    QFont font(family);
    font.setPixelSize(FormFontPixelSize);
    return font;
}

int CaptionHeight() {
    auto* app = qobject_cast<QApplication*>(QCoreApplication::instance());
    if (app == nullptr) {
        return DefaultCaptionHeight;
    }
    QStyle* style = QApplication::style();
    if (style == nullptr) {
        return DefaultCaptionHeight;
    }
    const int height = style->pixelMetric(QStyle::PM_TitleBarHeight);
    // Zero or less counts as no answer and gives 18, while 5 is raised to 12 and 100 is cut to 64.
    if (height <= 0) {
        return DefaultCaptionHeight;
    }
    return std::clamp(height, MinCaptionHeight, MaxCaptionHeight);
}

QSize ScreenSize() {
    if (!HasGuiApplication()) {
        return DefaultScreenSize;
    }
    const QScreen* screen = QGuiApplication::primaryScreen();
    if (screen == nullptr) {
        return DefaultScreenSize;
    }
    const QSize size = screen->geometry().size();
    return size.isEmpty() ? DefaultScreenSize : size;
}

QSize LargestScreenSize() {
    QSize largest = ScreenSize();
    if (!HasGuiApplication()) {
        return largest;
    }
    for (const QScreen* screen : QGuiApplication::screens()) {
        // Screens of 1920x1080 and 1200x1920 give 1920x1920, a size neither of them has.
        largest = largest.expandedTo(screen->geometry().size());
    }
    return largest;
}

QPoint CentredOnScreen(QSize size) {
    const QSize screen = ScreenSize();
    // On a screen 1024 wide, a width of 301 gives 723 / 2 = 361, and 1101 gives -77 / 2 = -38.
    return {(screen.width() - size.width()) / 2, (screen.height() - size.height()) / 2};
}

} // namespace velmora::platform
