// SPDX-FileCopyrightText: 2026 The Quintrel developers
// SPDX-License-Identifier: GPL-3.0-or-later

#pragma once
// Test doubles for every platform service the windows use.
#include "files.h"
#include "media/cardlibrary.h"
#include "media/musicdevice.h"
#include "media/soundcues.h"
#include "scriptedrandom.h"
#include "strategy/analyzercache.h"
#include "ui/platform.h"
#include "ui/services.h"

#include <QFile>
#include <QPainter>
#include <QRegularExpression>
#include <QStringList>

#include <deque>
#include <functional>

struct Box {
    QString kind; // "info", "confirm", "error", "input", "file", "save"
    QString text;
};

class FakeDialogs : public Dialogs {
  public:
    QList<Box> boxes;
    std::deque<bool> confirmAnswers;           // empty: answer Yes
    std::deque<std::optional<QString>> inputs; // empty: Cancel
    std::deque<std::optional<QString>> files;  // empty: Cancel
    std::deque<std::optional<QString>> saves;  // empty: Cancel
    std::function<void(const Box&)> onBox;     // runs while the box is "open"

    void Information(const QString& text) override { Record("info", text); }
    bool Confirm(const QString& text) override {
        Record("confirm", text);
        if (confirmAnswers.empty())
            return true;
        const bool answer = confirmAnswers.front();
        confirmAnswers.pop_front();
        return answer;
    }
    void Error(const QString& text) override { Record("error", text); }
    std::optional<QString> Input(const QString& caption, const QString& prompt, int maxLength) override {
        Record("input", caption + "|" + prompt + "|" + QString::number(maxLength));
        return Take(inputs);
    }
    std::optional<QString> OpenFile(QWidget*, const QString& folder, const QString& filter) override {
        Record("file", folder + "|" + filter);
        return Take(files);
    }
    std::optional<QString> SaveFile(QWidget*, const QString& path, const QString& filter) override {
        Record("save", path + "|" + filter);
        return Take(saves);
    }
    QStringList Texts(const QString& kind = QString()) const {
        QStringList out;
        for (const Box& b : boxes)
            if (kind.isEmpty() || b.kind == kind)
                out << b.text;
        return out;
    }

  private:
    // Takes the next scripted answer; spelled out so that the optimiser sees no
    // uninitialised string on the empty path.
    static std::optional<QString> Take(std::deque<std::optional<QString>>& answers) {
        if (answers.empty() || !answers.front().has_value()) {
            if (!answers.empty())
                answers.pop_front();
            return std::nullopt;
        }
        const QString value = *answers.front();
        answers.pop_front();
        return value;
    }
    void Record(const QString& kind, const QString& text) {
        boxes.append({kind, text});
        if (onBox)
            onBox(boxes.last());
    }
};

// Records each pause and returns at once; a test may act inside a pause.
class FakePacer : public Pacer {
  public:
    QList<double> pauses;
    std::function<void(int index)> onPause;
    void Pause(double seconds) override {
        pauses.append(seconds);
        if (onPause)
            onPause(pauses.size() - 1);
    }
};

// Records what was handed to the desktop; with `fail` the desktop has no handler.
class FakeShell : public Shell {
  public:
    QStringList opened;
    bool fail = false;
    void Open(const QString& target, const std::function<void(bool)>& done) override {
        opened << target;
        if (done)
            done(!fail);
    }
};

class FakeSound : public SoundCues {
  public:
    QStringList played;
    bool fail = false;
    bool Play(const QString& name) override {
        played << name;
        return !fail;
    }
};

// Pictures 71 x 96 carrying their own name, so a test can tell which card is shown;
// with the four-colour deck on, a face is named as in that set ("CARD4C_7").
class FakeCardLibrary : public CardLibrary {
  public:
    bool loadable = true;
    bool decodes = true;
    bool loaded = false;
    int releases = 0;
    QStringList fetched;
    bool Load(const QString&) override { return loaded = loadable; }
    bool Complete() override { return loaded && decodes; }
    QPixmap Fetch(const QString& name) override {
        fetched << name;
        static const QRegularExpression pattern("^CARD_([1-9][0-9]?)$");
        const auto match = pattern.match(name);
        const int code = match.captured(1).toInt();
        if (!loaded || !match.hasMatch() || code > 54)
            return QPixmap();
        const QString shown = FourColour() && code <= 52 ? QStringLiteral("CARD4C_%1").arg(code) : name;
        QPixmap pixmap(71, 96);
        pixmap.fill(Qt::white);
        pixmap.setDevicePixelRatio(1);
        QPainter(&pixmap).drawText(5, 20, shown);
        return Tagged(pixmap, shown);
    }
    void Release() override {
        loaded = false;
        ++releases;
    }
    // The name a picture was fetched under.
    static QString NameOf(const QPixmap& pixmap) { return Names().value(pixmap.cacheKey()); }

  private:
    static QHash<qint64, QString>& Names() {
        static QHash<qint64, QString> names;
        return names;
    }
    static QPixmap Tagged(const QPixmap& pixmap, const QString& name) {
        Names().insert(pixmap.cacheKey(), name);
        return pixmap;
    }
};

class FakeMusic : public MusicDevice {
  public:
    QString fileName;
    QString openedFile;
    Mode mode = Mode::NotOpen;
    bool openFails = false;
    QStringList calls;
    void SetFileName(const QString& path) override { fileName = path; }
    bool Open() override {
        calls << "open";
        if (openFails) {
            mode = Mode::NotOpen;
            return false;
        }
        openedFile = fileName;
        mode = Mode::Stopped;
        return true;
    }
    bool Play() override {
        calls << "play";
        if (mode == Mode::NotOpen)
            return false;
        mode = Mode::Playing;
        return true;
    }
    void Stop() override {
        calls << "stop";
        if (mode == Mode::Playing)
            mode = Mode::Stopped;
    }
    Mode GetMode() override { return mode; }
    // The tune reached its end: the device stops and sends its notice.
    void Finish() {
        mode = Mode::Stopped;
        Notify();
    }
    // A notice arriving without a change of state (e.g. about a superseded play).
    void Notify() {
        if (m_notify)
            m_notify();
    }
};

// All the doubles, bundled as the windows take them.
struct FakeServices {
    FakeDialogs dialogs;
    FakePacer pacer;
    ScriptedRandom random;
    FakeShell shell;
    FakeSound sound;
    FakeCardLibrary cards;
    FakeMusic music;
    strategy::AnalyzerCache analyzers;
    Services services() {
        return Services{&dialogs, &pacer, &random, &shell, &sound, &cards, &music, &analyzers};
    }
};
