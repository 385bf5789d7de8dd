#include "app/single_instance.h"

#include <QDir>
#include <QElapsedTimer>
#include <QLocalSocket>
#include <QStandardPaths>
#include <QStringDecoder>
#include <QThread>
#include <QtEndian>

namespace {

constexpr char kAck = 'Q';

// A message: its length (4 bytes, big-endian), then each argument in UTF-8 followed by
// a zero byte (no argument holds one).
QByteArray Frame(const QStringList& Args) {
  QByteArray payload;
  for (const QString& arg : Args) payload += arg.toUtf8() + '\0';
  QByteArray frame(4, '\0');
  qToBigEndian<quint32>(quint32(payload.size()), frame.data());
  return frame + payload;
}

}  // namespace

TSingleInstance::TSingleInstance(const QString& Folder, QObject* parent) : QObject(parent), folder_(Folder) {
  if (folder_.isEmpty()) folder_ = QStandardPaths::writableLocation(QStandardPaths::RuntimeLocation);
  if (!folder_.isEmpty()) folder_ = QDir::cleanPath(folder_);
}

TSingleInstance::~TSingleInstance() {
  // The server goes on its own thread, its connections with it, before the thread ends:
  // nothing answers for this object once it has gone.
  if (server_)
    QMetaObject::invokeMethod(
        server_, [this] { delete server_; }, Qt::BlockingQueuedConnection);
  listener_.quit();
  listener_.wait();
}

TSingleInstance::TOutcome TSingleInstance::Start(const QStringList& Args, int TimeoutMs) {
  // Without a runtime folder there is no private place for the lock: run unguarded
  // rather than put it anywhere else.
  if (folder_.isEmpty() || !QDir().mkpath(folder_)) {
    qWarning("Quorbel: no runtime folder; a second copy will not find this one.");
    return TOutcome::First;
  }
  lock_ = std::make_unique<QLockFile>(LockFileName());
  // A lock left by a copy that died is taken over; a live copy's lock never ages.
  lock_->setStaleLockTime(0);
  QElapsedTimer clock;
  clock.start();
  for (;;) {
    if (lock_->tryLock(0)) {
      Listen();
      return TOutcome::First;
    }
    // The lock holder may still be starting, before it listens: try again until the time is up.
    const int left = TimeoutMs - int(clock.elapsed());
    if (left <= 0) return TOutcome::NoAnswer;
    if (SendTo(Args, left)) return TOutcome::HandedOver;
    if (clock.elapsed() >= TimeoutMs) return TOutcome::NoAnswer;
    QThread::msleep(50);
  }
}

bool TSingleInstance::SendTo(const QStringList& Args, int TimeoutMs) {
  QElapsedTimer clock;
  clock.start();
  QLocalSocket socket;
  socket.connectToServer(ServerName());
  if (!socket.waitForConnected(TimeoutMs)) return false;
  socket.write(Frame(Args));
  auto left = [&] { return std::max(1, TimeoutMs - int(clock.elapsed())); };
  while (socket.bytesToWrite() > 0)
    if (!socket.waitForBytesWritten(left()) || clock.elapsed() >= TimeoutMs) return false;
  while (socket.bytesAvailable() < 1)
    if (!socket.waitForReadyRead(left()) || clock.elapsed() >= TimeoutMs) break;
  char ack = 0;
  return socket.getChar(&ack) && ack == kAck;
}

void TSingleInstance::Listen() {
  listener_.setObjectName(QStringLiteral("Quorbel copies"));
  listener_.start();
  server_ = new QLocalServer;
  server_->moveToThread(&listener_);
  // Listening is done before Start returns: a later copy that finds the lock taken
  // finds the socket too.
  QMetaObject::invokeMethod(
      server_,
      [this] {
        // Only this user may connect; the socket of a copy that died is ours to replace,
        // since we hold the lock.
        server_->setSocketOptions(QLocalServer::UserAccessOption);
        QLocalServer::removeServer(ServerName());
        if (!server_->listen(ServerName())) {
          qWarning("Quorbel: cannot listen on %s: %s; later copies will not find this one.",
                   qPrintable(ServerName()), qPrintable(server_->errorString()));
          return;
        }
        connect(server_, &QLocalServer::newConnection, server_, [this] {
          while (QLocalSocket* socket = server_->nextPendingConnection()) {
            connect(socket, &QLocalSocket::disconnected, socket, &QObject::deleteLater);
            connect(socket, &QLocalSocket::readyRead, socket, [this, socket] { ReadFrom(socket); });
            ReadFrom(socket);
          }
        });
      },
      Qt::BlockingQueuedConnection);
}

void TSingleInstance::ReadFrom(QLocalSocket* Socket) {
  if (Socket->bytesAvailable() < 4) return;
  char head[4];
  Socket->peek(head, 4);
  const quint32 size = qFromBigEndian<quint32>(head);
  if (size > MaxMessageBytes) {
    Socket->abort();
    return;
  }
  if (Socket->bytesAvailable() < qint64(4 + size)) return;
  Socket->read(4);
  const QByteArray payload = Socket->read(size);
  QStringDecoder decoder(QStringDecoder::Utf8);
  const QString text = decoder(payload);
  if (decoder.hasError() || (!text.isEmpty() && !text.endsWith(QChar(0)))) {
    Socket->abort();
    return;
  }
  QStringList args = text.split(QChar(0));
  args.removeLast();  // after the last zero byte
  // The answer first: the other copy ends at once, whatever this one shows or is busy
  // with. The arguments wait for this object's thread.
  Socket->putChar(kAck);
  Socket->flush();
  Socket->disconnectFromServer();
  QMetaObject::invokeMethod(
      this, [this, args] { emit OtherInstance(args); }, Qt::QueuedConnection);
}
