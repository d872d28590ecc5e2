#include "ui/aboutpas/tform4.h"
#include "ui/advisor/advisorwindow.h"
#include "ui/double/tform3.h"
#include "ui/main/tform1.h"
#include "ui/options/tform2.h"
#include "ui/player/tplayers.h"
#include "ui/services.h"

#include <QApplication>
#include <QDir>

int main(int argc, char** argv) {
    QApplication app(argc, argv);
    QApplication::setApplicationName("Quintrel");
    QApplication::setWindowIcon(QIcon(":/images/icon-256.png"));

    const DesktopServices desktop;
    const Services services = desktop.services();

    const QString programDir = QDir::toNativeSeparators(QCoreApplication::applicationDirPath() + "/");
    TForm1 form1(services, programDir);
    if (!form1.FormCreate())
        return 0;
    TPlayers players(form1);
    TForm2 form2(form1);
    TForm3 form3(form1);
    TForm4 form4(form1);
    form1.SetWindows(&players, &form2, &form3, &form4);
    // The strategy advisor: its keys and menu entries on the table, its window beside it.
    AdvisorWindow advisor(form1);

    // The table shows itself once the splash and the chooser are done and its displays
    // filled; until then the closing splash is no last window that ends the program.
    QApplication::setQuitOnLastWindowClosed(false);
    if (!form1.FormShow())
        return 0;
    QApplication::setQuitOnLastWindowClosed(true);
    advisor.Restore();
    return app.exec();
}
