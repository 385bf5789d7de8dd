// A small HTTP server for the fetch tests: it listens on 127.0.0.1 at a port the
// system picks, answers one connection at a time on its own thread, and never
// waits for long: accepts and reads time out, and a stop ends every answer at once.
#pragma once

#include <QByteArray>
#include <QString>

#include <arpa/inet.h>
#include <netinet/in.h>
#include <poll.h>
#include <sys/socket.h>
#include <unistd.h>

#include <atomic>
#include <chrono>
#include <functional>
#include <map>
#include <mutex>
#include <thread>

class LoopbackHttpServer {
 public:
  // How one path is answered. Send writes to the connection and is false once the
  // client has gone or the server stops.
  using Handler = std::function<void(LoopbackHttpServer& server, int socket)>;

  LoopbackHttpServer() {
    listener_ = ::socket(AF_INET, SOCK_STREAM, 0);
    sockaddr_in address{};
    address.sin_family = AF_INET;
    address.sin_addr.s_addr = htonl(INADDR_LOOPBACK);
    address.sin_port = 0;
    if (listener_ < 0 || ::bind(listener_, reinterpret_cast<sockaddr*>(&address), sizeof address) != 0 ||
        ::listen(listener_, 8) != 0)
      return;
    socklen_t length = sizeof address;
    ::getsockname(listener_, reinterpret_cast<sockaddr*>(&address), &length);
    port_ = ntohs(address.sin_port);
    thread_ = std::thread([this] { Run(); });
  }
  ~LoopbackHttpServer() { Stop(); }
  LoopbackHttpServer(const LoopbackHttpServer&) = delete;
  LoopbackHttpServer& operator=(const LoopbackHttpServer&) = delete;

  void Stop() {
    stop_ = true;
    if (thread_.joinable()) thread_.join();
    if (listener_ >= 0) ::close(listener_);
    listener_ = -1;
  }

  bool Listening() const { return port_ != 0; }
  int Port() const { return port_; }
  QString Url(const QString& path) const {
    return QStringLiteral("http://127.0.0.1:%1%2").arg(port_).arg(path);
  }
  int Requests() const { return requests_; }
  // Connections accepted, whether or not a request came over them.
  int Connections() const { return connections_; }
  QByteArray LastRequest() const {
    std::lock_guard lock(mutex_);
    return lastRequest_;
  }

  // Register before the first request.
  void On(const QByteArray& path, Handler handler) { handlers_[path] = std::move(handler); }

  bool Stopping() const { return stop_; }
  bool Send(int socket, const QByteArray& bytes) {
    qsizetype sent = 0;
    while (sent < bytes.size() && !stop_) {
      pollfd out{socket, POLLOUT, 0};
      if (::poll(&out, 1, 100) <= 0) continue;
      const ssize_t n = ::send(socket, bytes.constData() + sent, size_t(bytes.size() - sent), MSG_NOSIGNAL);
      if (n <= 0) return false;
      sent += n;
    }
    return sent == bytes.size();
  }
  // Waits up to ms, returning early when the server stops or the client closes.
  bool Hold(int socket, int ms) {
    const auto until = std::chrono::steady_clock::now() + std::chrono::milliseconds(ms);
    while (!stop_ && std::chrono::steady_clock::now() < until) {
      pollfd in{socket, POLLIN, 0};
      if (::poll(&in, 1, 20) > 0) {
        char scratch[256];
        if (::recv(socket, scratch, sizeof scratch, MSG_DONTWAIT) == 0) return false;
      }
    }
    return !stop_;
  }

  static QByteArray Response(int status, const QByteArray& reason, const QByteArray& body,
                             const QByteArray& extraHeaders = {}) {
    return "HTTP/1.1 " + QByteArray::number(status) + ' ' + reason +
           "\r\nContent-Length: " + QByteArray::number(body.size()) + "\r\nConnection: close\r\n" +
           extraHeaders + "\r\n" + body;
  }

 private:
  void Run() {
    while (!stop_) {
      pollfd in{listener_, POLLIN, 0};
      if (::poll(&in, 1, 100) <= 0) continue;
      const int client = ::accept(listener_, nullptr, nullptr);
      if (client < 0) continue;
      ++connections_;
      Serve(client);
      ::close(client);
    }
  }

  void Serve(int client) {
    QByteArray request;
    const auto until = std::chrono::steady_clock::now() + std::chrono::seconds(2);
    while (!request.contains("\r\n\r\n") && !stop_ && std::chrono::steady_clock::now() < until &&
           request.size() < 65536) {
      pollfd in{client, POLLIN, 0};
      if (::poll(&in, 1, 50) <= 0) continue;
      char buffer[4096];
      const ssize_t n = ::recv(client, buffer, sizeof buffer, 0);
      if (n <= 0) return;
      request.append(buffer, n);
    }
    if (!request.contains("\r\n\r\n")) return;
    ++requests_;
    {
      std::lock_guard lock(mutex_);
      lastRequest_ = request;
    }
    const QList<QByteArray> words = request.left(request.indexOf("\r\n")).split(' ');
    const QByteArray path = words.size() > 1 ? words[1] : QByteArray();
    const auto handler = handlers_.find(path);
    if (handler == handlers_.end())
      Send(client, Response(404, "Not Found", "no such page"));
    else
      handler->second(*this, client);
  }

  int listener_ = -1;
  int port_ = 0;
  std::atomic<bool> stop_{false};
  std::atomic<int> connections_{0};
  std::atomic<int> requests_{0};
  mutable std::mutex mutex_;
  QByteArray lastRequest_;
  std::map<QByteArray, Handler> handlers_;
  std::thread thread_;
};
