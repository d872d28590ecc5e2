// SPDX-FileCopyrightText: 2026 The Quintrel developers
// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once
// Boxes answered at once for the benchmarks: No to every question, Cancel to every file.
#include "ui/platform.h"

class SilentDialogs : public Dialogs {
  public:
    void Information(const QString&) override {}
    bool Confirm(const QString&) override { return false; }
    void Error(const QString&) override {}
    std::optional<QString> Input(const QString&, const QString&, int) override { return std::nullopt; }
    std::optional<QString> OpenFile(QWidget*, const QString&, const QString&) override {
        return std::nullopt;
    }
    std::optional<QString> SaveFile(QWidget*, const QString&, const QString&) override {
        return std::nullopt;
    }
};
