// SPDX-FileCopyrightText: 2026 The Quintrel developers
// SPDX-License-Identifier: GPL-3.0-or-later

#pragma once
#include <QByteArray>

#include <optional>

// How long a Standard MIDI File plays: the time in seconds from its start to its last
// event (the end of its longest track), following every tempo change in any track.
// Nothing when the bytes are not a MIDI file with at least one track. A track that is
// cut short counts up to its last complete event.
std::optional<double> MidiPlayingTime(const QByteArray& file);
