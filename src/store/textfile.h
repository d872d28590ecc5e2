// SPDX-FileCopyrightText: 2026 The Quintrel developers
// SPDX-License-Identifier: GPL-3.0-or-later

#pragma once
#include "store/uniquefd.h"

#include <QByteArray>
#include <QString>
#include <QStringList>

#include <cstdint>
#include <stdexcept>

#include <sys/stat.h>

// An input/output error on one of the game's text files. what() holds the runtime's
// standard text for it, without a final full stop: the system's own message for a
// failed open, read or write, or "Invalid numeric format" for a number that does
// not convert; or, for the refusals below, a text that names the file.
class IoError : public std::runtime_error {
  public:
    using std::runtime_error::runtime_error;
    // The error for an errno value, worded by the C runtime (strerror).
    static IoError FromErrno(int error);
    // A named pipe, a device or a socket where the game wants a file of its own: it is
    // never opened for good, so it cannot hold the game up. The text names the file.
    static IoError NotRegular(const QString& path);
    // A symbolic link where the game would write: the game never writes through one.
    static IoError SymbolicLink(const QString& path);
    // A file larger than the game ever writes at that place.
    static IoError TooLarge(const QString& path);
    // The errno value the error came from; 0 for one that did not come from the system.
    int Errno() const { return m_errno; }
    // Which of the refusals above the error is, if any.
    enum class Refusal { None, NotRegular, SymbolicLink, TooLarge };
    Refusal Refused() const { return m_refusal; }
    // The text as the error box shows it: the message ended by a full stop.
    QString BoxText() const;

  private:
    int m_errno = 0;
    Refusal m_refusal = Refusal::None;
};

// Opens a file the game keeps, the one way every such file is opened: never waiting
// (O_NONBLOCK), so a named pipe or a device in its place cannot hold the game up, and
// refused unless it is a regular file (IoError::NotRegular; a folder gives the
// system's "Is a directory"). Opened for writing, a symbolic link in its place is
// refused too (IoError::SymbolicLink). flags are open()'s access and creation flags; a
// file made gets 0666 less the umask. status, when given, receives the file's fstat.
// Throws IoError.
UniqueFd OpenRegular(const QString& path, int flags, struct stat* status = nullptr);

// Whether a file of the player's is there and made read-only for the game: it exists
// and this process may not write it (its permissions, or a read-only file system). Such
// a file is left as it is, whatever the way the game would write it (a file replaced by
// a rename is not stopped by the file's own permissions).
bool IsReadOnlyFile(const QString& path);

// The whole file's bytes, opened by OpenRegular and read through the system calls.
// With maxBytes >= 0, a file larger than that is refused (IoError::TooLarge) before
// anything is read; the memory taken is the file's own size. Throws IoError.
QByteArray ReadBytes(const QString& path, qint64 maxBytes = -1);

// Reads a text file line by line by position. A line ends at a carriage return, and a
// line feed right after it belongs to that line end; a line feed alone does not end
// a line. Ctrl+Z (character 26) or the end of the file ends the text: every line
// asked for after that reads empty, without an error.
class LineReader {
  public:
    // Opens and reads the whole file; throws IoError when it cannot.
    explicit LineReader(const QString& path);
    // Builds a reader over bytes already in memory (for tests and fuzzing).
    static LineReader FromBytes(const QByteArray& bytes);

    // The next line, whole, without its line end (UTF-8).
    QString ReadLine();
    // The same line's bytes as they are.
    QByteArray ReadLineBytes();
    void SkipLine() { ReadLine(); }
    // Skips blanks, tabs and line ends, takes the characters up to the next blank,
    // tab or line end, converts them as a signed decimal 32-bit integer and skips the
    // rest of that line. At the end of the text, 0. Throws IoError("Invalid numeric
    // format") when the characters do not convert. Accepted: an optional "+" or "-"
    // followed by the digits 0-9 only, within -2147483648..2147483647.
    std::int32_t ReadNumber();

  private:
    LineReader() = default;
    void SkipPastLineEnd();

    QByteArray m_text; // cut at the first Ctrl+Z
    qsizetype m_pos = 0;
};

// The bytes WriteLines puts in a file: the lines as UTF-8, each ended by CR LF.
QByteArray JoinLines(const QStringList& lines);

// A file written in parts that takes the place of path only when it is complete: the
// bytes go to a temporary file in the same folder, named as WriteLines names it, which
// Commit puts in path's place. A temporary file not committed is removed again, so an
// abandoned or failed writing leaves whatever was at path as it was. Throws IoError with
// the system's message, from the constructor when the file cannot be made.
class ReplacingFile {
  public:
    explicit ReplacingFile(const QString& path);
    ~ReplacingFile();
    ReplacingFile(const ReplacingFile&) = delete;
    ReplacingFile& operator=(const ReplacingFile&) = delete;

    void Write(QByteArrayView bytes);
    // On the disk, then in path's place (an entry there is replaced, never followed).
    void Commit();

  private:
    QByteArray m_target;
    QByteArray m_temporary;
    UniqueFd m_fd;
    bool m_committed = false;
};

// Writes the lines, each ended by CR LF, to path. The old file stays whole until the
// new one is complete: the text goes to a temporary file in the same folder, named
// ".quintrel-" and six random characters whatever the length of path's own name, which
// then replaces it. An entry at path is replaced, never followed: a symbolic link there
// becomes a plain file. A file already at path must be writable, and its permissions
// carry over. Throws IoError with the system's message when the file cannot be
// written; the temporary file is gone again then.
void WriteLines(const QString& path, const QStringList& lines);
