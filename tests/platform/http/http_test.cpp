#include "platform/http/http.h"

#include <gtest/gtest.h>
#include <httplib.h>
#include <openssl/evp.h>
#include <openssl/pem.h>
#include <openssl/x509v3.h>
#include <sys/socket.h>
#include <netinet/in.h>
#include <unistd.h>

#include <atomic>
#include <chrono>
#include <filesystem>
#include <fstream>
#include <nlohmann/json.hpp>
#include <optional>
#include <thread>

#include "platform/core/main_queue.h"

namespace zx {
namespace {

namespace fs = std::filesystem;
using namespace std::chrono_literals;

// A web server on a free loopback port, for the length of a test.
class LocalServer {
 public:
  explicit LocalServer(std::unique_ptr<httplib::Server> s = std::make_unique<httplib::Server>())
      : server(*s), owned_(std::move(s)) {
    port_ = server.bind_to_any_port("127.0.0.1");
    thread_ = std::thread([this] { server.listen_after_bind(); });
  }
  ~LocalServer() {
    release = true;
    server.stop();
    thread_.join();
  }
  int port() const { return port_; }
  std::string url(const std::string& path) const { return "http://127.0.0.1:" + std::to_string(port_) + path; }

  httplib::Server& server;
  std::atomic<bool> release{false};  // lets stalled answers go when the test ends

 private:
  std::unique_ptr<httplib::Server> owned_;
  int port_ = 0;
  std::thread thread_;
};

// A loopback port nothing listens on.
int closedPort() {
  int s = ::socket(AF_INET, SOCK_STREAM, 0);
  sockaddr_in a{};
  a.sin_family = AF_INET;
  a.sin_addr.s_addr = htonl(INADDR_LOOPBACK);
  ::bind(s, reinterpret_cast<sockaddr*>(&a), sizeof a);
  socklen_t len = sizeof a;
  ::getsockname(s, reinterpret_cast<sockaddr*>(&a), &len);
  ::close(s);
  return ntohs(a.sin_port);
}

// Runs the main-thread queue like frames do until the answer is in.
std::optional<HttpResponse> await(MainThreadQueue& queue, const std::optional<HttpResponse>& slot,
                                  std::chrono::milliseconds limit = 10s) {
  auto end = std::chrono::steady_clock::now() + limit;
  while (!slot && std::chrono::steady_clock::now() < end) {
    queue.drain();
    std::this_thread::sleep_for(2ms);
  }
  return slot;
}

HttpCallback into(std::optional<HttpResponse>& slot) {
  return [&slot](const HttpResponse& r) { slot = r; };
}

std::string readFile(const fs::path& p) {
  std::ifstream in(p, std::ios::binary);
  return std::string(std::istreambuf_iterator<char>(in), {});
}

class HttpTest : public ::testing::Test {
 protected:
  void SetUp() override {
    dir = fs::path(::testing::TempDir()) / ("zx_http_" + std::to_string(::getpid()) + "_" +
                                            ::testing::UnitTest::GetInstance()->current_test_info()->name());
    fs::remove_all(dir);
    fs::create_directories(dir);
    auto& s = local.server;
    s.Get("/hello", [](const httplib::Request& req, httplib::Response& res) {
      res.set_header("X-Greeting", "hi");
      res.set_content("hello " + req.get_header_value("X-Token"), "text/plain");
    });
    s.Get("/old", [](const httplib::Request&, httplib::Response& res) { res.set_redirect("/hello"); });
    s.Post("/echo", [](const httplib::Request& req, httplib::Response& res) {
      nlohmann::json j;
      j["accept"] = req.get_header_value("Accept");
      j["contentType"] = req.get_header_value("Content-Type");
      j["body"] = req.body;
      res.set_content(j.dump(), "application/json");
    });
    s.Get("/missing", [](const httplib::Request&, httplib::Response& res) {
      res.status = 404;
      res.set_content("no such page", "text/plain");
    });
    s.Get("/file", [](const httplib::Request&, httplib::Response& res) {
      res.set_content(std::string(50000, 'n'), "text/plain");
    });
    // Promises 1000 bytes, sends 500 and hangs up.
    s.Get("/partial", [](const httplib::Request&, httplib::Response& res) {
      res.set_content_provider(1000, "text/plain", [](size_t, size_t, httplib::DataSink& sink) {
        sink.write(std::string(500, 'p').data(), 500);
        return false;
      });
    });
    // Sends a little, then nothing until the test ends.
    s.Get("/stall", [this](const httplib::Request&, httplib::Response& res) {
      res.set_content_provider(1000, "text/plain", [this](size_t offset, size_t, httplib::DataSink& sink) {
        if (offset == 0) {
          sink.write(std::string(100, 's').data(), 100);
          return true;
        }
        while (!local.release) std::this_thread::sleep_for(5ms);
        return false;
      });
    });
  }
  void TearDown() override { fs::remove_all(dir); }

