/*
 * Runs HTTP requests on one worker thread and answers them through the main thread's queue. The
 * public calls put a Job into a locked list and wake the worker, which turns it into a Transfer,
 * drives all transfers together through one curl multi handle and delivers each result as a queued
 * callback. Downloads go to a temporary file that replaces the target only after a complete
 * answer. The mutex guards just the list and the stop flag; transfers belong to the worker alone.
 * The client's destructor stops and joins the worker, and callbacks not yet run are dropped.
 */
#include "platform/http/http.h"

#include <curl/curl.h>
#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>

#include <atomic>
#include <cctype>
#include <cerrno>
#include <condition_variable>
#include <cstring>
#include <deque>
#include <filesystem>
#include <list>
#include <mutex>
#include <thread>
#include <vector>

#include "platform/core/main_queue.h"

namespace zx {

namespace {

constexpr size_t kErrorBodyBytes = 64 * 1024;  // text kept of an error answer to a download

void globalInit() {
  static std::once_flag once;
  std::call_once(once, [] { curl_global_init(CURL_GLOBAL_DEFAULT); });
}

std::string lower(std::string s) {
  for (char& c : s) c = char(std::tolower(static_cast<unsigned char>(c)));
  return s;
}

std::string trim(std::string_view s) {
  size_t a = 0, b = s.size();
  while (a < b && std::isspace(static_cast<unsigned char>(s[a]))) ++a;
  while (b > a && std::isspace(static_cast<unsigned char>(s[b - 1]))) --b;
  return std::string(s.substr(a, b - a));
}

// The address as it may appear in a log line: without a user name or password in it.
std::string shownUrl(const std::string& url) {
  size_t scheme = url.find("://");
  if (scheme == std::string::npos) return url;
  size_t hostStart = scheme + 3;
  size_t end = url.find_first_of("/?#", hostStart);
  size_t at = url.rfind('@', end == std::string::npos ? url.size() : end);
  if (at == std::string::npos || at < hostStart) return url;
  return url.substr(0, hostStart) + url.substr(at + 1);
}

// write may take only part of the data or be interrupted by a signal, so this goes on until all n
// bytes are out. False leaves the reason in errno.
bool writeAll(int fd, const char* p, size_t n) {
  while (n > 0) {
    ssize_t w = ::write(fd, p, n);
    if (w < 0) {
      if (errno == EINTR) continue;
      return false;
    }
    p += w;
    n -= size_t(w);
  }
  return true;
}

enum class Kind { Get, Post, Download };

struct Job {
  Kind kind;
  std::string url;
  HttpHeaders headers;
  std::string body;  // post
  std::string path;  // download
  HttpCallback done;
};

// One request on its way: the easy handle and everything its callbacks write to.
struct Transfer {
  Job job;
  CURL* easy = nullptr;
  curl_slist* headerList = nullptr;
  char errbuf[CURL_ERROR_SIZE] = {};
  HttpResponse response;
  size_t maxBody = 0;
  bool tooLarge = false;
  std::string failure;  // our own reason to stop (writing the file), reported instead of curl's
  // Download into a temporary file beside the target.
  std::string tmpPath;
  int fd = -1;
  curl_off_t written = 0;

  // Frees whatever was set up, however far start got. A temporary file is removed as long as
  // tmpPath is set; commit clears it after the rename. The easy handle must have left the multi
  // handle before this runs.
  ~Transfer() {
    if (fd >= 0) ::close(fd);
    if (!tmpPath.empty()) ::unlink(tmpPath.c_str());
    if (headerList) curl_slist_free_all(headerList);
    if (easy) curl_easy_cleanup(easy);
  }

  const char* method() const { return job.kind == Kind::Post ? "POST" : "GET"; }
  std::string describe(const std::string& why) const {
    return std::string(method()) + " " + shownUrl(job.url) + ": " + why;
  }

