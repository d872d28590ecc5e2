// The yardstick of the start-up benchmark: a bare Qt Widgets window of the table's size.
#include <QApplication>
#include <QWidget>

int main(int argc, char** argv) {
    QApplication app(argc, argv);
    QWidget window;
    window.setWindowTitle("Minimal");
    window.resize(640, 480);
    window.show();
    return app.exec();
}
