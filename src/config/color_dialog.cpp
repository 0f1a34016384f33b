#include "config/color_dialog.h"

#include <QColorDialog>
#include <QSettings>
#include <QStandardPaths>
#include <memory>

#include "platform/colors.h"

namespace velmora {

namespace {

// The custom colour a name stands for, "ColorA" .. "ColorP": 0..15, or -1.
int CustomColorIndex(const QString& name) {
    if (name.size() != 6 || !name.startsWith(QLatin1String("Color"), Qt::CaseInsensitive)) {
        return -1;
    }
    const int index = name.at(5).toUpper().unicode() - 'A';
    return index >= 0 && index < 16 ? index : -1;
}

// Qt keeps the colour dialog's custom colours process-wide and writes them to its own settings
// file when a dialog is destroyed after any of them was set. While this guard lives, that file
// is out of reach (a path below /dev/null, which can hold no folder), so nothing is written.
class QtSettingsOutOfReach {
public:
    QtSettingsOutOfReach() {
        QSettings::setPath(QSettings::NativeFormat, QSettings::UserScope, QStringLiteral("/dev/null"));
    }
    ~QtSettingsOutOfReach() {
        // Qt's own default place for the user's settings files.
        QSettings::setPath(QSettings::NativeFormat, QSettings::UserScope,
                           QStandardPaths::writableLocation(QStandardPaths::GenericConfigLocation));
    }
    QtSettingsOutOfReach(const QtSettingsOutOfReach&) = delete;
    QtSettingsOutOfReach& operator=(const QtSettingsOutOfReach&) = delete;
};

} // namespace

CustomColorSet ParseCustomColors(const QStringList& lines) {
    CustomColorSet colors;
    for (const QString& line : lines) {
        const qsizetype eq = line.indexOf(QLatin1Char('='));
        if (eq < 0) {
            continue;
        }
        const int index = CustomColorIndex(line.left(eq).trimmed());
        bool ok = false;
        const uint value = line.mid(eq + 1).trimmed().toUInt(&ok, 16);
        if (index >= 0 && ok) {
            colors[static_cast<std::size_t>(index)] = static_cast<engine::TColor>(value);
        }
    }
    return colors;
}

std::optional<QColor> RunSystemColorDialog(const ColorDialogRequest& request) {
    // Qt's dialog always opens fully and offers no help button, so the open/help options have
    // nothing to switch; it never shows an alpha channel, so every colour is solid.
    const CustomColorSet custom = ParseCustomColors(request.CustomColors);
    for (std::size_t i = 0; i < custom.size(); ++i) {
        const QColor color = custom[i] ? platform::ResolveColor(*custom[i]) : QColor(Qt::white);
        QColorDialog::setCustomColor(static_cast<int>(i), color);
    }
    auto dialog = std::make_unique<QColorDialog>(request.Owner);
    dialog->setCurrentColor(platform::ResolveColor(request.InitialColor));
    const bool confirmed = dialog->exec() == QDialog::Accepted;
    const QColor chosen = dialog->selectedColor();
    {
        const QtSettingsOutOfReach guard;
        dialog.reset();
    }
    if (!confirmed) {
        return std::nullopt;
    }
    return chosen;
}

} // namespace velmora
