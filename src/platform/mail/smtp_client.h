#pragma once
// Mail through an SMTP relay (libcurl on a worker thread): the connection is upgraded with STARTTLS
// before anything else is said (a relay that does not offer it is refused), the relay's certificate
// and host name are verified, and the relay user logs in with the password. The result is delivered
// on the app's main thread, like HttpClient's. The password never appears in an error text or log.
#include <functional>
#include <map>
#include <memory>
#include <string>

namespace zx {

class MainThreadQueue;

struct MailMessage {
  std::string from, to;  // plain addresses: name@domain
  std::string subject, body;
  std::map<std::string, std::string> headers;  // extra header lines (X-SMTPAPI, …)
};

struct SmtpRelay {
  std::string host;
  int port = 587;
  std::string user, password;
  std::string caFile;  // trust the certificates in this file instead of the system's
  long timeoutMs = 30000;
};

struct MailResult {
  bool sent = false;
  std::string error;  // for the player and the log; no secret in it
};

// The message as sent (RFC 5322 text with CRLF line ends), or an error when an address or a header
// would break the message apart (a line break in it, say). Pure, for tests.
struct ComposedMail {
  std::string text;
  std::string error;
};
ComposedMail composeMail(const MailMessage& m, const std::string& date, const std::string& messageId);
bool plainAddress(const std::string& address);

class SmtpClient {
 public:
  explicit SmtpClient(MainThreadQueue& queue);
  ~SmtpClient();  // a send under way is abandoned (its callback is not called)
  SmtpClient(const SmtpClient&) = delete;
  SmtpClient& operator=(const SmtpClient&) = delete;

  void send(SmtpRelay relay, MailMessage message, std::function<void(const MailResult&)> done);
  bool busy() const;

 private:
  struct Impl;
  std::shared_ptr<Impl> impl_;
};

}  // namespace zx
