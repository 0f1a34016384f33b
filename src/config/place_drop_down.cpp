/*
 * Each edit the user makes runs a place search, and the results fill a model that a completer
 * shows as a list under the edit. Update rebuilds FPlaces and the model together, and each item
 * stores its row number, so an activated index leads Choose back to the matching place. Choose
 * then hides the list and hands the place out through PlaceChosen. Both signal handlers run inside
 * platform::Guarded.
 */
#include "config/place_drop_down.h"

#include <QAbstractItemView>
#include <QCompleter>
#include <QDateTime>
#include <QLineEdit>
#include <QStandardItemModel>
#include <algorithm>

#include "places/place_finder.h"
#include "places/place_text.h"
#include "platform/errors.h"

namespace velmora {

namespace {

constexpr int RowRole = Qt::UserRole + 1;
constexpr int ListWidth = 320; // wider than the edit: a name, a country and a time side by side

QString RowText(const places::Place& place, bool withRegion, std::int64_t utcSeconds) {
    QString text = QString::fromStdString(place.Name);
    if (withRegion && !place.Region.empty()) {
        text += QStringLiteral(", ") + QString::fromStdString(place.Region);
    }
    if (!place.Country.empty()) {
        text += QStringLiteral(", ") + QString::fromStdString(place.Country);
    }
    return text + QStringLiteral("  \u2013  ") + QString::fromStdString(places::LocalTimeText(place, utcSeconds));
}

} // namespace

TPlaceDropDown::TPlaceDropDown(QLineEdit* edit, std::function<const places::PlaceFinder&()> finder, QObject* parent)
    : QObject(parent), FEdit(edit), FFinder(std::move(finder)), FModel(new QStandardItemModel(this)),
      FCompleter(new QCompleter(this)) {
    // The completer is given the edit as its widget only, not as the edit's completer: it shows
    // the list and passes the typing on, but never writes into the edit.
    FCompleter->setWidget(FEdit);
    // The finder has already picked the matches, so the completer must show every row rather than
    // filter them by prefix again.
    FCompleter->setCompletionMode(QCompleter::UnfilteredPopupCompletion);
    FCompleter->setModel(FModel);
    FCompleter->setMaxVisibleItems(MostPlaces);
    FCompleter->popup()->setObjectName(QStringLiteral("PlaceDropDownList"));
    connect(FCompleter, qOverload<const QModelIndex&>(&QCompleter::activated), this,
            [this](const QModelIndex& index) { platform::Guarded([&] { Choose(index.data(RowRole).toInt()); }); });
    // Qt emits textEdited for the user's typing but not for setText, so filling the edit from code
    // opens no list.
    connect(FEdit, &QLineEdit::textEdited, this,
            [this] { platform::Guarded([&] { Update(QDateTime::currentSecsSinceEpoch()); }); });
}

TPlaceDropDown::~TPlaceDropDown() = default;

QAbstractItemView* TPlaceDropDown::Popup() const {
    return FCompleter->popup();
}

void TPlaceDropDown::Update(std::int64_t utcSeconds) {
    const std::string query = FEdit->text().toStdString();
    // Text of nothing but spaces and tabs gives an empty list without calling FFinder, which keeps
    // the finder unbuilt until there is something to look for.
    FPlaces = query.find_first_not_of(" \t") == std::string::npos ? std::vector<places::Place>()
                                                                  : FFinder().Find(query, MostPlaces, utcSeconds);
    FModel->clear();
    for (std::size_t row = 0; row < FPlaces.size(); ++row) {
        const places::Place& place = FPlaces[row];
        // Two places of one name in one country are told apart by their regions.
        const bool twin = std::count_if(FPlaces.begin(), FPlaces.end(), [&place](const places::Place& other) {
                              return other.Name == place.Name && other.Country == place.Country;
                          }) > 1;
        // The count above includes the place itself, so 1 means it is unique and 2 or more adds
        // the region to the text.
        auto* item = new QStandardItem(RowText(place, twin, utcSeconds));
        item->setData(static_cast<int>(row), RowRole);
        item->setToolTip(QString::fromStdString(place.Zone));
        item->setEditable(false);
        FModel->appendRow(item);
    }
    if (FPlaces.empty()) {
        FCompleter->popup()->hide();
        return;
    }
    FCompleter->setCompletionPrefix(QString());
    // The rectangle is in the edit's coordinates: an edit 200 wide gets a list of 320, one 400
    // wide a list of 400.
    FCompleter->complete(QRect(0, 0, std::max(ListWidth, FEdit->width()), FEdit->height()));
}

void TPlaceDropDown::Choose(int row) {
    if (row < 0 || static_cast<std::size_t>(row) >= FPlaces.size()) {
        return;
    }
    // A copy, because a slot of PlaceChosen may call Update, which replaces FPlaces and would
    // leave a reference dangling.
    const places::Place place = FPlaces[static_cast<std::size_t>(row)];
    FCompleter->popup()->hide();
    emit PlaceChosen(place);
}

} // namespace velmora
