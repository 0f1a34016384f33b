#pragma once

#include <QPoint>

namespace velmora {

// The place of a clock that is saved: where the user put it. It changes when the clock is placed
// by the program (loaded, centred as a new clock, brought back from off every screen) or moved by
// the user (a drag, the keyboard). Where the window system puts the window on its own (a
// compositor that centres, cascades or tiles new windows, or native Wayland, where a client never
// learns its position and reads 0,0) it stays, so a start and an end never lose the layout.
//
// A drag handed to the window system (Wayland, or a compositor that ignores a client's moves) is
// the user's own: the positions the window system reports while it lasts are taken.
class ClockPlace {
public:
    QPoint Place() const { return FPlace; }

    // The program or the user moves the window here.
    void MoveTo(QPoint place) { FPlace = place; }

    // The window system reports the window at this position.
    void WindowSystemMoved(QPoint position) {
        if (FSystemMove) {
            FPlace = position;
        } else if (position != FPlace) {
            FWindowSystemPlaces = true;
        }
    }

    // The window system has put the window elsewhere than asked: a drag of the program's own would
    // be undone, so drags go through the window system.
    bool WindowSystemPlaces() const { return FWindowSystemPlaces; }

    // The user drags the window through the window system, until the window is hidden or the
    // program moves it itself.
    void BeginSystemMove() { FSystemMove = true; }
    void EndSystemMove() { FSystemMove = false; }

private:
    QPoint FPlace;
    bool FSystemMove = false;
    bool FWindowSystemPlaces = false;
};

} // namespace velmora
