/*
 * Composes a mail as text and hands it to an SMTP relay through libcurl. send starts a worker
 * thread that runs Impl::perform, which checks and composes the message before it opens a
 * connection, then blocks until the transfer ends. The result goes through the main-thread queue
 * to the callback. The client and the queued result share Impl through shared and weak pointers,
 * so a result that arrives after the client is gone is dropped. The queue is held by plain pointer
 * and must outlive the client.
 */
#include "platform/mail/smtp_client.h"

#include <curl/curl.h>

#include <atomic>
#include <cctype>
#include <cstring>
#include <ctime>
#include <mutex>
#include <random>
#include <thread>

#include "platform/core/main_queue.h"

namespace zx {

namespace {

// A line break inside a header value would start another header or end the header block, so
// composeMail refuses such values.
bool hasLineBreak(const std::string& s) { return s.find_first_of("\r\n") != std::string::npos; }

bool ascii(const std::string& s) {
  for (unsigned char c : s)
    if (c >= 0x80) return false;
  return true;
}

// Each three bytes become four characters of six bits. A rest of one or two bytes is padded to
// four: "M" gives "TQ==" and "Ma" gives "TWE=".
std::string base64(const std::string& in) {
  static const char* t = "ABCDEFGHIJKLMNOPQRSTUVWXYZabcdefghijklmnopqrstuvwxyz0123456789+/";
  std::string out;
  size_t i = 0;
  while (i + 2 < in.size()) {
    // Without the uint8_t casts a byte from 0x80 up could be negative and would spill ones over
    // the bits of its neighbours.
    uint32_t v = uint32_t(uint8_t(in[i])) << 16 | uint32_t(uint8_t(in[i + 1])) << 8 | uint8_t(in[i + 2]);
    out += t[v >> 18];
    out += t[(v >> 12) & 63];
    out += t[(v >> 6) & 63];
    out += t[v & 63];
    i += 3;
  }
  if (i < in.size()) {
    uint32_t v = uint32_t(uint8_t(in[i])) << 16 | (i + 1 < in.size() ? uint32_t(uint8_t(in[i + 1])) << 8 : 0);
    out += t[v >> 18];
    out += t[(v >> 12) & 63];
    out += i + 1 < in.size() ? t[(v >> 6) & 63] : '=';
    out += '=';
  }
  return out;
}

// Text with every line end made CRLF.
std::string crlf(const std::string& s) {
  std::string out;
  for (size_t i = 0; i < s.size(); ++i) {
    char c = s[i];
    if (c == '\r') {
      out += "\r\n";
      // Skips the second half of a CRLF pair, which would otherwise come out as two line ends.
      if (i + 1 < s.size() && s[i + 1] == '\n') ++i;
    } else if (c == '\n') {
      out += "\r\n";
    } else {
      out += c;
    }
  }
  return out;
}

// A colon, space or line break in the name would change where the name ends, so only letters,
// digits and hyphens pass.
bool headerName(const std::string& s) {
  if (s.empty()) return false;
  for (unsigned char c : s)
    if (!(std::isalnum(c) || c == '-')) return false;
  return true;
}

std::string rfcDate() {
  std::time_t t = std::time(nullptr);
  std::tm tm{};
  // UTC, to match the fixed +0000 in the format.
  gmtime_r(&t, &tm);
  char buf[64];
  std::strftime(buf, sizeof buf, "%a, %d %b %Y %H:%M:%S +0000", &tm);
  return buf;
}

std::string randomId() {
  std::random_device rd;
  char buf[40];
  // Three 32-bit values make 24 hex digits, which fit the buffer with their terminator.
  std::snprintf(buf, sizeof buf, "%08x%08x%08x", rd(), rd(), rd());
  return buf;
}

std::string describe(CURLcode code, const char* errbuf, const SmtpRelay& r) {
  std::string where = r.host + ":" + std::to_string(r.port);
  switch (code) {
    case CURLE_LOGIN_DENIED: return "the mail relay " + where + " refused the user name or password";
    case CURLE_USE_SSL_FAILED: return "the mail relay " + where + " does not offer an encrypted connection";
    case CURLE_PEER_FAILED_VERIFICATION:
    case CURLE_SSL_CACERT_BADFILE: return "the mail relay's certificate could not be verified (" + where + ")";
    case CURLE_COULDNT_RESOLVE_HOST: return "the mail relay " + r.host + " is not known";
    case CURLE_COULDNT_CONNECT: return "cannot reach the mail relay " + where;
    case CURLE_OPERATION_TIMEDOUT: return "the mail relay " + where + " did not answer in time";
    // libcurl may leave errbuf empty; its general text for the code is used then.
    default: return "the mail could not be sent: " + std::string(errbuf[0] ? errbuf : curl_easy_strerror(code));
  }
}

struct Upload {
  const std::string* text;
  size_t at = 0;
};

// Called by libcurl until the text is used up. At the end the minimum is 0, and returning 0 tells
// libcurl that the upload is complete.
size_t readBody(char* out, size_t size, size_t count, void* user) {
  auto* u = static_cast<Upload*>(user);
  size_t n = std::min(size * count, u->text->size() - u->at);
  std::memcpy(out, u->text->data() + u->at, n);
  u->at += n;
  return n;
}

// A non-zero return makes libcurl abort the transfer, which is how the destructor's cancel flag
// reaches a running perform.
int onProgress(void* user, curl_off_t, curl_off_t, curl_off_t, curl_off_t) {
  return static_cast<std::atomic<bool>*>(user)->load() ? 1 : 0;
}

}  // namespace

// The address is later put between angle brackets in the headers and the envelope, so characters
// that could end or split it there are refused. The test for c <= ' ' also covers tabs and line
// breaks. Exactly one @ is needed, with something on both sides.
bool plainAddress(const std::string& a) {
  size_t at = a.find('@');
  if (a.empty() || a.size() > 254 || at == std::string::npos || at == 0 || at + 1 >= a.size() ||
      a.find('@', at + 1) != std::string::npos)
    return false;
  for (unsigned char c : a)
    if (c <= ' ' || c >= 0x7f || c == '<' || c == '>' || c == ',' || c == '"' || c == '(' || c == ')') return false;
  return true;
}

ComposedMail composeMail(const MailMessage& m, const std::string& date, const std::string& messageId) {
  if (!plainAddress(m.from)) return {"", "the sender address \"" + m.from + "\" is not a plain mail address"};
  if (!plainAddress(m.to)) return {"", "the recipient address \"" + m.to + "\" is not a plain mail address"};
  if (hasLineBreak(m.subject)) return {"", "the subject must be one line"};
  // Header text outside ASCII has to travel as an encoded word: "é" becomes "=?UTF-8?B?w6k=?=".
  std::string subject = ascii(m.subject) ? m.subject : "=?UTF-8?B?" + base64(m.subject) + "?=";
  std::string out = "Date: " + date + "\r\nFrom: <" + m.from + ">\r\nTo: <" + m.to + ">\r\nSubject: " + subject +
                    "\r\nMessage-ID: <" + messageId + "@zarnimix>\r\nMIME-Version: 1.0\r\n";
  for (auto& [name, value] : m.headers) {
    if (!headerName(name) || hasLineBreak(value)) return {"", "the header \"" + name + "\" must be one line"};
    out += name + ": " + value + "\r\n";
  }
  std::string body = crlf(m.body);
  bool longLine = false;
  for (size_t start = 0; start < body.size();) {
    size_t end = body.find("\r\n", start);
    if (end == std::string::npos) end = body.size();
    // Keeps plain lines well below SMTP's limit of 998 characters; one longer line switches the
    // whole body to base64.
    longLine = longLine || end - start > 900;
    // After a last line without a line end this goes past the size, which ends the loop.
    start = end + 2;
  }
  if (ascii(body) && !longLine) {
    out += "Content-Type: text/plain; charset=UTF-8\r\nContent-Transfer-Encoding: 7bit\r\n\r\n" + body + "\r\n";
  } else {
    out += "Content-Type: text/plain; charset=UTF-8\r\nContent-Transfer-Encoding: base64\r\n\r\n";
    std::string b = base64(m.body);
    // MIME allows at most 76 characters in an encoded line.
    for (size_t i = 0; i < b.size(); i += 76) out += b.substr(i, 76) + "\r\n";
  }
  return {out, ""};
}

// cancel is set on the client's thread and read by the progress callback on the worker, hence
// atomic.
struct SmtpClient::Impl : std::enable_shared_from_this<Impl> {
  MainThreadQueue* queue = nullptr;
  std::atomic<bool> cancel{false}, closed{false}, sending{false};
  std::thread worker;