  long status() const {
    long code = 0;
    curl_easy_getinfo(easy, CURLINFO_RESPONSE_CODE, &code);
    return code;
  }
};

size_t onHeader(char* data, size_t size, size_t count, void* user) {
  auto* t = static_cast<Transfer*>(user);
  std::string_view line(data, size * count);
  if (line.substr(0, 5) == "HTTP/") {
    t->response.headers.clear();  // a new answer begins (after a redirect or a 100 Continue)
  } else if (size_t colon = line.find(':'); colon != std::string_view::npos) {
    std::string name = lower(trim(line.substr(0, colon)));
    std::string value = trim(line.substr(colon + 1));
    auto [it, fresh] = t->response.headers.emplace(name, value);
    // Repeated headers are joined, so a second value b after a gives "a, b".
    if (!fresh) it->second += ", " + value;
  }
  return size * count;
}

size_t onBody(char* data, size_t size, size_t count, void* user) {
  auto* t = static_cast<Transfer*>(user);
  size_t n = size * count;
  if (t->job.kind == Kind::Download) {
    long code = t->status();
    if (code >= 200 && code < 300) {
      if (!writeAll(t->fd, data, n)) {
        t->failure = "cannot write " + t->tmpPath + ": " + std::strerror(errno);
        return 0;  // ends the transfer
      }
      t->written += curl_off_t(n);
      return n;
    }
    // An error answer: keep the start of its text for the log, the file is not touched.
    size_t room = kErrorBodyBytes - std::min(kErrorBodyBytes, t->response.body.size());
    // With 65,000 bytes kept, 536 more fit. The full n is still returned, since a smaller count
    // would make curl end the transfer.
    t->response.body.append(data, std::min(n, room));
    return n;
  }
  if (t->response.body.size() + n > t->maxBody) {
    t->tooLarge = true;
    return 0;
  }
  t->response.body.append(data, n);
  return n;
}

}  // namespace

struct HttpClient::Impl : std::enable_shared_from_this<Impl> {
  MainThreadQueue* queue;
  HttpOptions options;
  CURLM* multi = nullptr;
  std::mutex mutex;
  std::deque<Job> incoming;
  bool stopping = false;
  std::atomic<bool> closed{false};
  // Raised by submit and lowered on the main thread just before the callback, so a callback does
  // not count its own request.
  std::atomic<int> pending{0};
  std::thread worker;

  void submit(Job job) {
    ++pending;
    {
      std::lock_guard lock(mutex);
      incoming.push_back(std::move(job));
    }
    // Ends the worker's poll at once; otherwise a new job could wait there for up to a second.
    curl_multi_wakeup(multi);
  }

  // Hands a result to the main thread. The callback runs there only if this client still exists.
  void deliver(HttpCallback done, HttpResponse response) {
    // A weak reference, so a queued result does not keep a closed client alive. Once locked, Impl
    // lasts until the callback returns, even if the callback destroys the client.
    std::weak_ptr<Impl> self = weak_from_this();
    queue->post([self, done = std::move(done), response = std::move(response)] {
      auto impl = self.lock();
      if (!impl || impl->closed) return;
      --impl->pending;
      if (done) done(response);
    });
  }

  void fail(Transfer& t, const std::string& why) {
    HttpResponse r;
    r.error = t.describe(why);
    deliver(std::move(t.job.done), std::move(r));
  }

