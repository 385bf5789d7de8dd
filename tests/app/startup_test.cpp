#include "app/startup.h"
#include "app/single_instance.h"

#include "core/recording_feedback.h"

#include <gtest/gtest.h>
#include <sys/socket.h>
#include <sys/un.h>
#include <unistd.h>
#include <QCoreApplication>
#include <QElapsedTimer>
#include <QFile>
#include <QFileInfo>
#include <QLocalServer>
#include <QLocalSocket>
#include <QLockFile>
#include <QProcess>
#include <QSemaphore>
#include <QSysInfo>
#include <QTemporaryDir>
#include <QThread>
#include <QtEndian>
#include <cstring>

namespace {

// A first copy on a thread of its own; the arguments handed over reach its event loop.
class FirstCopy {
 public:
  explicit FirstCopy(const QString& folder) {
    helper_.moveToThread(&thread_);
    thread_.start();
    QMetaObject::invokeMethod(
        &helper_,
        [this, folder] {
          instance_ = new TSingleInstance(folder);
          outcome_ = instance_->Start({});
          QObject::connect(instance_, &TSingleInstance::OtherInstance, instance_,
                           [this](const QStringList& args) { received_ << args; });
        },
        Qt::BlockingQueuedConnection);
  }
  ~FirstCopy() {
    QMetaObject::invokeMethod(
        &helper_, [this] { delete instance_; }, Qt::BlockingQueuedConnection);
    thread_.quit();
    thread_.wait();
  }
  TSingleInstance::TOutcome Outcome() const { return outcome_; }
  // Keeps the first copy's thread busy, as building its window or a long job does,
  // until Release is released.
  void Hold(QSemaphore& Release) {
    QSemaphore held;
    QMetaObject::invokeMethod(&helper_, [&held, &Release] {
      held.release();
      Release.acquire();
    });
    held.acquire();
  }
  QList<QStringList> Received() {
    QList<QStringList> copy;
    QMetaObject::invokeMethod(
        &helper_, [&] { copy = received_; }, Qt::BlockingQueuedConnection);
    return copy;
  }

 private:
  QThread thread_;
  QObject helper_;
  TSingleInstance* instance_ = nullptr;
  TSingleInstance::TOutcome outcome_{};
  QList<QStringList> received_;
};

}  // namespace

TEST(StartUp, DisplayFoundFromTheEnvironmentOrArguments) {
  struct Case {
    const char* name;
    QStringList vars;
    QStringList args;
    bool expected;
  } cases[] = {
      {"nothing", {}, {"quorbel"}, false},
      {"X11", {"DISPLAY=:0"}, {"quorbel"}, true},
      {"Wayland", {"WAYLAND_DISPLAY=wayland-0"}, {"quorbel"}, true},
      {"platform plugin", {"QT_QPA_PLATFORM=offscreen"}, {"quorbel"}, true},
      {"empty values", {"DISPLAY=", "WAYLAND_DISPLAY=", "QT_QPA_PLATFORM="}, {"quorbel"}, false},
      {"platform argument", {}, {"quorbel", "-platform", "offscreen"}, true},
      {"platform argument without name", {}, {"quorbel", "-platform"}, false},
      {"a file named like the option", {}, {"quorbel", "file.pbn"}, false},
  };
  for (const Case& k : cases) {
    SCOPED_TRACE(k.name);
    QProcessEnvironment env;
    for (const QString& v : k.vars) env.insert(v.section('=', 0, 0), v.section('=', 1));
    EXPECT_EQ(HasDisplay(env, k.args), k.expected);
  }
  EXPECT_TRUE(NoDisplayHint().contains("xvfb-run"));
}

TEST(StartUp, SettingsFolderMadeOnceAndNamed) {
  QTemporaryDir dir;
  RecordingFeedback feedback;
  const QString folder = dir.filePath("cfg/Quorbel");
  ASSERT_TRUE(PrepareSettingsFolder(folder, feedback));
  EXPECT_TRUE(QFileInfo(folder).isDir());
  ASSERT_EQ(feedback.texts().size(), 1);
  EXPECT_EQ(feedback.texts().at(0), "File created: " + folder + "/Quorbel.ini");
  ASSERT_TRUE(PrepareSettingsFolder(folder, feedback));
  EXPECT_EQ(feedback.texts().size(), 1);  // nothing said when it exists
}