  MailResult perform(const SmtpRelay& relay, const MailMessage& message) {
    if (relay.host.empty()) return {false, "no mail relay is set up"};
    ComposedMail mail = composeMail(message, rfcDate(), randomId());
    if (!mail.error.empty()) return {false, mail.error};
    static std::once_flag once;
    // One flag for all clients, since their workers could otherwise run the global set-up at the
    // same time.
    std::call_once(once, [] { curl_global_init(CURL_GLOBAL_DEFAULT); });
    CURL* e = curl_easy_init();
    if (!e) return {false, "cannot start the mail client"};
    char errbuf[CURL_ERROR_SIZE] = {};
    // On port 465 TLS starts with the first byte, so the scheme is smtps. On other ports the
    // connection starts plain and is upgraded.
    std::string url = std::string(relay.port == 465 ? "smtps://" : "smtp://") + relay.host + ":" + std::to_string(relay.port);
    std::string from = "<" + message.from + ">";
    curl_slist* rcpt = curl_slist_append(nullptr, ("<" + message.to + ">").c_str());
    // libcurl gets only pointers to this, the recipient list and errbuf, so they must live until
    // curl_easy_perform returns.
    Upload upload{&mail.text};
    curl_easy_setopt(e, CURLOPT_URL, url.c_str());
    curl_easy_setopt(e, CURLOPT_PROTOCOLS_STR, "smtp,smtps");
    // With CURLUSESSL_ALL the transfer fails when no encryption can be had, before the login would
    // be sent in the clear.
    curl_easy_setopt(e, CURLOPT_USE_SSL, long(CURLUSESSL_ALL));
    curl_easy_setopt(e, CURLOPT_SSL_VERIFYPEER, 1L);
    curl_easy_setopt(e, CURLOPT_SSL_VERIFYHOST, 2L);
    if (!relay.caFile.empty()) curl_easy_setopt(e, CURLOPT_CAINFO, relay.caFile.c_str());
    if (!relay.user.empty()) {
      curl_easy_setopt(e, CURLOPT_USERNAME, relay.user.c_str());
      curl_easy_setopt(e, CURLOPT_PASSWORD, relay.password.c_str());
    }
    curl_easy_setopt(e, CURLOPT_MAIL_FROM, from.c_str());
    curl_easy_setopt(e, CURLOPT_MAIL_RCPT, rcpt);
    curl_easy_setopt(e, CURLOPT_UPLOAD, 1L);
    curl_easy_setopt(e, CURLOPT_READFUNCTION, readBody);
    curl_easy_setopt(e, CURLOPT_READDATA, &upload);
    curl_easy_setopt(e, CURLOPT_INFILESIZE_LARGE, curl_off_t(mail.text.size()));
    curl_easy_setopt(e, CURLOPT_ERRORBUFFER, errbuf);
    // Keeps libcurl from using signals for its timeouts, which does not go with worker threads.
    curl_easy_setopt(e, CURLOPT_NOSIGNAL, 1L);
    // Connecting gets at most 10 s of the total: 30000 gives 10000, while 5000 stays 5000.
    curl_easy_setopt(e, CURLOPT_CONNECTTIMEOUT_MS, std::min(relay.timeoutMs, 10000L));
    curl_easy_setopt(e, CURLOPT_TIMEOUT_MS, relay.timeoutMs);
    curl_easy_setopt(e, CURLOPT_XFERINFOFUNCTION, onProgress);
    curl_easy_setopt(e, CURLOPT_XFERINFODATA, &cancel);
    // libcurl calls the progress function only with this switched off; without it cancel would
    // have no effect.
    curl_easy_setopt(e, CURLOPT_NOPROGRESS, 0L);
    CURLcode code = curl_easy_perform(e);
    curl_slist_free_all(rcpt);
    curl_easy_cleanup(e);
    if (code == CURLE_OK) return {true, ""};
    return {false, describe(code, errbuf, relay)};
  }
};

SmtpClient::SmtpClient(MainThreadQueue& queue) : impl_(std::make_shared<Impl>()) { impl_->queue = &queue; }

// The flags must be set before the join: cancel cuts a running transfer short, so the join need
// not wait for the full timeout.
SmtpClient::~SmtpClient() {
  impl_->closed = true;
  impl_->cancel = true;
  if (impl_->worker.joinable()) impl_->worker.join();
}

bool SmtpClient::busy() const { return impl_->sending; }

void SmtpClient::send(SmtpRelay relay, MailMessage message, std::function<void(const MailResult&)> done) {
  // Assigning to a std::thread that is still joinable ends the program, so the join has to come
  // first. If the worker is still running, the caller waits here.
  if (impl_->worker.joinable()) impl_->worker.join();  // one mail at a time; the last one has finished
  impl_->sending = true;
  std::weak_ptr<Impl> weak = impl_;
  impl_->worker = std::thread([weak, relay = std::move(relay), message = std::move(message), done = std::move(done)] {
    auto impl = weak.lock();
    if (!impl) return;
    MailResult result = impl->perform(relay, message);
    impl->queue->post([weak, result, done] {
      auto self = weak.lock();
      if (!self || self->closed) return;
      // Cleared on delivery, not when the transfer ends, so busy() also covers the wait in the
      // queue. It comes before the callback so that done may call send again.
      self->sending = false;
      if (done) done(result);
    });
  });
}

}  // namespace zx
