/*
 * Acts as a mail relay on the loopback interface that accepts mail only after STARTTLS and a
 * login, and keeps what it receives for the test. The constructor makes a certificate, listens and
 * starts the accepting thread, which gives each connection a thread of its own. There session
 * reads commands through a Line, whose send and read stay the same when the connection turns to
 * TLS. Finished mails go into received_ under mutex_, from where received() copies them.
 */
#include "support/smtp_server.h"

#include <arpa/inet.h>
#include <netinet/in.h>
#include <openssl/err.h>
#include <openssl/ssl.h>
#include <poll.h>
#include <sys/socket.h>
#include <unistd.h>

#include <cstdlib>
#include <filesystem>

#include "server/socket_support.h"

namespace zx::test {

namespace {

std::string decode64(const std::string& in) {
  std::string out;
  // bits counts the bits waiting beyond a full byte, starting at -8 because none are there. For
  // QQ== the first Q (16) brings it to -2; the second makes val 1040 and bits 4, and 1040 >> 4 is
  // 65, the letter A. Padding and other foreign characters are skipped.
  int val = 0, bits = -8;
  for (unsigned char c : in) {
    int d = c >= 'A' && c <= 'Z' ? c - 'A' : c >= 'a' && c <= 'z' ? c - 'a' + 26 : c >= '0' && c <= '9' ? c - '0' + 52
          : c == '+' ? 62 : c == '/' ? 63 : -1;
    if (d < 0) continue;
    val = (val << 6) | d;
    bits += 6;
    if (bits >= 0) {
      out += char((val >> bits) & 0xff);
      bits -= 8;
    }
  }
  return out;
}

// One connection, plain until STARTTLS, then through OpenSSL.
class Line {
 public:
  // The descriptor is borrowed: the accepting thread's lambda closes it after session returns,
  // when this object has already sent its TLS shutdown over it.
  Line(int fd) : fd_(fd) {}
  ~Line() {
    if (ssl_) {
      SSL_shutdown(ssl_);
      SSL_free(ssl_);
    }
    if (ctx_) SSL_CTX_free(ctx_);
  }
  bool startTls(const std::string& cert, const std::string& key) {
    ctx_ = SSL_CTX_new(TLS_server_method());
    if (SSL_CTX_use_certificate_chain_file(ctx_, cert.c_str()) != 1 ||
        SSL_CTX_use_PrivateKey_file(ctx_, key.c_str(), SSL_FILETYPE_PEM) != 1)
      return false;
    ssl_ = SSL_new(ctx_);
    SSL_set_fd(ssl_, fd_);
    // Plain text that arrived before the handshake is dropped, so it cannot be taken for a command
    // sent under TLS.
    buffer_.clear();
    return SSL_accept(ssl_) == 1;
  }
  bool tls() const { return ssl_ != nullptr; }
  void send(const std::string& s) {
    if (ssl_) SSL_write(ssl_, s.data(), int(s.size()));
    else (void)!::write(fd_, s.data(), s.size());
  }
  // One line without its CRLF; false when the peer has gone (or 5 s of silence).
  bool read(std::string& line) {
    for (;;) {
      // A read may bring half a line or several. What follows the first CRLF stays in the buffer
      // for the next call, so commands sent in one packet are still answered one by one.
      size_t end = buffer_.find("\r\n");
      if (end != std::string::npos) {
        line = buffer_.substr(0, end);
        buffer_.erase(0, end + 2);
        return true;
      }
      char buf[4096];
      int n;
      if (ssl_) {
        n = SSL_read(ssl_, buf, sizeof buf);
      } else {
        pollfd p{fd_, POLLIN, 0};
        if (::poll(&p, 1, 5000) <= 0) return false;
        n = int(::read(fd_, buf, sizeof buf));
      }
      if (n <= 0) return false;
      buffer_.append(buf, size_t(n));
    }
  }

