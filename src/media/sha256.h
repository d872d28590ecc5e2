#pragma once

#include <QByteArray>
#include <QByteArrayView>

// SHA-256 for the card library's seal. The whole library is hashed while the game starts,
// on a thread beside the making of the table, which waits for the verdict; the processor's
// SHA instructions do it several times faster than Qt's portable code (0.7 ms against
// 4.5 ms for the game's library on the machine it was written on).
namespace sha256 {

// The 32-byte digest of data: through the processor's SHA instructions where it has them,
// through Qt otherwise.
QByteArray Digest(QByteArrayView data);

// The digest through the processor's SHA instructions alone; empty where the processor
// lacks them.
QByteArray HardwareDigest(QByteArrayView data);

} // namespace sha256
