/*
 * Picks the tray implementation through one process-wide replaceable factory, consulted at each
 * creation, so a swap affects only services made afterwards.
 */
#include "platform/status_icon_service.h"

#include "platform/qt_status_icon_service.h"

namespace velmora::platform {

namespace {

StatusIconServiceFactory& InstalledFactory() {
    // Constructed empty on first use, so a factory can be installed even during another file's
    // static initialisation.
    static StatusIconServiceFactory factory;
    return factory;
}

} // namespace

std::unique_ptr<StatusIconService> CreateStatusIconService() {
    if (const auto& factory = InstalledFactory()) {
        return factory();
    }
    return std::make_unique<QtStatusIconService>();
}

StatusIconServiceFactory SetStatusIconServiceFactory(StatusIconServiceFactory factory) {
    // Handing back the old factory lets a caller reinstall it later.
    return std::exchange(InstalledFactory(), std::move(factory));
}

} // namespace velmora::platform
