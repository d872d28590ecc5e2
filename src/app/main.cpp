#include "ui/aboutpas/tform4.h"
#include "ui/double/tform3.h"
#include "ui/main/tform1.h"
#include "ui/options/tform2.h"
#include "ui/player/tplayers.h"
#include "ui/services.h"

#include <QApplication>
#include <QDir>
#include <QIcon>
#include <QTimer>

int main(int argc, char** argv) {
    QApplication app(argc, argv);
    QApplication::setApplicationName("Quintrel");
    // The icon at every size it is drawn at, so that each screen gets a sharp one. Reading
    // them (and loading the image plugins that sniff their format) waits until the first
    // window is on the screen, which then takes the icon like every later one.
    QTimer::singleShot(0, &app, [] {
        QIcon icon;
        for (int size : {16, 32, 48, 64, 128, 256})
            icon.addFile(QStringLiteral(":/images/icon-%1.png").arg(size), QSize(size, size));
        QApplication::setWindowIcon(icon);
    });

    const DesktopServices desktop;
    const Services services = desktop.services();

    const QString programDir = QDir::toNativeSeparators(QCoreApplication::applicationDirPath() + "/");
    TForm1 form1(services, programDir);
    // A start that fails (the card library missing or damaged; the message was shown)
    // ends with a failure status.
    if (!form1.FormCreate())
        return 1;
    TPlayers players(form1);
    TForm2 form2(form1);
    TForm3 form3(form1);
    TForm4 form4(form1);
    form1.SetWindows(&players, &form2, &form3, &form4);

    // The table shows itself once the splash and the chooser are done and its displays
    // filled; until then the closing splash is no last window that ends the program.
    QApplication::setQuitOnLastWindowClosed(false);
    if (!form1.FormShow())
        return 0;
    QApplication::setQuitOnLastWindowClosed(true);
    return app.exec();
}
