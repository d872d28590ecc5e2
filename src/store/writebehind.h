// SPDX-FileCopyrightText: 2026 The Quintrel developers
// SPDX-License-Identifier: GPL-3.0-or-later

#pragma once
#include <QObject>

#include <condition_variable>
#include <deque>
#include <functional>
#include <mutex>
#include <thread>
#include <utility>
#include <vector>

// Runs file writes one after another, in the order given, on a thread of its own once
// started, so that the files of a finished hand do not hold up the table. Before that
// (and in tests) each write runs at once, on the caller's thread.
class WriteBehind {
  public:
    // Does the write; 0, or the errno of its failure.
    using Write = std::function<int()>;
    // Hears a failed write's errno, always on the thread that made the writer.
    using Failed = std::function<void(int error)>;

    WriteBehind() = default;
    ~WriteBehind(); // waits for the writes given; failures not yet told stay untold
    WriteBehind(const WriteBehind&) = delete;
    WriteBehind& operator=(const WriteBehind&) = delete;

    // From now on the writes run on the writer's thread. A failure is told through the
    // event loop of the thread that made the writer, or at the next Drain.
    void Start();
    void Post(Write write, Failed failed);
    // Waits until every write given so far has been done, and tells their failures.
    void Drain();

  private:
    void Run(std::stop_token stop);
    void WaitForWrites();
    void TellFailures();

    struct Job {
        Write write;
        Failed failed;
    };
    QObject m_owner; // where failures are told; calls queued to it die with it
    std::mutex m_mutex;
    std::condition_variable_any m_changed;
    std::deque<Job> m_jobs;
    bool m_writing = false;
    std::vector<std::pair<Failed, int>> m_failures;
    std::jthread m_thread; // last: it stops and joins before the queue goes
};
