// SPDX-FileCopyrightText: 2026 The Quintrel developers
// SPDX-License-Identifier: GPL-3.0-or-later
// The save dialog as the player meets it: the path written is the path typed, or the
// dialog says why it will not save.
#include "files.h"
#include "ui/platform.h"

#include <QApplication>
#include <QDialogButtonBox>
#include <QDir>
#include <QFileDialog>
#include <QLabel>
#include <QLineEdit>
#include <QMessageBox>
#include <QPushButton>
#include <QTemporaryDir>
#include <QTest>
#include <QTimer>

#include <functional>

namespace {

// Runs `look` on the save dialog once it is up, then closes whatever is still open.
std::optional<QString> SaveWith(const QString& proposed, const std::function<void(QFileDialog&)>& look) {
    const auto dialogs = MakeQtDialogs();
    QTimer poll;
    QObject::connect(&poll, &QTimer::timeout, [&] {
        if (auto* dialog = qobject_cast<QFileDialog*>(QApplication::activeModalWidget())) {
            poll.stop();
            look(*dialog);
            if (dialog->isVisible())
                dialog->reject();
        }
    });
    poll.start(10);
    return dialogs->SaveFile(nullptr, proposed, "CSV files (*.csv)");
}

QPushButton* SaveButton(QFileDialog& dialog) {
    return dialog.findChild<QDialogButtonBox*>("buttonBox")->button(QDialogButtonBox::Save);
}

} // namespace

class TestDialogs : public QObject {
    Q_OBJECT
  private slots:
    void typedPathIsWritten_data() {
        QTest::addColumn<QString>("typed");
        QTest::addColumn<bool>("fileThere"); // and the player agrees to replace it
        QTest::newRow("plain") << "hands.csv" << false;
        QTest::newRow("a double quote") << "my\"hands.csv" << false;
        QTest::newRow("quoted like a list") << "\"a.csv\" \"b.csv\"" << false;
        QTest::newRow("a double quote, the file there") << "say \"when\".csv" << true;
        QTest::newRow("255 bytes") << QString(251, 'h') + ".csv" << false;
    }
    void typedPathIsWritten() {
        QFETCH(QString, typed);
        QFETCH(bool, fileThere);
        QTemporaryDir dir;
        const QString wanted = dir.filePath(typed);
        if (fileThere)
            PutFile(wanted, "old");
        bool saveEnabled = false;
        QString asked;
        const auto chosen = SaveWith(dir.filePath("proposed.csv"), [&](QFileDialog& dialog) {
            dialog.findChild<QLineEdit*>("fileNameEdit")->setText(typed);
            saveEnabled = SaveButton(dialog)->isEnabled();
            // The question before a file is replaced: answered Yes.
            QTimer::singleShot(0, [&] {
                if (auto* box = qobject_cast<QMessageBox*>(QApplication::activeModalWidget())) {
                    asked = box->text();
                    box->button(QMessageBox::Yes)->click();
                }
            });
            SaveButton(dialog)->click();
        });
        QVERIFY(saveEnabled);
        QVERIFY(chosen.has_value());
        QCOMPARE(*chosen, wanted);
        QCOMPARE(asked.isEmpty(), !fileThere);
    }

    // A name the system cannot take is refused with the reason under it, and a name
    // proposed at its longest can be saved at once.
    void tooLongNameRefusedWithReason() {
        QTemporaryDir dir;
        QString note;
        bool enabled = true;
        const auto chosen = SaveWith(dir.filePath("proposed.csv"), [&](QFileDialog& dialog) {
            dialog.findChild<QLineEdit*>("fileNameEdit")->setText(QString(130, QChar(0xe9)) + ".csv");
            enabled = SaveButton(dialog)->isEnabled();
            auto* label = dialog.findChild<QLabel*>("nameNote");
            note = label && !label->isHidden() ? label->text() : QString();
            static_cast<QDialog&>(dialog).accept(); // as Enter would
        });
        QVERIFY(!enabled);
        QVERIFY2(note.contains("264 bytes") && note.contains("255"), qPrintable(note));
        QVERIFY(!chosen);
    }
};

QTEST_MAIN(TestDialogs)
#include "test_dialogs.moc"