  // Sets up a transfer; nullptr (and the job answered with the reason) when it cannot even start.
  std::unique_ptr<Transfer> start(Job job) {
    auto t = std::make_unique<Transfer>();
    t->job = std::move(job);
    t->maxBody = options.maxBodyBytes;
    if (t->job.kind == Kind::Download) {
      std::filesystem::path target(t->job.path);
      std::error_code ec;
      if (target.has_parent_path()) std::filesystem::create_directories(target.parent_path(), ec);
      if (ec) {
        fail(*t, "cannot create the folder of " + t->job.path + ": " + ec.message());
        return nullptr;
      }
      // The temporary file lies in the target's own folder, since rename can replace a file in one
      // step only within one file system.
      std::string tmpl = t->job.path + ".part-XXXXXX";
      std::vector<char> name(tmpl.begin(), tmpl.end());
      name.push_back('\0');
      t->fd = ::mkstemp(name.data());
      if (t->fd < 0) {
        fail(*t, "cannot create a file beside " + t->job.path + ": " + std::strerror(errno));
        return nullptr;
      }
      t->tmpPath = name.data();
      ::fchmod(t->fd, 0644);
    }

    t->easy = curl_easy_init();
    if (!t->easy) {
      fail(*t, "cannot start a request");
      return nullptr;
    }
    CURL* e = t->easy;
    curl_easy_setopt(e, CURLOPT_URL, t->job.url.c_str());
    // Lets run get from a finished easy handle back to its Transfer.
    curl_easy_setopt(e, CURLOPT_PRIVATE, t.get());
    curl_easy_setopt(e, CURLOPT_ERRORBUFFER, t->errbuf);
    curl_easy_setopt(e, CURLOPT_NOSIGNAL, 1L);
    curl_easy_setopt(e, CURLOPT_PROTOCOLS_STR, "http,https");
    curl_easy_setopt(e, CURLOPT_REDIR_PROTOCOLS_STR, "http,https");
    curl_easy_setopt(e, CURLOPT_FOLLOWLOCATION, 1L);
    curl_easy_setopt(e, CURLOPT_MAXREDIRS, 10L);
    curl_easy_setopt(e, CURLOPT_CONNECTTIMEOUT_MS, options.connectTimeoutMs);
    curl_easy_setopt(e, CURLOPT_TIMEOUT_MS, options.timeoutMs);
    curl_easy_setopt(e, CURLOPT_SSL_VERIFYPEER, 1L);
    curl_easy_setopt(e, CURLOPT_SSL_VERIFYHOST, 2L);
    if (!options.caFile.empty()) curl_easy_setopt(e, CURLOPT_CAINFO, options.caFile.c_str());
    curl_easy_setopt(e, CURLOPT_ACCEPT_ENCODING, "");
    curl_easy_setopt(e, CURLOPT_USERAGENT, "zarnimix");
    curl_easy_setopt(e, CURLOPT_HEADERFUNCTION, onHeader);
    curl_easy_setopt(e, CURLOPT_HEADERDATA, t.get());
    curl_easy_setopt(e, CURLOPT_WRITEFUNCTION, onBody);
    curl_easy_setopt(e, CURLOPT_WRITEDATA, t.get());
    for (auto& [name, value] : t->job.headers) {
      // "Name;" sends a header with an empty value ("Name:" would remove curl's own).
      std::string line = value.empty() ? name + ";" : name + ": " + value;
      t->headerList = curl_slist_append(t->headerList, line.c_str());
    }
    if (t->job.kind == Kind::Post) {
      // No "Expect: 100-continue" round trip before larger bodies.
      t->headerList = curl_slist_append(t->headerList, "Expect:");
      curl_easy_setopt(e, CURLOPT_POST, 1L);
      curl_easy_setopt(e, CURLOPT_POSTFIELDSIZE_LARGE, curl_off_t(t->job.body.size()));
      // curl does not copy the body. It stays valid in t->job, which lives at a fixed heap address
      // until the transfer is done; the size set above lets it hold zero bytes.
      curl_easy_setopt(e, CURLOPT_POSTFIELDS, t->job.body.data());
    }
    if (t->headerList) curl_easy_setopt(e, CURLOPT_HTTPHEADER, t->headerList);
    return t;
  }

  void finish(Transfer& t, CURLcode code) {
    HttpResponse& r = t.response;
    r.status = int(t.status());
    // Picks the most exact reason for a failure: our own write error, then the size limit, then
    // curl's. The first two reach curl merely as a refused body piece, so its code would say less.
    if (!t.failure.empty()) {
      r.error = t.describe(t.failure);
    } else if (t.tooLarge) {
      r.error = t.describe("the answer is larger than " + std::to_string(t.maxBody) + " bytes");
    } else if (code != CURLE_OK) {
      r.error = t.describe(t.errbuf[0] ? std::string(t.errbuf) : curl_easy_strerror(code));
    }
    // A download's body went to the file; only an error answer's text is in `body`, for the log.
    if (t.job.kind == Kind::Download && r.ok()) commit(t);
    // Comes after commit, so a download's callback finds the file already in place.
    deliver(std::move(t.job.done), std::move(r));
  }

