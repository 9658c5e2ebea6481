#pragma once
// HTTP client of one app (libcurl on a worker thread). Results are delivered on the app's main thread
// through its main-thread queue, during a frame. Callbacks are dropped if the app is gone.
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

class HttpClient {
 public:
  explicit HttpClient(MainThreadQueue& queue);
  ~HttpClient();
  HttpClient(const HttpClient&) = delete;
  HttpClient& operator=(const HttpClient&) = delete;

  void get(std::string url, HttpHeaders headers, HttpCallback done);
  void post(std::string url, HttpHeaders headers, std::string body, HttpCallback done);
  // Downloads into `path` atomically: the body goes to a temporary file beside it, which replaces `path`
  // only after a complete 2xx answer; a failed or partial download leaves the earlier file untouched.
  void download(std::string url, std::string path, HttpCallback done);
  // Requests not yet delivered.
  int pending() const;

 private:
  struct Impl;
  std::shared_ptr<Impl> impl_;
};

}  // namespace zx
