#pragma once

#include <QObject>
#include <functional>
#include <vector>

#include "places/place.h"

class QAbstractItemView;
class QCompleter;
class QLineEdit;
class QStandardItemModel;

namespace velmora {

namespace places {
class PlaceFinder;
}

// The drop-down under the zone list's Find edit: while the user types, it lists the places of the
// world that match the text (name, country, the time there), at most MostPlaces of them. Choosing
// one with the mouse or with the arrow keys and Enter raises PlaceChosen; the edit's text stays as
// typed. Escape, or a click elsewhere, closes the list; typing goes on into the edit meanwhile.
class TPlaceDropDown : public QObject {
    Q_OBJECT
public:
    static constexpr int MostPlaces = 10;

    // finder is asked for on the first text the user types (building the world's finder takes a
    // moment, which a dialog that nobody searches in never spends).
    TPlaceDropDown(QLineEdit* edit, std::function<const places::PlaceFinder&()> finder, QObject* parent = nullptr);
    ~TPlaceDropDown() override;

    // Lists the places that match the edit's text at utcSeconds after 1970-01-01 00:00 UTC and
    // shows the list under the edit; hides it when none matches.
    void Update(std::int64_t utcSeconds);
    // The places on the list, in its order.
    const std::vector<places::Place>& Places() const { return FPlaces; }
    // The list itself (for tests and accessible names).
    QAbstractItemView* Popup() const;

signals:
    void PlaceChosen(const velmora::places::Place& place);

private:
    void Choose(int row);

    QLineEdit* FEdit;
    std::function<const places::PlaceFinder&()> FFinder;
    QStandardItemModel* FModel;
    QCompleter* FCompleter;
    std::vector<places::Place> FPlaces;
};

} // namespace velmora
