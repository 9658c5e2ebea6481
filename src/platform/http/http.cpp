// Placeholder until the libcurl client lands: every request fails at once with a clear reason.
#include "platform/http/http.h"

#include "platform/core/main_queue.h"

namespace zx {

struct HttpClient::Impl {
  MainThreadQueue* queue;
};

HttpClient::HttpClient(MainThreadQueue& queue) : impl_(std::make_shared<Impl>(Impl{&queue})) {}
HttpClient::~HttpClient() = default;

static void failLater(MainThreadQueue* q, HttpCallback done) {
  q->post([done = std::move(done)] {
    HttpResponse r;
    r.error = "HTTP is not available in this build";
    if (done) done(r);
  });
}

void HttpClient::get(std::string, HttpHeaders, HttpCallback done) { failLater(impl_->queue, std::move(done)); }
void HttpClient::post(std::string, HttpHeaders, std::string, HttpCallback done) {
  failLater(impl_->queue, std::move(done));
}
void HttpClient::download(std::string, std::string, HttpCallback done) { failLater(impl_->queue, std::move(done)); }
int HttpClient::pending() const { return 0; }

}  // namespace zx
