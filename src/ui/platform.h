// SPDX-FileCopyrightText: 2026 The Quintrel developers
// SPDX-License-Identifier: GPL-3.0-or-later

#pragma once
#include "rules/randomsource.h"

#include <QString>

#include <functional>
#include <memory>
#include <optional>

class QWidget;

// The standard modal dialogs, each centred on the screen.
class Dialogs {
  public:
    virtual ~Dialogs() = default;
    // Information box: the text and OK, no icon, titled "Quintrel".
    virtual void Information(const QString& text) = 0;
    // Confirmation box: question icon, titled "Confirm", Yes and No. True for Yes.
    virtual bool Confirm(const QString& text) = 0;
    // Error box: error icon, titled "Quintrel"; the text is shown as given.
    virtual void Error(const QString& text) = 0;
    // Input box: caption, prompt, an empty text field taking at most maxLength
    // characters, OK and Cancel. No value on Cancel.
    virtual std::optional<QString> Input(const QString& caption, const QString& prompt, int maxLength) = 0;
    // File-open dialog starting in folder with the filter (e.g. "MIDI files (*.mid)");
    // the path as chosen or typed, not checked for existence. No value on Cancel.
    virtual std::optional<QString> OpenFile(QWidget* parent, const QString& folder,
                                            const QString& filter) = 0;
    // File-save dialog starting at path (a folder and a suggested file name) with the
    // filter; it asks before replacing a file. The path as chosen. No value on Cancel.
    virtual std::optional<QString> SaveFile(QWidget* parent, const QString& path, const QString& filter) = 0;
};

// The paced pause: waits while the user interface keeps handling events.
class Pacer {
  public:
    virtual ~Pacer() = default;
    // Handles pending events until `seconds` have passed; a length of 0 or less
    // handles none.
    virtual void Pause(double seconds) = 0;
};

// The desktop's default handler for documents and links.
class Shell {
  public:
    virtual ~Shell() = default;
    // Hands a local file path or a URL ("mailto:..." or a web address) to the desktop.
    // `done`, if given, learns on the user-interface thread whether the desktop took
    // it: false when it has no handler for it or the handler failed. It may be called
    // before Open returns, or later, once the desktop's launcher has finished.
    virtual void Open(const QString& target, const std::function<void(bool opened)>& done) = 0;
};

std::unique_ptr<Dialogs> MakeQtDialogs();
std::unique_ptr<Pacer> MakeEventLoopPacer();
std::unique_ptr<RandomSource> MakeClockSeededRandom();
std::unique_ptr<Shell> MakeDesktopShell();
