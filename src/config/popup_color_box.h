#pragma once

#include <QColor>
#include <QList>
#include <QPoint>
#include <QRect>
#include <QSize>
#include <QWidget>
#include <array>
#include <cstdint>

#include "config/color_dialog.h"
#include "config/win95_color_button.h"
#include "engine/color.h"

class QPainter;

namespace velmora {

class TWin95Button;

// The 20 colours of the palette; cell i lies in column i div 5 and row i mod 5.
inline constexpr std::array<engine::TColor, 20> PaletteColors = {
    0x00FFFFFFu, 0x000000FFu, 0x0000FF00u, 0x00FF0000u, 0x00C0DCC0u, // column 0
    0x00000000u, 0x00000080u, 0x00008000u, 0x00800000u, 0x00F0CAA6u, // column 1
    0x00C0C0C0u, 0x0000FFFFu, 0x00FFFF00u, 0x00FF00FFu, 0x00F0FBFFu, // column 2
    0x00808080u, 0x00008080u, 0x00808000u, 0x00800080u, 0x00A4A0A0u, // column 3
};

// Where the pop-up of a button opens: below the button with left edges aligned, above it when it
// would run off the bottom of the screen, pushed flush against the screen's right or left edge
// when it would run off that edge. button is the button's rectangle and screen the geometry of
// the screen holding it, both in global coordinates; the result is the pop-up's top-left corner.
QPoint PalettePosition(const QRect& button, const QRect& screen);

// The drop-down palette of a TWin95ColorButton: 20 colour cells, a cell for the current colour
// when it is none of them, and the More button that opens the colour dialog. Owned by its button;
// it frees itself when it closes.
class TPopUpColorBox : public QWidget {
    Q_OBJECT
public:
    using TColor = engine::TColor;
    using Cell = std::uint8_t;

    static constexpr QSize PopUpSize{78, 128};
    static constexpr Cell CustomCell = 20;
    static constexpr Cell NoCell = 22;

    explicit TPopUpColorBox(TWin95ColorButton* owner);
    ~TPopUpColorBox() override;

    // Shows the pop-up without blocking, the More button holding the keyboard focus.
    void ShowPopUp();

    // The More path, run by the More button's click: hide, run the colour dialog, take a
    // confirmed colour, raise the More button's OnClick, close.
    void MoreButtonClick(TWin95Button* sender);

    Cell HoverCell() const { return FHoverCell; }
    Cell MarkedCell() const { return FMarkedCell; }
    Cell PressCell() const { return FPressCell; }
    TColor CurrentColor() const { return FCurrentColor; }
    bool ShowCustomCell() const { return FShowCustomCell; }
    bool CloseOnDeactivate() const { return FCloseOnDeactivate; }
    TWin95Button* MoreButton() const { return FMoreButton; }

    // Replaces the colour dialog (tests answer it instead of showing it); an empty function
    // restores the desktop dialog. Returns the previous one.
    static ColorDialogFunction SetColorDialog(ColorDialogFunction dialog);

protected:
    void paintEvent(QPaintEvent* event) override;
    void mouseMoveEvent(QMouseEvent* event) override;
    void mousePressEvent(QMouseEvent* event) override;
    void mouseReleaseEvent(QMouseEvent* event) override;
    void keyPressEvent(QKeyEvent* event) override;
    void closeEvent(QCloseEvent* event) override;
    void changeEvent(QEvent* event) override;
    bool eventFilter(QObject* watched, QEvent* event) override;
    bool focusNextPrevChild(bool next) override;

private:
    // Moves the rings one cell the arrow's way (Qt::Key_Left ... Qt::Key_Down).
    void MoveMark(int key);
    TWin95ColorButton* Owner() const;
    void PaintCell(QPainter& canvas, int cell, TColor color) const;
    void PaintMarking(QPainter& canvas, int cell) const;
    void Pick(TColor color);
    void DeactivationClose();

    Cell FHoverCell = NoCell;
    Cell FMarkedCell = NoCell;
    Cell FPressCell = NoCell; // no press seen yet
    TColor FCurrentColor = engine::clWhite;
    bool FShowCustomCell = false;
    bool FCloseOnDeactivate = false;
    TWin95Button* FMoreButton = nullptr;
};

} // namespace velmora
