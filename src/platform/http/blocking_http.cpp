/*
 * Runs one curl transfer from start to end on the calling thread and hands back the answer or an
 * error text. blockingRequest puts a Call on its stack and gives curl its address; while
 * curl_easy_perform runs, the three callbacks fill that Call with headers and body, or stop the
 * transfer when the body grows too large or the cancel flag is set. Redirects are not followed, so
 * the caller gets the redirect answer itself.
 */
#include "platform/http/blocking_http.h"

#include <curl/curl.h>

#include <cctype>
#include <mutex>

namespace zx {

namespace {

struct Call {
  HttpResponse response;
  size_t maxBody;
  bool tooLarge = false;
  const std::atomic<bool>* cancel;
};

size_t onBody(char* data, size_t size, size_t count, void* user) {
  auto* c = static_cast<Call*>(user);
  size_t n = size * count;
  // The check comes before the append, so the kept body never passes maxBody: with a limit of 100
  // and 90 held, a piece of 10 fits and one of 11 stops the transfer.
  if (c->response.body.size() + n > c->maxBody) {
    c->tooLarge = true;
    return 0;
  }
  c->response.body.append(data, n);
  return n;
}

size_t onHeader(char* data, size_t size, size_t count, void* user) {
  auto* c = static_cast<Call*>(user);
  std::string line(data, size * count);
  if (line.rfind("HTTP/", 0) == 0) {
    // A status line starts a new answer, for example after an interim 100, so earlier headers are
    // dropped.
    c->response.headers.clear();
  } else if (size_t colon = line.find(':'); colon != std::string::npos) {
    std::string name = line.substr(0, colon);
    for (char& ch : name) ch = char(std::tolower(static_cast<unsigned char>(ch)));
    std::string value = line.substr(colon + 1);
    while (!value.empty() && std::isspace(static_cast<unsigned char>(value.front()))) value.erase(0, 1);
    while (!value.empty() && std::isspace(static_cast<unsigned char>(value.back()))) value.pop_back();
    // A repeated header keeps its last value.
    c->response.headers[name] = value;
  }
  return size * count;
}

int onProgress(void* user, curl_off_t, curl_off_t, curl_off_t, curl_off_t) {
  auto* c = static_cast<Call*>(user);
  return c->cancel && c->cancel->load() ? 1 : 0;
}

}  // namespace

HttpResponse blockingRequest(const std::string& method, const std::string& url, const HttpHeaders& headers,
                             const std::string& body, const HttpOptions& options, const std::atomic<bool>* cancel) {
  static std::once_flag once;
  std::call_once(once, [] { curl_global_init(CURL_GLOBAL_DEFAULT); });
  Call call{{}, options.maxBodyBytes, false, cancel};
  CURL* e = curl_easy_init();
  if (!e) {
    call.response.error = method + " " + url + ": cannot start a request";
    return call.response;
  }
  char errbuf[CURL_ERROR_SIZE] = {};
  curl_slist* list = nullptr;
  for (auto& [name, value] : headers) list = curl_slist_append(list, (value.empty() ? name + ";" : name + ": " + value).c_str());
  // An empty Expect entry stops curl from adding its own and waiting for a 100 answer before
  // larger bodies.
  list = curl_slist_append(list, "Expect:");
  curl_easy_setopt(e, CURLOPT_URL, url.c_str());
  curl_easy_setopt(e, CURLOPT_ERRORBUFFER, errbuf);
  curl_easy_setopt(e, CURLOPT_NOSIGNAL, 1L);
  curl_easy_setopt(e, CURLOPT_PROTOCOLS_STR, "http,https");
  curl_easy_setopt(e, CURLOPT_CONNECTTIMEOUT_MS, options.connectTimeoutMs);
  curl_easy_setopt(e, CURLOPT_TIMEOUT_MS, options.timeoutMs);
  curl_easy_setopt(e, CURLOPT_SSL_VERIFYPEER, 1L);
  curl_easy_setopt(e, CURLOPT_SSL_VERIFYHOST, 2L);
  if (!options.caFile.empty()) curl_easy_setopt(e, CURLOPT_CAINFO, options.caFile.c_str());
  curl_easy_setopt(e, CURLOPT_USERAGENT, "zarnimix");
  curl_easy_setopt(e, CURLOPT_HTTPHEADER, list);
  curl_easy_setopt(e, CURLOPT_WRITEFUNCTION, onBody);
  curl_easy_setopt(e, CURLOPT_WRITEDATA, &call);
  curl_easy_setopt(e, CURLOPT_HEADERFUNCTION, onHeader);
  curl_easy_setopt(e, CURLOPT_HEADERDATA, &call);
  curl_easy_setopt(e, CURLOPT_XFERINFOFUNCTION, onProgress);
  curl_easy_setopt(e, CURLOPT_XFERINFODATA, &call);
  // Progress is off by default, and onProgress would not be called.
  curl_easy_setopt(e, CURLOPT_NOPROGRESS, 0L);
  if (method == "POST") {
    curl_easy_setopt(e, CURLOPT_POST, 1L);
    curl_easy_setopt(e, CURLOPT_POSTFIELDSIZE_LARGE, curl_off_t(body.size()));
    // curl keeps this pointer without copying, so body must stay unchanged until the perform call
    // returns.
    curl_easy_setopt(e, CURLOPT_POSTFIELDS, body.data());
  } else if (method != "GET") {
    curl_easy_setopt(e, CURLOPT_CUSTOMREQUEST, method.c_str());
  }
  CURLcode code = curl_easy_perform(e);
  long status = 0;
  curl_easy_getinfo(e, CURLINFO_RESPONSE_CODE, &status);
  call.response.status = int(status);
  // Tested first because curl reports the stopped body only as a write error.
  if (call.tooLarge) call.response.error = method + " " + url + ": the answer is too large";
  else if (code != CURLE_OK) call.response.error = method + " " + url + ": " + (errbuf[0] ? errbuf : curl_easy_strerror(code));
  curl_slist_free_all(list);
  curl_easy_cleanup(e);
  return call.response;
}

}  // namespace zx
