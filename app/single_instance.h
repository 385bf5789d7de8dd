// One running copy per user: a lock file decides which copy is first; the first one
// listens on a local socket beside it, and a later copy hands it its arguments and ends.
//
// The first copy answers on a thread of its own: the window is built after the socket
// listens, and a long job may hold the main thread, while a later copy waits only two
// seconds. The arguments then reach OtherInstance on this object's thread once its
// event loop runs.
#pragma once

#include <QLocalServer>
#include <QLockFile>
#include <QObject>
#include <QStringList>
#include <QThread>
#include <memory>

class TSingleInstance : public QObject {
  Q_OBJECT

 public:
  enum class TOutcome {
    First,       // this copy runs; the others hand over to it
    HandedOver,  // a running copy took the arguments: end this one
    NoAnswer,    // a copy holds the lock but did not answer in time: end this one
  };

  // Folder: where the lock file and the socket live; the user's runtime folder when empty.
  explicit TSingleInstance(const QString& Folder = {}, QObject* parent = nullptr);
  ~TSingleInstance() override;

  // Decides, within TimeoutMs, whether this copy is the first one.
  TOutcome Start(const QStringList& Args, int TimeoutMs = 2000);
  // The socket's full path.
  QString ServerName() const { return folder_ + QStringLiteral("/quorbel.socket"); }
  QString LockFileName() const { return folder_ + QStringLiteral("/quorbel.lock"); }

  // A message larger than this is refused: arguments never come near it.
  static constexpr quint32 MaxMessageBytes = 1024 * 1024;

 signals:
  // The first copy: another copy started with Args and has been told to end.
  void OtherInstance(const QStringList& Args);

 private:
  void Listen();
  void ReadFrom(class QLocalSocket* Socket);
  bool SendTo(const QStringList& Args, int TimeoutMs);

  QString folder_;
  std::unique_ptr<QLockFile> lock_;
  // The server and its connections live on listener_.
  QThread listener_;
  QLocalServer* server_ = nullptr;
};