  bool leftovers() const {
    for (auto& e : fs::recursive_directory_iterator(dir))
      if (e.path().filename().string().find(".part-") != std::string::npos) return true;
    return false;
  }

  LocalServer local;
  MainThreadQueue queue;
  fs::path dir;
};

TEST_F(HttpTest, GetPostAndRedirectAnswerOnTheQueue) {
  HttpClient http(queue);
  std::optional<HttpResponse> got, posted, moved;
  http.get(local.url("/hello"), {{"X-Token", "abc"}}, into(got));
  const std::string body = R"({"app_code": "Zarn001","security_key": "k","type": "1"})";
  http.post(local.url("/echo"), {{"Accept", "application/json"}, {"Content-Type", "application/json"}}, body,
            into(posted));
  http.get(local.url("/old"), {}, into(moved));
  EXPECT_EQ(http.pending(), 3);

  ASSERT_TRUE(await(queue, got));
  EXPECT_TRUE(got->ok()) << got->error;
  EXPECT_EQ(got->status, 200);
  EXPECT_EQ(got->body, "hello abc");
  EXPECT_EQ(got->headers["x-greeting"], "hi") << "header names are lower-case";
  EXPECT_EQ(got->headers["content-type"], "text/plain");

  ASSERT_TRUE(await(queue, posted));
  ASSERT_TRUE(posted->ok()) << posted->error;
  auto echo = nlohmann::json::parse(posted->body);
  EXPECT_EQ(echo["body"], body) << "the body arrives byte for byte";
  EXPECT_EQ(echo["accept"], "application/json");
  EXPECT_EQ(echo["contentType"], "application/json");

  ASSERT_TRUE(await(queue, moved));
  EXPECT_EQ(moved->status, 200) << "redirects are followed";
  EXPECT_EQ(moved->body, "hello ");
  EXPECT_EQ(http.pending(), 0);
}

TEST_F(HttpTest, FailuresAreClearAnswersNotCrashes) {
  HttpClient http(queue);
  const std::string refused = "http://127.0.0.1:" + std::to_string(closedPort()) + "/x";
  struct Case {
    std::string url;
    int status;
    std::string errorHas;  // empty: an answer, no transport error
    std::string body;
  } cases[] = {
      {local.url("/missing"), 404, "", "no such page"},
      {refused, 0, refused, ""},
      {"not a url at all", 0, "not a url at all", ""},
      {"ftp://127.0.0.1/file", 0, "ftp://127.0.0.1/file", ""},
      {"http://user:secret@127.0.0.1:" + std::to_string(closedPort()) + "/", 0, "http://127.0.0.1:", ""},
  };
  for (const Case& c : cases) {
    std::optional<HttpResponse> r;
    http.get(c.url, {}, into(r));
    ASSERT_TRUE(await(queue, r)) << c.url;
    EXPECT_FALSE(r->ok()) << c.url;
    EXPECT_EQ(r->status, c.status) << c.url;
    EXPECT_EQ(r->body, c.body) << c.url;
    if (c.errorHas.empty()) {
      EXPECT_EQ(r->error, "") << c.url;
    } else {
      EXPECT_NE(r->error.find(c.errorHas), std::string::npos) << r->error;
      EXPECT_EQ(r->error.find("secret"), std::string::npos) << "no password in a log line: " << r->error;
    }
  }
}

TEST_F(HttpTest, CallbacksRunOnlyWhenTheQueueIsDrained) {
  HttpClient http(queue);
  bool called = false;
  std::thread::id ranOn;
  http.get(local.url("/hello"), {}, [&](const HttpResponse&) {
    called = true;
    ranOn = std::this_thread::get_id();
  });
  auto end = std::chrono::steady_clock::now() + 10s;
  while (queue.empty() && std::chrono::steady_clock::now() < end) std::this_thread::sleep_for(2ms);
  ASSERT_FALSE(queue.empty());
  std::this_thread::sleep_for(20ms);
  EXPECT_FALSE(called) << "nothing runs behind the game's back";
  EXPECT_EQ(http.pending(), 1);
  queue.drain();
  EXPECT_TRUE(called);
  EXPECT_EQ(ranOn, std::this_thread::get_id());
  EXPECT_EQ(http.pending(), 0);
}

TEST_F(HttpTest, AnswersForAClientThatIsGoneAreDropped) {
  bool called = false;
  {
    // Answered, but not yet delivered when the client goes.
    HttpClient http(queue);
    http.get(local.url("/hello"), {}, [&](const HttpResponse&) { called = true; });
    auto end = std::chrono::steady_clock::now() + 10s;
    while (queue.empty() && std::chrono::steady_clock::now() < end) std::this_thread::sleep_for(2ms);
  }
  queue.drain();
  EXPECT_FALSE(called);

  // Still under way: the client closes at once instead of waiting for the server.
  auto t0 = std::chrono::steady_clock::now();
  {
    HttpClient http(queue);
    http.download(local.url("/stall"), (dir / "f.txt").string(), [&](const HttpResponse&) { called = true; });
    std::this_thread::sleep_for(100ms);
  }
  EXPECT_LT(std::chrono::steady_clock::now() - t0, 2s);
  queue.drain();
  EXPECT_FALSE(called);
  EXPECT_FALSE(leftovers()) << "an abandoned download leaves no temporary file";
}

// A download replaces the earlier file only with a complete good answer; whatever goes wrong, the earlier
// file stays as it was and no temporary file is left behind.
TEST_F(HttpTest, DownloadReplacesTheFileOnlyWhenComplete) {
  HttpOptions quick;
  quick.timeoutMs = 500;
  HttpClient http(queue, quick);
  const fs::path target = dir / "Resources" / "JSONTextEnglish.txt";
  fs::create_directories(target.parent_path());
  struct Case {
    std::string path;
    bool replaced;
    int status;
    std::string errorHas;
  } cases[] = {
      {"/missing", false, 404, ""},
      {"/partial", false, 200, "/partial"},
      {"/stall", false, 200, "/stall"},
      {"", false, 0, "127.0.0.1"},  // refused
      {"/file", true, 200, ""},
  };
  for (const Case& c : cases) {
    { std::ofstream(target, std::ios::binary) << "earlier bank"; }
    std::string url = c.path.empty() ? "http://127.0.0.1:" + std::to_string(closedPort()) + "/f" : local.url(c.path);
    std::optional<HttpResponse> r;
    http.download(url, target.string(), into(r));
    ASSERT_TRUE(await(queue, r)) << c.path;
    EXPECT_EQ(r->ok(), c.replaced) << c.path << ": " << r->error;
    EXPECT_EQ(r->status, c.status) << c.path;
    if (!c.errorHas.empty()) {
      EXPECT_NE(r->error.find(c.errorHas), std::string::npos) << r->error;
    }
    EXPECT_EQ(readFile(target), c.replaced ? std::string(50000, 'n') : "earlier bank") << c.path;
    EXPECT_FALSE(leftovers()) << c.path;
  }
}

TEST_F(HttpTest, DownloadMakesMissingFoldersOrSaysWhyNot) {
  HttpClient http(queue);
  std::optional<HttpResponse> made, blocked;
  const fs::path deep = dir / "a" / "b" / "bank.txt";
  http.download(local.url("/file"), deep.string(), into(made));
  ASSERT_TRUE(await(queue, made));
  EXPECT_TRUE(made->ok()) << made->error;
  EXPECT_EQ(fs::file_size(deep), 50000u);

  // A plain file stands where the folder should be.
  { std::ofstream(dir / "plain") << "x"; }
  http.download(local.url("/file"), (dir / "plain" / "bank.txt").string(), into(blocked));
  ASSERT_TRUE(await(queue, blocked));
  EXPECT_FALSE(blocked->ok());
  EXPECT_NE(blocked->error.find("plain"), std::string::npos) << blocked->error;
}

// A self-signed certificate for 127.0.0.1 (and no other name), written as PEM files.
void makeCertificate(const fs::path& cert, const fs::path& key) {
  EVP_PKEY* pkey = EVP_EC_gen("P-256");
  X509* x = X509_new();
  X509_set_version(x, 2);
  ASN1_INTEGER_set(X509_get_serialNumber(x), 1);
  X509_gmtime_adj(X509_getm_notBefore(x), -60);
  X509_gmtime_adj(X509_getm_notAfter(x), 3600);
  X509_set_pubkey(x, pkey);
  X509_NAME* name = X509_get_subject_name(x);
  X509_NAME_add_entry_by_txt(name, "CN", MBSTRING_ASC, reinterpret_cast<const unsigned char*>("127.0.0.1"), -1, -1, 0);
  X509_set_issuer_name(x, name);
  X509V3_CTX ctx;
  X509V3_set_ctx_nodb(&ctx);
  X509V3_set_ctx(&ctx, x, x, nullptr, nullptr, 0);
  for (auto [nid, value] : {std::pair{NID_subject_alt_name, "IP:127.0.0.1"}, {NID_basic_constraints, "critical,CA:TRUE"}}) {
    X509_EXTENSION* ext = X509V3_EXT_conf_nid(nullptr, &ctx, nid, value);
    X509_add_ext(x, ext, -1);
    X509_EXTENSION_free(ext);
  }
  X509_sign(x, pkey, EVP_sha256());
  FILE* f = std::fopen(cert.c_str(), "w");
  PEM_write_X509(f, x);
  std::fclose(f);
  f = std::fopen(key.c_str(), "w");
  PEM_write_PrivateKey(f, pkey, nullptr, nullptr, 0, nullptr, nullptr);
  std::fclose(f);
  X509_free(x);
  EVP_PKEY_free(pkey);
}

// Certificates are checked: one that nobody trusted is refused, a trusted one for another name too.
TEST(HttpsTest, VerifiesTheCertificateAndTheHostName) {
  fs::path dir = fs::path(::testing::TempDir()) / ("zx_https_" + std::to_string(::getpid()));
  fs::create_directories(dir);
  makeCertificate(dir / "cert.pem", dir / "key.pem");
  LocalServer tls(std::make_unique<httplib::SSLServer>((dir / "cert.pem").c_str(), (dir / "key.pem").c_str()));
  tls.server.Get("/hello", [](const httplib::Request&, httplib::Response& res) { res.set_content("secure", "text/plain"); });
  const std::string port = std::to_string(tls.port());
  struct Case {
    bool trust;
    std::string host;
    bool ok;
  } cases[] = {
      {true, "127.0.0.1", true},
      {false, "127.0.0.1", false},  // self-signed, not trusted by the system
      {true, "localhost", false},   // trusted, but issued for another name
  };
  MainThreadQueue queue;
  for (const Case& c : cases) {
    HttpOptions o;
    if (c.trust) o.caFile = (dir / "cert.pem").string();
    HttpClient http(queue, o);
    std::optional<HttpResponse> r;
    http.get("https://" + c.host + ":" + port + "/hello", {}, into(r));
    ASSERT_TRUE(await(queue, r)) << c.host;
    EXPECT_EQ(r->ok(), c.ok) << c.host << " trusted=" << c.trust << ": " << r->error;
    EXPECT_EQ(r->body, c.ok ? "secure" : "") << c.host;
    if (!c.ok) {
      EXPECT_FALSE(r->error.empty());
    }
  }
  fs::remove_all(dir);
}

}  // namespace
}  // namespace zx
