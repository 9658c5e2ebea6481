#pragma once
// HTTP client of one app (libcurl on a worker thread). Results are delivered on the app's main thread
// through its main-thread queue, during a frame. Callbacks are dropped if the client is gone by then.
// Redirects are followed, HTTPS certificates and host names are verified, only http and https are
// spoken. Several requests run at once; each is delivered when it completes.
#include <functional>
#include <map>
#include <memory>
#include <string>

namespace zx {

class MainThreadQueue;

struct HttpResponse {
  int status = 0;            // HTTP status; 0 when no answer came (see error)
  std::string body;
  std::map<std::string, std::string> headers;  // lower-case names
  std::string error;         // transport failure, empty on an answer
  bool ok() const { return error.empty() && status >= 200 && status < 300; }
};

using HttpHeaders = std::map<std::string, std::string>;
using HttpCallback = std::function<void(const HttpResponse&)>;

struct HttpOptions {
  long connectTimeoutMs = 10000;  // to reach the server
  long timeoutMs = 60000;         // for the whole request, answer included
  std::string caFile;             // trust the certificates in this file instead of the system's
  size_t maxBodyBytes = size_t(64) << 20;  // an answer kept in memory may not be larger
};

class HttpClient {
 public:
  explicit HttpClient(MainThreadQueue& queue, HttpOptions options = {});
  ~HttpClient();
  HttpClient(const HttpClient&) = delete;
  HttpClient& operator=(const HttpClient&) = delete;

  void get(std::string url, HttpHeaders headers, HttpCallback done);
  void post(std::string url, HttpHeaders headers, std::string body, HttpCallback done);
  // Downloads into `path` atomically: the body goes to a temporary file beside it, which replaces `path`
  // only after a complete 2xx answer; a failed or partial download leaves the earlier file untouched.
  // Missing folders of `path` are created. The answer's body is not kept in memory (except the text
  // of an error answer).
  void download(std::string url, std::string path, HttpCallback done);
  // Requests not yet delivered.
  int pending() const;

 private:
  struct Impl;
  std::shared_ptr<Impl> impl_;
};

}  // namespace zx
