// Votlinarji: start-up. Until the main window stands this shows a plain window that names the file
// given on the command line (at most one path; a relative path is taken against the start-up folder).
#include <QApplication>
#include <QDir>
#include <QFileInfo>
#include <QLabel>
#include <QMainWindow>

int main(int argc, char** argv) {
    QApplication app(argc, argv);
    QApplication::setOrganizationName(QStringLiteral("Votlinarji"));
    QApplication::setApplicationName(QStringLiteral("Votlinarji"));

    QString path;
    const QStringList args = QApplication::arguments();
    if (args.size() > 1) path = QFileInfo(QDir::current(), args.at(1)).absoluteFilePath();

    QMainWindow window;
    window.setWindowTitle(QStringLiteral("Votlinarji 4.4"));
    auto* label = new QLabel(&window);
    label->setAlignment(Qt::AlignCenter);
    label->setText(path.isEmpty() ? QStringLiteral("Votlinarji 4.4") : QStringLiteral("Datoteka: ") + path);
    window.setCentralWidget(label);
    window.resize(640, 420);
    window.show();
    return QApplication::exec();
}