 private:
  int fd_;
  SSL_CTX* ctx_ = nullptr;
  SSL* ssl_ = nullptr;
  std::string buffer_;
};

std::string upper(std::string s) {
  // toupper is undefined for negative values, which a plain char can hold, hence the cast.
  for (char& c : s) c = char(std::toupper(static_cast<unsigned char>(c)));
  return s;
}

// Takes the text from the first `a` to the last `b`: MAIL FROM:<x> SIZE=9 gives x. An empty pair,
// or a missing or misplaced mark, gives an empty string.
std::string between(const std::string& s, char a, char b) {
  size_t i = s.find(a), j = s.rfind(b);
  return i == std::string::npos || j == std::string::npos || j <= i ? "" : s.substr(i + 1, j - i - 1);
}

}  // namespace

SmtpServer::SmtpServer(std::string user, std::string password) : user_(std::move(user)), password_(std::move(password)) {
  dir_ = makeTempDir("zx-smtp-").string();
  cert_ = dir_ + "/relay.pem";
  key_ = dir_ + "/relay.key";
  if (!writeSelfSignedCertificate(cert_, key_)) return;
  listenFd_ = ::socket(AF_INET, SOCK_STREAM | SOCK_CLOEXEC, 0);
  // The port stays zero, so the kernel picks a free one and getsockname tells which; servers in
  // parallel tests do not collide.
  sockaddr_in a{};
  a.sin_family = AF_INET;
  a.sin_addr.s_addr = htonl(INADDR_LOOPBACK);
  if (::bind(listenFd_, reinterpret_cast<sockaddr*>(&a), sizeof a) != 0 || ::listen(listenFd_, 8) != 0) return;
  socklen_t len = sizeof a;
  ::getsockname(listenFd_, reinterpret_cast<sockaddr*>(&a), &len);
  port_ = ntohs(a.sin_port);
  thread_ = std::thread([this] { acceptLoop(); });
}

SmtpServer::~SmtpServer() {
  // The accepting thread is joined first because it adds to sessions_; only then can the list be
  // walked without changing underneath. The listening socket is closed once nobody uses it.
  stop_ = true;
  if (listenFd_ >= 0) ::shutdown(listenFd_, SHUT_RDWR);
  if (thread_.joinable()) thread_.join();
  for (auto& s : sessions_) s.join();
  if (listenFd_ >= 0) ::close(listenFd_);
  std::error_code ec;
  std::filesystem::remove_all(dir_, ec);
}

std::vector<SmtpServer::Received> SmtpServer::received() {
  std::lock_guard lock(mutex_);
  return received_;
}

void SmtpServer::acceptLoop() {
  while (!stop_) {
    pollfd p{listenFd_, POLLIN, 0};
    // Waking every 50 ms lets the loop see stop_ even when no client comes.
    if (::poll(&p, 1, 50) <= 0) continue;
    int fd = ::accept(listenFd_, nullptr, nullptr);
    if (fd < 0) continue;
    sessions_.emplace_back([this, fd] {
      session(fd);
      ::close(fd);
    });
  }
}

void SmtpServer::session(int fd) {
  Line io(fd);
  io.send("220 relay.test ESMTP ready\r\n");
  Received mail;
  std::string authed, line;
  while (!stop_ && io.read(line)) {
    // Without a space find returns npos and the whole line is the verb, as with QUIT. Upper case
    // makes the match ignore the client's spelling.
    std::string verb = upper(line.substr(0, line.find(' ')));
    if (verb == "EHLO" || verb == "HELO") {
      // AUTH is offered only under TLS and STARTTLS only before it, so a client must say EHLO
      // again after the handshake to learn of the login. The dash after 250 marks all but the last
      // line of a reply.
      io.send(io.tls() ? "250-relay.test\r\n250-AUTH PLAIN LOGIN\r\n250 8BITMIME\r\n"
                       : "250-relay.test\r\n250-STARTTLS\r\n250 8BITMIME\r\n");
    } else if (verb == "STARTTLS" && !io.tls()) {
      io.send("220 go ahead\r\n");
      if (!io.startTls(cert_, key_)) return;
    } else if (verb == "AUTH") {
      if (!io.tls()) {
        io.send("538 encryption required for this authentication\r\n");
        continue;
      }
      // Skips the five characters of the verb and its space; a bare AUTH leaves this empty.
      std::string rest = line.size() > 5 ? line.substr(5) : "";
      std::string method = upper(rest.substr(0, rest.find(' ')));
      std::string u, p;
      if (method == "PLAIN") {
        std::string blob = rest.find(' ') != std::string::npos ? rest.substr(rest.find(' ') + 1) : "";
        // PLAIN may carry its credentials on the command line or wait for an empty challenge; both
        // are accepted.
        if (blob.empty()) {
          io.send("334 \r\n");
          if (!io.read(blob)) return;
        }
        std::string plain = decode64(blob);
        // The decoded text is three fields split by zero bytes, the first of them ignored. With a
        // zero, bob, a zero and pw, a is 0 and b is 4, giving bob and pw. If a separator is
        // missing, both stay empty.
        size_t a = plain.find('\0'), b = plain.find('\0', a + 1);
        if (a != std::string::npos && b != std::string::npos) {
          u = plain.substr(a + 1, b - a - 1);
          p = plain.substr(b + 1);
        }
      } else if (method == "LOGIN") {
        // LOGIN asks twice, for the user and then for the password, each answered in base64 on its
        // own line.
        std::string x;
        io.send("334 VXNlcm5hbWU6\r\n");
        if (!io.read(x)) return;
        u = decode64(x);
        io.send("334 UGFzc3dvcmQ6\r\n");
        if (!io.read(x)) return;
        p = decode64(x);
      }
      if (u == user_ && p == password_) {
        authed = u;
        io.send("235 2.7.0 authenticated\r\n");
      } else {
        failedLogins_++;
        io.send("535 5.7.8 authentication credentials invalid\r\n");
      }
    } else if (verb == "MAIL") {
      // A login needs TLS, so this check also keeps out mail on a plain connection.
      if (authed.empty()) {
        io.send("530 5.7.0 authentication required\r\n");
        continue;
      }
      // Starts afresh, so a second mail on the connection inherits nothing from the first.
      mail = {};
      mail.from = between(line, '<', '>');
      io.send("250 ok\r\n");
    } else if (verb == "RCPT") {
      // One recipient is kept; a further RCPT replaces it.
      mail.to = between(line, '<', '>');
      io.send("250 ok\r\n");
    } else if (verb == "DATA") {
      io.send("354 end with <CRLF>.<CRLF>\r\n");
      // A lone dot ends the text. Clients double a dot that begins a line, so one is taken off
      // again: ..x is stored as .x, and each line gets back the CRLF that read removed.
      std::string data;
      while (io.read(line) && line != ".") data += (line.rfind("..", 0) == 0 ? line.substr(1) : line) + "\r\n";
      mail.tls = io.tls();
      mail.user = authed;
      mail.data = data;
      {
        // Stored before the 250 goes out, so a client that has its confirmation will find the mail
        // in received().
        std::lock_guard lock(mutex_);
        received_.push_back(mail);
      }
      io.send("250 queued\r\n");
    } else if (verb == "QUIT") {
      io.send("221 bye\r\n");
      return;
    } else if (verb == "RSET" || verb == "NOOP") {
      io.send("250 ok\r\n");
    } else {
      io.send("502 not here\r\n");
    }
  }
}

}  // namespace zx::test
