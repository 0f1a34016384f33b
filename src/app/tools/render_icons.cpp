// Writes the program's icon as PNG files for the hicolor icon theme:
// <folder>/<n>x<n>/apps/velmora.png for every size the program draws.
#include <QDir>
#include <QGuiApplication>
#include <QImage>
#include <cstdio>

#include "app/app_icon.h"

int main(int argc, char* argv[]) {
    QGuiApplication app(argc, argv);
    if (argc != 2) {
        std::fputs("usage: velmora_render_icons FOLDER\n", stderr);
        return 2;
    }
    const QDir root(QString::fromLocal8Bit(argv[1]));
    for (int size : velmora::VelmoraIconSizes()) {
        const QString folder = root.filePath(QStringLiteral("%1x%1/apps").arg(size));
        if (!QDir().mkpath(folder) || !velmora::RenderVelmoraIcon(size).save(folder + QStringLiteral("/velmora.png"))) {
            std::fprintf(stderr, "velmora_render_icons: cannot write %s\n", qPrintable(folder));
            return 1;
        }
    }
    return 0;
}
