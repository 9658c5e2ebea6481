#pragma once
// One HTTP request made on the calling thread (libcurl), for worker threads that own their requests
// (the analytics sender). The same rules as HttpClient: http and https only, certificates verified,
// timeouts bounded; `cancel`, when given, aborts the request as soon as it is set.
#include <atomic>
#include <string>

#include "platform/http/http.h"

namespace zx {

HttpResponse blockingRequest(const std::string& method, const std::string& url, const HttpHeaders& headers,
                             const std::string& body, const HttpOptions& options,
                             const std::atomic<bool>* cancel = nullptr);

}  // namespace zx