TEST(StartUp, SettingsFolderThatCannotBeMade) {
  QTemporaryDir dir;
  QFile blocker(dir.filePath("file"));
  ASSERT_TRUE(blocker.open(QIODevice::WriteOnly));
  blocker.close();
  for (const QString& folder : {dir.filePath("file"), dir.filePath("file/Quorbel")}) {
    SCOPED_TRACE(folder.toStdString());
    RecordingFeedback feedback;
    EXPECT_FALSE(PrepareSettingsFolder(folder, feedback));
    ASSERT_EQ(feedback.texts().size(), 1);
    EXPECT_EQ(feedback.texts().at(0), "Cannot create " + folder);
  }
}

TEST(SingleInstance, SecondCopyHandsItsArgumentsOver) {
  QTemporaryDir dir;
  FirstCopy first(dir.path());
  ASSERT_EQ(first.Outcome(), TSingleInstance::TOutcome::First);
  // Only this user may reach the socket.
  const QFile::Permissions perms = QFileInfo(dir.filePath("quorbel.socket")).permissions();
  EXPECT_FALSE(perms & (QFile::ReadGroup | QFile::WriteGroup | QFile::ReadOther | QFile::WriteOther));

  const QStringList args{"/tmp/a b.pbn", "", QString::fromUtf8("ü\nx")};
  TSingleInstance second(dir.path());
  EXPECT_EQ(second.Start(args), TSingleInstance::TOutcome::HandedOver);
  QElapsedTimer t;
  t.start();
  while (first.Received().isEmpty() && t.elapsed() < 5000) QThread::msleep(10);
  ASSERT_EQ(first.Received().size(), 1);
  EXPECT_EQ(first.Received().at(0), args);
}

// The first copy listens before its window is built: a copy started meanwhile hands
// over at once, and the running copy gets the arguments when its thread is free.
TEST(SingleInstance, FirstCopyBusyStillTakesTheArguments) {
  QTemporaryDir dir;
  FirstCopy first(dir.path());
  ASSERT_EQ(first.Outcome(), TSingleInstance::TOutcome::First);
  QSemaphore release;
  first.Hold(release);
  TSingleInstance second(dir.path());
  EXPECT_EQ(second.Start({"b.pbn"}), TSingleInstance::TOutcome::HandedOver);
  release.release();
  QElapsedTimer t;
  t.start();
  while (first.Received().isEmpty() && t.elapsed() < 5000) QThread::msleep(10);
  EXPECT_EQ(first.Received(), QList<QStringList>{QStringList{"b.pbn"}});
}

TEST(SingleInstance, GivesUpAfterTwoSecondsWhenTheFirstHangs) {
  QTemporaryDir dir;
  // The first copy holds the lock and its socket takes connections, but its event
  // loop never runs (a hung program).
  QLockFile lock(dir.filePath("quorbel.lock"));
  ASSERT_TRUE(lock.tryLock(0));
  QLocalServer hung;
  ASSERT_TRUE(hung.listen(dir.filePath("quorbel.socket")));
  for (const bool listening : {true, false}) {
    SCOPED_TRACE(listening ? "socket takes connections" : "no socket");
    if (!listening) hung.close();
    TSingleInstance second(dir.path());
    QElapsedTimer t;
    t.start();
    EXPECT_EQ(second.Start({"x"}), TSingleInstance::TOutcome::NoAnswer);
    EXPECT_GE(t.elapsed(), 1900);
    EXPECT_LT(t.elapsed(), 4000);
  }
}

TEST(SingleInstance, FirstCopyAfterTheOtherEnded) {
  QTemporaryDir dir;
  {
    TSingleInstance first(dir.path());
    ASSERT_EQ(first.Start({}), TSingleInstance::TOutcome::First);
  }
  // The socket file of a copy that died is left behind; the next first copy replaces it.
  QLocalServer stale;
  ASSERT_TRUE(stale.listen(dir.filePath("quorbel.socket")));
  stale.close();
  TSingleInstance next(dir.path());
  EXPECT_EQ(next.Start({}), TSingleInstance::TOutcome::First);
}

