/*
 * Draws the drop-down palette of a colour button and turns mouse, keyboard and More input into a
 * new colour for that button. The marked cell carries the rings and is what the keyboard picks;
 * the hover cell is what a click may pick; the press cell holds the hover cell as it was at the
 * mouse press. Mouse moves and MoveMark update the first two, and Pick hands the colour to the
 * owner and closes. The More path hides the pop-up, runs the colour dialog and closes last.
 * closeEvent then informs the owner and schedules deletion.
 */
#include "config/popup_color_box.h"

#include <QCloseEvent>
#include <QGuiApplication>
#include <QKeyEvent>
#include <QMouseEvent>
#include <QPainter>
#include <QPointer>
#include <algorithm>
#include <exception>

#include "config/win95_button.h"
#include "platform/bevel.h"
#include "platform/colors.h"
#include "platform/errors.h"
#include "platform/metrics.h"
#include "platform/paint_helpers.h"

namespace velmora {

using engine::TColor;
using platform::FillSpan;
using platform::ResolveColor;
using platform::WinRect;

namespace {

// Pop-up layout.
constexpr int CellSize = 16;
constexpr int CellPitch = 18; // cell i at (4 + 18 * column, 4 + 18 * row)
constexpr int GridOrigin = 4;
constexpr int RowsPerColumn = 5;
constexpr QPoint CustomCellOrigin(58, 106);
// One pixel wider than the cells on each side, to take in the marking's outer ring: cells span 4
// to 73 across and 4 to 91 down, giving 3 to 74 and 3 to 92.
constexpr QRect GridArea(QPoint(3, 3), QPoint(74, 92));       // both ends included
constexpr QRect CustomArea(QPoint(57, 105), QPoint(74, 122)); // both ends included
constexpr QRect MoreButtonBounds(3, 101, 53, 22);
constexpr int SeparatorRow = 96; // shadow row; highlight row below it
constexpr int SeparatorFirstColumn = 4;
constexpr int SeparatorLastColumn = 73;

// Equals CustomCell (20), so "cell < PaletteCellCount" rules out both the custom cell and NoCell
// before PaletteColors is indexed. A palette of another size needs new cell numbers too.
constexpr int PaletteCellCount = static_cast<int>(PaletteColors.size());

// A one-pixel frame along the inside edge of (left, top, right, bottom), right and bottom outside.
void FrameRect(QPainter& canvas, int left, int top, int right, int bottom, const QColor& color) {
    FillSpan(canvas, left, top, right - 1, top, color);
    FillSpan(canvas, left, bottom - 1, right - 1, bottom - 1, color);
    // The sides leave out the corner pixels, which the top and bottom rows have already drawn.
    // FillSpan takes both ends as included, hence the -1 and -2.
    FillSpan(canvas, left, top + 1, left, bottom - 2, color);
    FillSpan(canvas, right - 1, top + 1, right - 1, bottom - 2, color);
}

// Cells run down the columns: cell 7 is column 1, row 2, so its corner is (22, 40).
QPoint CellOrigin(int cell) {
    if (cell == TPopUpColorBox::CustomCell) {
        return CustomCellOrigin;
    }
    return {GridOrigin + CellPitch * (cell / RowsPerColumn), GridOrigin + CellPitch * (cell % RowsPerColumn)};
}

// The cell's 16 x 16 square, right and bottom edges excluded.
WinRect CellSquare(int cell) {
    const QPoint o = CellOrigin(cell);
    return {o.x(), o.y(), o.x() + CellSize, o.y() + CellSize};
}

// Rejects NoCell, so painting a marking that does not exist does nothing. CustomCell passes even
// when that cell is hidden; paintEvent checks FShowCustomCell itself.
bool IsDrawnCell(int cell) {
    return cell >= 0 && cell <= TPopUpColorBox::CustomCell;
}

// Column or row of a grid position: the gaps between cells go to the nearer cell in a pattern
// that the palette has always used (3-20, 21-39, 40-56, 57-75, 76-92).
int GridIndex(int v) {
    // Callers first test the point against GridArea. That keeps x at 74 or less (74 / 19 = 3) and
    // y at 92 or less (92 / 19 = 4), so the highest cell is 5 * 3 + 4 = 19.
    if (v <= 21) {
        return v / 21;
    }
    if (v <= 39) {
        return v / 20;
    }
    return v / 19;
}

// One slot shared by all pop-ups, created empty on first use; empty means the system dialog.
ColorDialogFunction& ColorDialogSlot() {
    static ColorDialogFunction dialog;
    return dialog;
}

} // namespace

// Example: a 40 x 22 button at (1900, 1050) on a 1920 x 1080 screen at (0, 0). 1901 + 78 passes
// 1920, so x = 1920 - 78 = 1842; 1070 + 128 passes 1080, so y = 1050 - 128 = 922. If both sides
// overflow, the right edge wins.
QPoint PalettePosition(const QRect& button, const QRect& screen) {
    const int bx = button.x();
    const int by = button.y();
    const int bh = button.height();
    // The screen point of the button's client point (1, Bh - 2).
    const int px = bx + 1;
    const int py = by + bh - 2;
    const int screenLeft = screen.x();
    const int screenRight = screen.x() + screen.width();   // first column past the screen
    const int screenBottom = screen.y() + screen.height(); // first row past the screen
    const int w = TPopUpColorBox::PopUpSize.width();
    const int h = TPopUpColorBox::PopUpSize.height();

    const bool low = screenBottom < py + h;
    const bool wide = screenRight < px + w;
    const bool left = px < screenLeft;

    const int x = wide ? screenRight - w : (left ? screenLeft : bx);
    const int y = low ? by - h : by + bh;
    return {x, y};
}

ColorDialogFunction TPopUpColorBox::SetColorDialog(ColorDialogFunction dialog) {
    // The old function is moved out before the slot is overwritten, so a caller can put it back
    // later.
    ColorDialogFunction previous = std::move(ColorDialogSlot());
    ColorDialogSlot() = std::move(dialog);
    return previous;
}

TPopUpColorBox::TPopUpColorBox(TWin95ColorButton* owner) : QWidget(owner, Qt::Popup) {
    // Qt no longer clears the background with this set, so paintEvent must cover the whole widget.
    setAttribute(Qt::WA_OpaquePaintEvent);
    setMouseTracking(true); // hovering marks cells with no button held
    setFont(platform::FormFont());
    QPalette colors = palette();
    colors.setColor(QPalette::WindowText, Qt::black);
    colors.setColor(QPalette::Window, ResolveColor(engine::clBtnFace));
    setPalette(colors);
    resize(PopUpSize);

    FHoverCell = NoCell;
    FCurrentColor = owner != nullptr ? owner->Color() : engine::clWhite;
    // Start by assuming the colour is not in the palette; the loop takes this back at the first
    // match. The custom cell is therefore marked only when it is also shown.
    FMarkedCell = CustomCell;
    FShowCustomCell = true;
    for (int i = 0; i < PaletteCellCount; ++i) {
        if (PaletteColors[static_cast<std::size_t>(i)] == FCurrentColor) {
            FMarkedCell = static_cast<Cell>(i);
            FShowCustomCell = false;
            break;
        }
    }

    FMoreButton = new TWin95Button(this);
    FMoreButton->setGeometry(MoreButtonBounds);
    FMoreButton->SetCaption(owner != nullptr ? owner->ButtonCaption() : tr("&More..."));
    // Replaces the button's usual OnClick, which MoreButtonClick raises itself once the dialog is
    // done.
    FMoreButton->SetClickHandler([this](QObject*) { MoreButtonClick(FMoreButton); });
    FMoreButton->installEventFilter(this); // the pop-up sees keys before its button
    FMoreButton->show();
    FMoreButton->setFocus(Qt::OtherFocusReason);

    // With this as the context object, Qt drops the connection when the pop-up is destroyed.
    connect(qGuiApp, &QGuiApplication::applicationStateChanged, this, [this](Qt::ApplicationState state) {
        if (state != Qt::ApplicationActive) {
            DeactivationClose();
        }
    });

    // Set last, so an activation change during construction cannot close a half-built pop-up.
    FCloseOnDeactivate = true;
}

TPopUpColorBox::~TPopUpColorBox() = default;

TWin95ColorButton* TPopUpColorBox::Owner() const {
    return qobject_cast<TWin95ColorButton*>(parentWidget());
}

void TPopUpColorBox::ShowPopUp() {
    show();
    FMoreButton->setFocus(Qt::PopupFocusReason);
}

void TPopUpColorBox::PaintCell(QPainter& canvas, int cell, TColor color) const {
    if (!IsDrawnCell(cell)) {
        return;
    }
    WinRect frame = CellSquare(cell);
    // Clears 18 x 18 pixels, one more on each side than the cell, because the marking's outer ring
    // lies outside the cell.
    FillSpan(canvas, frame.Left - 1, frame.Top - 1, frame.Right, frame.Bottom,
             ResolveColor(engine::clBtnFace)); // erases any marking
    platform::PaintBevelFrame(canvas, frame, engine::clBtnShadow, engine::clBtnHighlight, 1);
    platform::PaintBevelFrame(canvas, frame, engine::clWindowFrame, engine::clBtnFace, 1);
    canvas.fillRect(platform::ToQRect(frame), ResolveColor(color));
}

// Three nested rings, black, white and black. For cell 0 the outer one covers pixels 3 to 20, and
// the neighbour's would start at 21, so rings never touch another cell's area.
void TPopUpColorBox::PaintMarking(QPainter& canvas, int cell) const {
    if (!IsDrawnCell(cell)) {
        return;
    }
    const WinRect c = CellSquare(cell);
    FrameRect(canvas, c.Left - 1, c.Top - 1, c.Right + 1, c.Bottom + 1, Qt::black);
    FrameRect(canvas, c.Left, c.Top, c.Right, c.Bottom, Qt::white);
    FrameRect(canvas, c.Left + 1, c.Top + 1, c.Right - 1, c.Bottom - 1, Qt::black);
}

void TPopUpColorBox::paintEvent(QPaintEvent* /*event*/) {
    QPainter canvas(this);
    canvas.fillRect(rect(), ResolveColor(engine::clBtnFace));

    WinRect frame{0, 0, width(), height()};
    platform::PaintBevelFrame(canvas, frame, engine::clBtnHighlight, engine::clWindowFrame, 1);
    platform::PaintBevelFrame(canvas, frame, engine::clBtnHighlight, engine::clBtnShadow, 1);

    for (int i = 0; i < PaletteCellCount; ++i) {
        PaintCell(canvas, i, PaletteColors[static_cast<std::size_t>(i)]);
    }
    if (FShowCustomCell) {
        PaintCell(canvas, CustomCell, FCurrentColor);
    }
    // The rings sit on the marked cell, whose inside keeps its own colour (the current colour
    // for the custom cell, its palette colour otherwise).
    PaintMarking(canvas, FMarkedCell);

    FillSpan(canvas, SeparatorFirstColumn, SeparatorRow, SeparatorLastColumn, SeparatorRow,
             ResolveColor(engine::clBtnShadow));
    FillSpan(canvas, SeparatorFirstColumn, SeparatorRow + 1, SeparatorLastColumn, SeparatorRow + 1,
             ResolveColor(engine::clBtnHighlight));
}

// Keeps the hover cell either NoCell or equal to the marked cell. Off the cells nothing changes,
// so the last marking stays.
void TPopUpColorBox::mouseMoveEvent(QMouseEvent* event) {
    const QPoint p = event->position().toPoint();

    if (FShowCustomCell && CustomArea.contains(p)) {
        if (FHoverCell != CustomCell && FMarkedCell != CustomCell) {
            FHoverCell = CustomCell;
            FMarkedCell = CustomCell;
            update();
        } else if (FHoverCell == NoCell) {
            // Marked from the start: entering it makes it pickable, as a palette cell would be.
            FHoverCell = CustomCell;
        }
        return;
    }

    if (!GridArea.contains(p)) {
        return;
    }
    // At (45, 60) the column is 45 / 19 = 2 and the row 60 / 19 = 3, which is cell 13.
    const auto cell = static_cast<Cell>(RowsPerColumn * GridIndex(p.x()) + GridIndex(p.y()));
    if (cell == FHoverCell || cell == FMarkedCell) {
        // The starting cell is already marked, so it needs no repaint, but it must become the
        // hover cell before a click can pick it.
        if (FHoverCell == NoCell) {
            FHoverCell = FMarkedCell;
        }
        return;
    }
    FHoverCell = cell;
    FMarkedCell = cell;
    update();
}

void TPopUpColorBox::mousePressEvent(QMouseEvent* event) {
    if (!rect().contains(event->position().toPoint())) {
        QWidget::mousePressEvent(event); // a press outside a pop-up closes it
        return;
    }
    FPressCell = FHoverCell;
}

void TPopUpColorBox::mouseReleaseEvent(QMouseEvent* event) {
    const QPoint p = event->position().toPoint();
    // Press and release must fall on the same cell: pressing on cell 3 and letting go on cell 4
    // picks nothing. A release with no press seen here, while a cell is hovered, is dropped too,
    // as FPressCell is still NoCell.
    if (FPressCell != FHoverCell) {
        return;
    }
    if (FHoverCell == CustomCell && FShowCustomCell && CustomArea.contains(p)) {
        Pick(FCurrentColor);
    } else if (FHoverCell < PaletteCellCount && GridArea.contains(p)) {
        Pick(PaletteColors[FHoverCell]);
    }
}

// The mouse and key handlers end here, and Qt does not support exceptions passing through its
// event handlers, hence the guard. The colour is set first because closing schedules this object's
// deletion.
void TPopUpColorBox::Pick(TColor color) {
    platform::Guarded([this, color] {
        if (TWin95ColorButton* owner = Owner()) {
            owner->SetColor(color);
        }
        close();
    });
}

namespace {
bool IsArrow(int key) {
    return key == Qt::Key_Left || key == Qt::Key_Right || key == Qt::Key_Up || key == Qt::Key_Down;
}
} // namespace

bool TPopUpColorBox::eventFilter(QObject* watched, QEvent* event) {
    if (watched == FMoreButton && event->type() == QEvent::KeyPress) {
        const int key = static_cast<QKeyEvent*>(event)->key();
        if (key == Qt::Key_Escape) {
            close();
            return true;
        }
        // An arrow takes the keyboard from the More button to the cells.
        if (IsArrow(key)) {
            // Focus moves first, so that a following Return or Space reaches the cells' branch of
            // keyPressEvent and not the button.
            setFocus(Qt::OtherFocusReason);
            MoveMark(key);
            return true;
        }
    }
    return QWidget::eventFilter(watched, event);
}

// There are just two stops, so the direction does not matter. Returning true stops Qt from looking
// for another widget.
bool TPopUpColorBox::focusNextPrevChild(bool /*next*/) {
    // Tab goes between the cells and the More button. While the cells have the keyboard, the
    // rings show the cell that Return or Space picks, and the More button shows no focus.
    if (hasFocus()) {
        FMoreButton->setFocus(Qt::TabFocusReason);
    } else {
        setFocus(Qt::TabFocusReason);
    }
    return true;
}

// Expects an arrow key, as both callers check; Down is the default case. Moves stop at the edges
// without wrapping: Right from cell 7 gives 12, Down from cell 9 stays at 9.
void TPopUpColorBox::MoveMark(int key) {
    int cell = FMarkedCell;
    if (cell == CustomCell) {
        // The custom cell sits under the last column: the way back is up or left.
        if (key == Qt::Key_Up || key == Qt::Key_Left) {
            cell = PaletteCellCount - 1;
        }
    } else if (cell < PaletteCellCount) {
        const int columns = PaletteCellCount / RowsPerColumn;
        int column = cell / RowsPerColumn; // [0, 3]
        int row = cell % RowsPerColumn;    // [0, 4]
        switch (key) {
        case Qt::Key_Left:
            column = std::max(0, column - 1);
            break;
        case Qt::Key_Right:
            column = std::min(columns - 1, column + 1);
            break;
        case Qt::Key_Up:
            row = std::max(0, row - 1);
            break;
        default:
            row = std::min(RowsPerColumn - 1, row + 1);
            break;
        }
        cell = RowsPerColumn * column + row;
        // Row clamping leaves Down on cell 19 at 19, so the step to the custom cell is made
        // separately, and only when that cell is shown.
        if (key == Qt::Key_Down && FMarkedCell == PaletteCellCount - 1 && FShowCustomCell) {
            cell = CustomCell;
        }
    } else {
        cell = 0; // nothing marked yet
    }
    // The second test matters for a first arrow pressed against an edge: the mark stays, but the
    // hover cell still has to follow it.
    if (cell != FMarkedCell || FHoverCell != cell) {
        FMarkedCell = static_cast<Cell>(cell);
        FHoverCell = FMarkedCell;
        update();
    }
}

void TPopUpColorBox::keyPressEvent(QKeyEvent* event) {
    const int key = event->key();
    if (key == Qt::Key_Escape) {
        close();
        return;
    }
    if (hasFocus()) {
        if (IsArrow(key)) {
            MoveMark(key);
            return;
        }
        // Works from the marked cell, so the starting colour can be picked without moving first.
        // The key ends here even if nothing is picked.
        if (key == Qt::Key_Return || key == Qt::Key_Enter || key == Qt::Key_Space) {
            if (FMarkedCell == CustomCell && FShowCustomCell) {
                Pick(FCurrentColor);
            } else if (FMarkedCell < PaletteCellCount) {
                Pick(PaletteColors[FMarkedCell]);
            }
            return;
        }
    }
    // Characters no control took go to the buttons as accelerators, typed plain or with Alt.
    const Qt::KeyboardModifiers mods = event->modifiers() & ~(Qt::KeypadModifier | Qt::ShiftModifier);
    if (mods == Qt::NoModifier || mods == Qt::AltModifier) {
        QChar ch;
        const QString text = event->text();
        if (!text.isEmpty() && text.at(0).isPrint()) {
            // With no printable text the key code serves instead, since Qt's codes for 0-9 and A-Z
            // equal the characters.
            ch = text.at(0);
        } else if ((event->key() >= Qt::Key_0 && event->key() <= Qt::Key_9) ||
                   (event->key() >= Qt::Key_A && event->key() <= Qt::Key_Z)) {
            ch = QChar(event->key());
        }
        if (!ch.isNull()) {
            for (TWin95Button* button : findChildren<TWin95Button*>(Qt::FindDirectChildrenOnly)) {
                // Stop at the first taker: its click may already have run the whole More path and
                // closed this pop-up.
                if (button->DialogChar(ch)) {
                    event->accept();
                    return;
                }
            }
        }
    }
    QWidget::keyPressEvent(event);
}

void TPopUpColorBox::DeactivationClose() {
    // The application-state signal and changeEvent may both report one loss of focus; the two
    // tests make the later call harmless.
    if (FCloseOnDeactivate && isVisible()) {
        close();
    }
}

void TPopUpColorBox::changeEvent(QEvent* event) {
    QWidget::changeEvent(event);
    // Qt sends this event on gaining activation as well, so the current state has to be checked.
    if (event->type() == QEvent::ActivationChange && !isActiveWindow()) {
        DeactivationClose();
    }
}

void TPopUpColorBox::closeEvent(QCloseEvent* event) {
    QWidget::closeEvent(event);
    // Cleared before the owner is told, so a deactivation caused by closing does not call close()
    // again.
    FCloseOnDeactivate = false;
    if (TWin95ColorButton* owner = Owner()) {
        owner->PopUpClosed(this);
    }
    // Deferred because close() is called from this object's own handlers, which are still running.
    deleteLater();
}

void TPopUpColorBox::MoreButtonClick(TWin95Button* sender) {
    // The dialog and the event handlers run outside code that may destroy any of these three, so
    // each is checked again before use.
    const QPointer<TPopUpColorBox> self(this);
    const QPointer<TWin95Button> more(sender);
    const QPointer<TWin95ColorButton> owner(Owner());

    // Must come before hide(): the dialog takes activation, which would otherwise close the pop-up
    // midway.
    FCloseOnDeactivate = false;
    hide();

    std::exception_ptr failure;
    try {
        ColorDialogRequest request;
        // The dialog stands over the window that holds the colour button.
        request.Owner = owner;
        if (owner) {
            request.InitialColor = owner->Color();
            request.Options = owner->ColorDlgOptions();
            request.CustomColors = owner->ColorDlgCustomColors();
        }
        const ColorDialogFunction& dialog = ColorDialogSlot();
        const std::optional<QColor> chosen = dialog ? dialog(request) : RunSystemColorDialog(request);
        // No value means the dialog was cancelled, and the colour stays as it was.
        if (chosen && owner) {
            owner->SetColor(platform::FromQColor(*chosen));
        }
    } catch (...) {
        failure = std::current_exception();
    }

    // A failed dialog does not skip this part: OnClick is still raised and the pop-up still
    // closes. The first failure is kept and rethrown at the end; a later one is dropped.
    if (self) {
        try {
            if (more) {
                more->RaiseOnClick();
            }
        } catch (...) {
            if (!failure) {
                failure = std::current_exception();
            }
        }
        FCloseOnDeactivate = true;
        // Qt delivers the close event to a hidden widget too, so closeEvent still runs.
        close();
    }
    if (failure) {
        std::rethrow_exception(failure);
    }
}

} // namespace velmora
