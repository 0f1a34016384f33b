#pragma once

#include <QIcon>
#include <QPoint>
#include <QString>

#include <vector>

#include "platform/status_icon_service.h"

namespace velmora::test {

using platform::StatusIconService;
using platform::TrayMouseMessage;

struct ServiceCall {
    enum Kind { Add, Modify, Delete };
    Kind What;
    qint64 IconKey = 0; // QIcon::cacheKey() of the picture handed over
    QString Tip;
};

// Records what the tray asks of the desktop (into a list the test owns, so that it outlives the
// service) and plays the desktop's part for mouse actions.
class FakeStatusIconService : public StatusIconService {
public:
    explicit FakeStatusIconService(std::vector<ServiceCall>& calls) : Calls(calls) {}

    bool Add(const QIcon& icon, const QString& tip) override {
        Calls.push_back({ServiceCall::Add, icon.cacheKey(), tip});
        return true;
    }
    bool Modify(const QIcon& icon, const QString& tip) override {
        Calls.push_back({ServiceCall::Modify, icon.cacheKey(), tip});
        return true;
    }
    bool Delete() override {
        Calls.push_back({ServiceCall::Delete, 0, {}});
        return true;
    }
    QPoint CursorPos() const override { return Pointer; }
    void SetMenu(QMenu* menu) override { Menu = menu; }
    bool TrayPresent() const override { return Present; }

    void Send(TrayMouseMessage message) const { Notify(message); }
    // A tray comes or goes.
    void SetPresent(bool present) {
        Present = present;
        NotifyPresence(present);
    }

    QPoint Pointer{100, 120};
    QMenu* Menu = nullptr;
    bool Present = true;

private:
    std::vector<ServiceCall>& Calls;
};

} // namespace velmora::test
