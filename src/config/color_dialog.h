#pragma once

#include <QColor>
#include <QList>
#include <QStringList>
#include <array>
#include <functional>
#include <optional>

#include "engine/color.h"

class QWidget;

namespace velmora {

// Options handed to the colour dialog.
enum class ColorDialogOption { cdFullOpen, cdPreventFullOpen, cdShowHelp, cdSolidColor, cdAnyColor };

// The dialog's 16 custom colours, "ColorA" to "ColorP"; an entry the list does not give is empty.
using CustomColorSet = std::array<std::optional<engine::TColor>, 16>;

// Reads custom colour lines, "ColorA=RRGGBB" .. "ColorP=...", each value a TColor written in
// hexadecimal. Names are taken without regard to case; lines that say nothing readable are
// skipped, and a later line for the same name wins.
CustomColorSet ParseCustomColors(const QStringList& lines);

// What the More path asks of the colour dialog.
struct ColorDialogRequest {
    QWidget* Owner = nullptr;
    engine::TColor InitialColor = engine::clWhite;
    QList<ColorDialogOption> Options;
    QStringList CustomColors; // "ColorA=RRGGBB" .. "ColorP=..." lines, value as a hex colour value
};

// Runs a colour dialog modally: the chosen colour, or nothing when it was cancelled.
using ColorDialogFunction = std::function<std::optional<QColor>(const ColorDialogRequest& request)>;

// The desktop colour dialog (QColorDialog): solid colours only, no alpha channel. Its custom
// colours are the request's, the dialog's own default (white) elsewhere, whatever an earlier
// dialog held; what the user edits there is dropped with the dialog and never reaches Qt's own
// settings file.
std::optional<QColor> RunSystemColorDialog(const ColorDialogRequest& request);

} // namespace velmora
