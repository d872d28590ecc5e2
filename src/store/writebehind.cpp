// SPDX-FileCopyrightText: 2026 The Quintrel developers
// SPDX-License-Identifier: GPL-3.0-or-later

#include "store/writebehind.h"

WriteBehind::~WriteBehind() {
    // Run sets the writing flag and fills the failure list, so it must be idle before those
    // members are destroyed.
    WaitForWrites();
}

void WriteBehind::Start() {
    // A second call keeps the running thread; assigning a new one would first stop and join it.
    if (!m_thread.joinable())
        m_thread = std::jthread([this](std::stop_token stop) { Run(stop); });
}

void WriteBehind::Post(Write write, Failed failed) {
    if (!m_thread.joinable()) {
        if (const int error = write(); error != 0 && failed)
            failed(error);
        return;
    }
    {
        const std::lock_guard lock(m_mutex);
        m_jobs.push_back({std::move(write), std::move(failed)});
    }
    m_changed.notify_all();
}

void WriteBehind::Drain() {
    WaitForWrites();
    TellFailures();
}

void WriteBehind::WaitForWrites() {
    std::unique_lock lock(m_mutex);
    // An empty queue is not enough: Run takes a job off before its write begins, and m_writing
    // covers that gap.
    m_changed.wait(lock, [this] { return m_jobs.empty() && !m_writing; });
}

void WriteBehind::TellFailures() {
    std::vector<std::pair<Failed, int>> failures;
    {
        const std::lock_guard lock(m_mutex);
        // Swapped out under the lock but called after it, so a callback may Post again without
        // deadlock, and no failure is told twice.
        failures.swap(m_failures);
    }
    for (const auto& [failed, error] : failures)
        failed(error);
}

void WriteBehind::Run(std::stop_token stop) {
    std::unique_lock lock(m_mutex);
    // After a stop request this wait still returns true while jobs remain, so the queue is emptied
    // before the thread ends.
    while (m_changed.wait(lock, stop, [this] { return !m_jobs.empty(); })) {
        Job job = std::move(m_jobs.front());
        m_jobs.pop_front();
        m_writing = true;
        // Unlocked during the write so that Post never waits for the disk.
        lock.unlock();
        const int error = job.write();
        lock.lock();
        m_writing = false;
        if (error != 0 && job.failed) {
            m_failures.emplace_back(std::move(job.failed), error);
            QMetaObject::invokeMethod(
                &m_owner, [this] { TellFailures(); }, Qt::QueuedConnection);
        }
        m_changed.notify_all();
    }
}
