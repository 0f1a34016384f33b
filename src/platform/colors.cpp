#include "platform/colors.h"

#include <array>
#include <cstdlib>
#include <optional>

#include <QCoreApplication>
#include <QGuiApplication>
#include <QPalette>

namespace velmora::platform {

namespace {

// How one colour of the desktop scheme is found: a role of the application palette where the
// palette has a matching one, and the classic scheme's value where it has none (or where there is
// no application to ask).
struct SchemeColor {
    std::optional<QPalette::ColorRole> Role;
    QPalette::ColorGroup Group;
    QRgb Classic;
};

constexpr auto Active = QPalette::Active;
constexpr auto Disabled = QPalette::Disabled;
constexpr auto None = std::optional<QPalette::ColorRole>{};

// Indexed by the scheme colour number (engine/color.h).
const std::array<SchemeColor, 25> SchemeTable = {{
    /* 0  clScrollBar            */ {QPalette::Button, Active, qRgb(192, 192, 192)},
    /* 1  clBackground (desktop) */ {None, Active, qRgb(0, 128, 128)},
    /* 2  clActiveCaption        */ {None, Active, qRgb(0, 0, 128)},
    /* 3  clInactiveCaption      */ {None, Active, qRgb(128, 128, 128)},
    /* 4  clMenu                 */ {QPalette::Window, Active, qRgb(192, 192, 192)},
    /* 5  clWindow               */ {QPalette::Base, Active, qRgb(255, 255, 255)},
    /* 6  clWindowFrame          */ {QPalette::Shadow, Active, qRgb(0, 0, 0)},
    /* 7  clMenuText             */ {QPalette::WindowText, Active, qRgb(0, 0, 0)},
    /* 8  clWindowText           */ {QPalette::WindowText, Active, qRgb(0, 0, 0)},
    /* 9  clCaptionText          */ {None, Active, qRgb(255, 255, 255)},
    /* 10 clActiveBorder         */ {None, Active, qRgb(192, 192, 192)},
    /* 11 clInactiveBorder       */ {None, Active, qRgb(192, 192, 192)},
    /* 12 clAppWorkSpace         */ {None, Active, qRgb(128, 128, 128)},
    /* 13 clHighlight            */ {QPalette::Highlight, Active, qRgb(0, 0, 128)},
    /* 14 clHighlightText        */ {QPalette::HighlightedText, Active, qRgb(255, 255, 255)},
    /* 15 clBtnFace              */ {QPalette::Button, Active, qRgb(192, 192, 192)},
    /* 16 clBtnShadow            */ {QPalette::Dark, Active, qRgb(128, 128, 128)},
    /* 17 clGrayText             */ {QPalette::WindowText, Disabled, qRgb(128, 128, 128)},
    /* 18 clBtnText              */ {QPalette::ButtonText, Active, qRgb(0, 0, 0)},
    /* 19 clInactiveCaptionText  */ {None, Active, qRgb(192, 192, 192)},
    /* 20 clBtnHighlight         */ {QPalette::Light, Active, qRgb(255, 255, 255)},
    /* 21 cl3DDkShadow           */ {QPalette::Shadow, Active, qRgb(0, 0, 0)},
    /* 22 cl3DLight              */ {QPalette::Midlight, Active, qRgb(223, 223, 223)},
    /* 23 clInfoText             */ {QPalette::ToolTipText, Active, qRgb(0, 0, 0)},
    /* 24 clInfoBk               */ {QPalette::ToolTipBase, Active, qRgb(255, 255, 225)},
}};

constexpr int ActiveCaptionIndex = 2;
constexpr int InactiveCaptionIndex = 3;
constexpr int DarkShadowIndex = 21;

// Two colours that the eye tells apart at a glance: their channels differ by 80 or more together
// (Fusion's mid-grey shadow and the classic inactive grey differ by 30).
bool ClearlyDistinct(const QColor& a, const QColor& b) {
    constexpr int MinDifference = 80;
    return std::abs(a.red() - b.red()) + std::abs(a.green() - b.green()) + std::abs(a.blue() - b.blue()) >=
           MinDifference;
}

QColor ClassicColor(int index) {
    return QColor::fromRgb(SchemeTable[static_cast<std::size_t>(index)].Classic);
}

QColor ResolveSchemeColor(int index) {
    if (index < 0 || index >= static_cast<int>(SchemeTable.size())) {
        return QColor(Qt::black);
    }
    const SchemeColor& entry = SchemeTable[static_cast<std::size_t>(index)];
    // The palette exists only once there is a GUI application.
    if (entry.Role && qobject_cast<QGuiApplication*>(QCoreApplication::instance()) != nullptr) {
        QColor color = QGuiApplication::palette().color(entry.Group, *entry.Role);
        color.setAlpha(255);
        // The dark shadow is the time tab behind the activity strip, which shows the caption
        // colours: a palette shadow that cannot be told from them (Fusion's is mid grey) is no
        // role of its own, and the classic dark tab stands in.
        if (index == DarkShadowIndex && !(ClearlyDistinct(color, ClassicColor(ActiveCaptionIndex)) &&
                                          ClearlyDistinct(color, ClassicColor(InactiveCaptionIndex)))) {
            return ClassicColor(index);
        }
        return color;
    }
    return ClassicColor(index);
}

} // namespace

QColor ResolveColor(TColor color) {
    if (engine::IsSystemColor(color)) {
        return ResolveSchemeColor(engine::SystemColorIndex(color));
    }
    const int red = static_cast<int>(color & 0xFFu);
    const int green = static_cast<int>((color >> 8) & 0xFFu);
    const int blue = static_cast<int>((color >> 16) & 0xFFu);
    return QColor(red, green, blue);
}

TColor FromQColor(const QColor& color) {
    const QColor rgb = color.toRgb();
    return engine::RgbColor(static_cast<std::uint8_t>(rgb.red()), static_cast<std::uint8_t>(rgb.green()),
                            static_cast<std::uint8_t>(rgb.blue()));
}

} // namespace velmora::platform