// A second copy's message may reach the first in several pieces: the length alone,
// then the arguments in two parts. The first copy waits for the whole, then answers.
TEST(SingleInstance, AMessageInPiecesIsReadWholeAndAnswered) {
  QTemporaryDir dir;
  FirstCopy first(dir.path());
  ASSERT_EQ(first.Outcome(), TSingleInstance::TOutcome::First);
  const QStringList args{QStringLiteral("/home/a/club night.pbn"), QStringLiteral("--language=fr")};
  QByteArray payload;
  for (const QString& arg : args) payload += arg.toUtf8() + '\0';
  QByteArray length(4, '\0');
  qToBigEndian<quint32>(quint32(payload.size()), length.data());
  const qsizetype half = payload.size() / 2;
  QLocalSocket socket;
  socket.connectToServer(dir.filePath("quorbel.socket"));
  ASSERT_TRUE(socket.waitForConnected(2000));
  for (const QByteArray& piece : {length, payload.left(half), payload.mid(half)}) {
    // Each piece on its own: written out, and given time to arrive alone.
    EXPECT_EQ(socket.bytesAvailable(), 0) << "answered before the message was whole";
    socket.write(piece);
    ASSERT_TRUE(socket.waitForBytesWritten(2000));
    socket.waitForReadyRead(200);
  }
  QElapsedTimer t;
  t.start();
  while (socket.bytesAvailable() < 1 && t.elapsed() < 5000) socket.waitForReadyRead(100);
  char answer = 0;
  ASSERT_TRUE(socket.getChar(&answer));
  EXPECT_EQ(answer, 'Q');
  t.restart();
  while (first.Received().isEmpty() && t.elapsed() < 5000) QThread::msleep(10);
  EXPECT_EQ(first.Received(), QList<QStringList>{args});
}

// A first copy that was killed leaves its lock file and its socket file behind, the
// socket bound to nobody. The next copy takes both over: it is first, and a copy after
// it hands its arguments to it.
TEST(SingleInstance, TheSocketOfAKilledCopyIsTakenOver) {
  QTemporaryDir dir;
  // The lock of a process that has ended.
  QProcess gone;
  gone.start(QStringLiteral("true"), {});
  ASSERT_TRUE(gone.waitForStarted(5000));
  const qint64 pid = gone.processId();  // 0 once it has ended
  ASSERT_TRUE(gone.waitForFinished(5000));
  {
    QFile lock(dir.filePath("quorbel.lock"));
    ASSERT_TRUE(lock.open(QIODevice::WriteOnly));
    lock.write(QByteArray::number(pid) + "\nquorbel\n" + QSysInfo::machineHostName().toUtf8() + "\n");
  }
  // A socket file bound and never unlinked, as a killed process leaves it.
  const QByteArray socketPath = QFile::encodeName(dir.filePath("quorbel.socket"));
  {
    const int fd = ::socket(AF_UNIX, SOCK_STREAM, 0);
    ASSERT_GE(fd, 0);
    sockaddr_un address{};
    address.sun_family = AF_UNIX;
    ASSERT_LT(size_t(socketPath.size()), sizeof(address.sun_path));
    std::memcpy(address.sun_path, socketPath.constData(), size_t(socketPath.size()));
    ASSERT_EQ(::bind(fd, reinterpret_cast<sockaddr*>(&address), sizeof(address)), 0);
    ::close(fd);
  }
  ASSERT_TRUE(QFileInfo(QString::fromLocal8Bit(socketPath)).exists());
  FirstCopy next(dir.path());
  ASSERT_EQ(next.Outcome(), TSingleInstance::TOutcome::First);
  TSingleInstance later(dir.path());
  EXPECT_EQ(later.Start({"x.pbn"}), TSingleInstance::TOutcome::HandedOver);
  QElapsedTimer t;
  t.start();
  while (next.Received().isEmpty() && t.elapsed() < 5000) QThread::msleep(10);
  EXPECT_EQ(next.Received(), QList<QStringList>{QStringList{"x.pbn"}});
}

TEST(SingleInstance, OversizedOrGarbledMessagesAreDropped) {
  QTemporaryDir dir;
  FirstCopy first(dir.path());
  ASSERT_EQ(first.Outcome(), TSingleInstance::TOutcome::First);
  const QList<QPair<const char*, QByteArray>> cases{
      {"length over the limit", QByteArray("\xff\xff\xff\xff", 4) + "xxxx"},
      {"last argument unterminated", QByteArray("\x00\x00\x00\x04", 4) + QByteArray("a\0bc", 4)},
      {"not UTF-8", QByteArray("\x00\x00\x00\x03", 4) + QByteArray("\xff\xfe\0", 3)},
  };
  for (const auto& [name, data] : cases) {
    SCOPED_TRACE(name);
    QLocalSocket socket;
    socket.connectToServer(dir.filePath("quorbel.socket"));
    ASSERT_TRUE(socket.waitForConnected(2000));
    socket.write(data);
    socket.waitForBytesWritten(2000);
    // Dropped: no answer, the connection is closed.
    socket.waitForReadyRead(1000);
    EXPECT_EQ(socket.bytesAvailable(), 0);
  }
  EXPECT_TRUE(first.Received().isEmpty());
  // The first copy still answers a proper request.
  TSingleInstance second(dir.path());
  EXPECT_EQ(second.Start({"ok"}), TSingleInstance::TOutcome::HandedOver);
}