  // Puts a complete download in place: flushed to disk, then renamed over the target in one step.
  void commit(Transfer& t) {
    HttpResponse& r = t.response;
    curl_off_t expected = -1;
    curl_easy_getinfo(t.easy, CURLINFO_CONTENT_LENGTH_DOWNLOAD_T, &expected);
    // Without a Content-Length, expected is -1 and the check is skipped. It is skipped for
    // compressed answers too, because written counts decoded bytes and the header counts the
    // encoded ones.
    if (expected >= 0 && !r.headers.count("content-encoding") && expected != t.written) {
      r.error = t.describe("incomplete answer: " + std::to_string(t.written) + " of " + std::to_string(expected) +
                           " bytes");
      return;
    }
    // The data must be on disk before the rename, or a crash could leave the new name on an empty
    // or partial file.
    if (::fsync(t.fd) != 0 || ::close(t.fd) != 0) {
      t.fd = -1;
      r.error = t.describe("cannot write " + t.tmpPath + ": " + std::strerror(errno));
      return;
    }
    // Keeps the destructor from closing the number again, which by then may belong to another
    // file.
    t.fd = -1;
    if (::rename(t.tmpPath.c_str(), t.job.path.c_str()) != 0) {
      r.error = t.describe("cannot replace " + t.job.path + ": " + std::strerror(errno));
      return;
    }
    t.tmpPath.clear();
    // Make the rename itself durable.
    std::filesystem::path dir = std::filesystem::path(t.job.path).parent_path();
    // A bare file name has no parent path, so the current folder is used. If the open fails, the
    // download still counts as done.
    int dfd = ::open(dir.empty() ? "." : dir.c_str(), O_RDONLY | O_DIRECTORY);
    if (dfd >= 0) {
      ::fsync(dfd);
      ::close(dfd);
    }
  }

  void run() {
    std::list<std::unique_ptr<Transfer>> active;
    for (;;) {
      std::deque<Job> fresh;
      {
        std::lock_guard lock(mutex);
        // Jobs still in incoming are not started, and their callbacks do not run.
        if (stopping) break;
        fresh.swap(incoming);
      }
      // Runs without the lock, so creating folders and files here does not hold up submit.
      for (Job& job : fresh) {
        if (auto t = start(std::move(job))) {
          curl_multi_add_handle(multi, t->easy);
          active.push_back(std::move(t));
        }
      }
      int running = 0;
      curl_multi_perform(multi, &running);
      int left = 0;
      while (CURLMsg* msg = curl_multi_info_read(multi, &left)) {
        if (msg->msg != CURLMSG_DONE) continue;
        Transfer* t = nullptr;
        curl_easy_getinfo(msg->easy_handle, CURLINFO_PRIVATE, &t);
        // Read before the handle is removed, because msg is no longer valid after that.
        CURLcode code = msg->data.result;
        curl_multi_remove_handle(multi, msg->easy_handle);
        finish(*t, code);
        active.remove_if([t](const std::unique_ptr<Transfer>& p) { return p.get() == t; });
      }
      curl_multi_poll(multi, nullptr, 0, 1000, nullptr);
    }
    // Closing: requests still under way are abandoned (their temporary files go with them).
    for (auto& t : active) curl_multi_remove_handle(multi, t->easy);
    active.clear();
  }
};

HttpClient::HttpClient(MainThreadQueue& queue, HttpOptions options) : impl_(std::make_shared<Impl>()) {
  globalInit();
  impl_->queue = &queue;
  impl_->options = std::move(options);
  impl_->multi = curl_multi_init();
  // Started last, because run uses the multi handle and options straight away. The raw pointer is
  // enough: the destructor joins the thread before impl_ is released.
  impl_->worker = std::thread([impl = impl_.get()] { impl->run(); });
}

// The order matters: closed silences results already queued, stopping and the wakeup make run
// leave its loop, and only after the join is nothing else using the multi handle, so it can be
// cleaned up.
HttpClient::~HttpClient() {
  impl_->closed = true;
  {
    std::lock_guard lock(impl_->mutex);
    impl_->stopping = true;
  }
  curl_multi_wakeup(impl_->multi);
  impl_->worker.join();
  curl_multi_cleanup(impl_->multi);
  impl_->multi = nullptr;
}

void HttpClient::get(std::string url, HttpHeaders headers, HttpCallback done) {
  impl_->submit(Job{Kind::Get, std::move(url), std::move(headers), {}, {}, std::move(done)});
}

void HttpClient::post(std::string url, HttpHeaders headers, std::string body, HttpCallback done) {
  impl_->submit(Job{Kind::Post, std::move(url), std::move(headers), std::move(body), {}, std::move(done)});
}

void HttpClient::download(std::string url, std::string path, HttpCallback done) {
  impl_->submit(Job{Kind::Download, std::move(url), {}, {}, std::move(path), std::move(done)});
}

int HttpClient::pending() const { return impl_->pending.load(); }

}  // namespace zx
