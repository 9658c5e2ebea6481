#pragma once
// A client of the room service that knows only what docs/protocol.md says: WebSocket frames and
// MessagePack written and read by hand here, never through the project's codec or client, so the
// tests that use it hold the server to the page rather than to our own encoder.
#include <arpa/inet.h>
#include <netinet/in.h>
#include <netinet/tcp.h>
#include <sys/socket.h>
#include <sys/time.h>
#include <unistd.h>

#include <cstdint>
#include <cstring>
#include <map>
#include <string>
#include <vector>

namespace zx::test::byhand {

// ---- MessagePack, the formats section 2 and 3 name

using Bytes = std::vector<uint8_t>;

inline void be(Bytes& out, uint64_t v, int n) {
  for (int i = n - 1; i >= 0; --i) out.push_back(uint8_t(v >> (8 * i)));
}
inline Bytes arr(size_t n) {
  Bytes b;
  if (n < 16) b.push_back(uint8_t(0x90 | n));
  else { b.push_back(0xdc); be(b, n, 2); }
  return b;
}
inline Bytes map(size_t n) {
  Bytes b;
  if (n < 16) b.push_back(uint8_t(0x80 | n));
  else { b.push_back(0xde); be(b, n, 2); }
  return b;
}
inline Bytes integer(int64_t v) {
  Bytes b;
  if (v >= 0 && v < 128) b.push_back(uint8_t(v));
  else if (v < 0 && v >= -32) b.push_back(uint8_t(int8_t(v)));
  else if (v >= 0 && v < 65536) { b.push_back(0xcd); be(b, uint64_t(v), 2); }
  else if (v >= 0 && v <= 0xffffffffLL) { b.push_back(0xce); be(b, uint64_t(v), 4); }
  else { b.push_back(0xd3); be(b, uint64_t(v), 8); }
  return b;
}
inline Bytes str(const std::string& s) {
  Bytes b;
  if (s.size() < 32) b.push_back(uint8_t(0xa0 | s.size()));
  else if (s.size() < 256) { b.push_back(0xd9); b.push_back(uint8_t(s.size())); }
  else { b.push_back(0xda); be(b, s.size(), 2); }
  b.insert(b.end(), s.begin(), s.end());
  return b;
}
inline Bytes nil() { return {0xc0}; }
inline Bytes boolean(bool v) { return {uint8_t(v ? 0xc3 : 0xc2)}; }
inline Bytes byteValue(uint8_t v) { return {0xd4, 0x02, v}; }  // typed value "byte": ext type 2
// Concatenates the parts of a message or value.
inline Bytes cat(std::initializer_list<Bytes> parts) {
  Bytes out;
  for (auto& p : parts) out.insert(out.end(), p.begin(), p.end());
  return out;
}

// A decoded MessagePack value, just what the server sends.
struct Node {
  enum Kind { Nil, Bool, Int, Float, Str, Bin, Arr, Map, Ext } kind = Nil;
  int64_t i = 0;
  double f = 0;
  bool b = false;
  std::string s;  // str, bin, ext data
  int extType = 0;
  std::vector<Node> items;                     // array
  std::vector<std::pair<Node, Node>> entries;  // map
  // The k-th element, or nil when there is none (so a missing answer fails an expectation, not the test).
  const Node& operator[](size_t k) const {
    static const Node none;
    return k < items.size() ? items[k] : none;
  }
  const Node* get(const std::string& key) const {
    for (auto& [k, v] : entries)
      if (k.kind == Str && k.s == key) return &v;
    return nullptr;
  }
};

class Reader {
 public:
  explicit Reader(const Bytes& b) : b_(b) {}
  bool ok() const { return ok_; }
  bool done() const { return at_ == b_.size(); }
  Node read() {
    Node n;
    if (at_ >= b_.size()) return fail();
    uint8_t t = b_[at_++];
    if (t < 0x80) return integerNode(t);
    if (t >= 0xe0) return integerNode(int8_t(t));
    if ((t & 0xf0) == 0x90) return array(t & 0x0f);
    if ((t & 0xf0) == 0x80) return mapNode(t & 0x0f);
    if ((t & 0xe0) == 0xa0) return text(t & 0x1f, Node::Str);
    switch (t) {
      case 0xc0: return n;
      case 0xc2: n.kind = Node::Bool; return n;
      case 0xc3: n.kind = Node::Bool; n.b = true; return n;
      case 0xcc: return integerNode(int64_t(u(1)));
      case 0xcd: return integerNode(int64_t(u(2)));
      case 0xce: return integerNode(int64_t(u(4)));
      case 0xcf: return integerNode(int64_t(u(8)));
      case 0xd0: return integerNode(int8_t(u(1)));
      case 0xd1: return integerNode(int16_t(u(2)));
      case 0xd2: return integerNode(int32_t(u(4)));
      case 0xd3: return integerNode(int64_t(u(8)));
      case 0xd9: return text(size_t(u(1)), Node::Str);
      case 0xda: return text(size_t(u(2)), Node::Str);
      case 0xdb: return text(size_t(u(4)), Node::Str);
      case 0xc4: return text(size_t(u(1)), Node::Bin);
      case 0xdc: return array(size_t(u(2)));
      case 0xdd: return array(size_t(u(4)));
      case 0xde: return mapNode(size_t(u(2)));
      case 0xca: { uint32_t x = uint32_t(u(4)); float f; std::memcpy(&f, &x, 4); n.kind = Node::Float; n.f = f; return n; }
      case 0xcb: { uint64_t x = u(8); double d; std::memcpy(&d, &x, 8); n.kind = Node::Float; n.f = d; return n; }
      case 0xd4: return ext(1);
      case 0xd7: return ext(8);
    }
    return fail();
  }

 private:
  Node fail() {
    ok_ = false;
    at_ = b_.size();
    return {};
  }
  uint64_t u(int n) {
    uint64_t v = 0;
    for (int k = 0; k < n; ++k) v = (v << 8) | (at_ < b_.size() ? b_[at_++] : (ok_ = false, 0));
    return v;
  }
  Node integerNode(int64_t v) {
    Node n;
    n.kind = Node::Int;
    n.i = v;
    return n;
  }
  Node text(size_t len, Node::Kind kind) {
    Node n;
    n.kind = kind;
    if (at_ + len > b_.size()) return fail();
    n.s.assign(reinterpret_cast<const char*>(b_.data() + at_), len);
    at_ += len;
    return n;
  }
  Node array(size_t len) {
    Node n;
    n.kind = Node::Arr;
    for (size_t k = 0; k < len && ok_; ++k) n.items.push_back(read());
    return n;
  }
  Node mapNode(size_t len) {
    Node n;
    n.kind = Node::Map;
    for (size_t k = 0; k < len && ok_; ++k) {
      Node key = read();
      n.entries.emplace_back(key, read());
    }
    return n;
  }
  Node ext(size_t len) {
    Node n = text(len + 1, Node::Ext);
    if (!ok_) return n;
    n.extType = int8_t(n.s[0]);
    n.s.erase(0, 1);
    return n;
  }
  const Bytes& b_;
  size_t at_ = 0;
  bool ok_ = true;
};

// ---- WebSocket (RFC 6455) on a blocking socket

class Socket {
 public:
  // Connects to 127.0.0.1:port and upgrades on /rooms; `firstFrames` go out in the same write as the
  // upgrade request.
  explicit Socket(uint16_t port, const Bytes& firstFrames = {}) {
    fd_ = ::socket(AF_INET, SOCK_STREAM, 0);
    timeval tv{5, 0};
    setsockopt(fd_, SOL_SOCKET, SO_RCVTIMEO, &tv, sizeof tv);
    int one = 1;
    setsockopt(fd_, IPPROTO_TCP, TCP_NODELAY, &one, sizeof one);
    sockaddr_in addr{};
    addr.sin_family = AF_INET;
    addr.sin_port = htons(port);
    addr.sin_addr.s_addr = htonl(INADDR_LOOPBACK);
    if (::connect(fd_, reinterpret_cast<sockaddr*>(&addr), sizeof addr) != 0) return;
    std::string req = "GET /rooms HTTP/1.1\r\nHost: 127.0.0.1\r\nUpgrade: websocket\r\nConnection: Upgrade\r\n"
                      "Sec-WebSocket-Key: dGhlIHNhbXBsZSBub25jZQ==\r\nSec-WebSocket-Version: 13\r\n\r\n";
    Bytes out(req.begin(), req.end());
    out.insert(out.end(), firstFrames.begin(), firstFrames.end());
    writeAll(out);
    std::string head;
    char c;
    while (head.find("\r\n\r\n") == std::string::npos && ::read(fd_, &c, 1) == 1) head += c;
    upgradeAnswer = head;
    upgraded = head.rfind("HTTP/1.1 101", 0) == 0 &&
               head.find("Sec-WebSocket-Accept: s3pPLMBiTxaQ9kYGzzhZRbK+xOo=") != std::string::npos;
  }
  ~Socket() {
    if (fd_ >= 0) ::close(fd_);
  }
  Socket(const Socket&) = delete;

  // A frame as a client sends it: final, masked (with a fixed key unless `masked` is false).
  static Bytes frame(const Bytes& payload, uint8_t opcode = 2, bool masked = true) {
    Bytes f = {uint8_t(0x80 | opcode)};
    uint8_t m = masked ? 0x80 : 0;
    if (payload.size() < 126) f.push_back(uint8_t(m | payload.size()));
    else if (payload.size() < 65536) { f.push_back(m | 126); be(f, payload.size(), 2); }
    else { f.push_back(m | 127); be(f, payload.size(), 8); }
    const uint8_t key[4] = {0x12, 0x34, 0x56, 0x78};
    if (masked) f.insert(f.end(), key, key + 4);
    for (size_t i = 0; i < payload.size(); ++i) f.push_back(masked ? payload[i] ^ key[i & 3] : payload[i]);
    return f;
  }
  void send(const Bytes& message) { writeAll(frame(message)); }
  void sendRaw(const Bytes& bytes) { writeAll(bytes); }

  // The next message of the server: a binary message (decoded), or the close frame (closeCode set),
  // or nothing within the time-out (ok false).
  struct Message {
    bool ok = false;
    Node value;
    int closeCode = 0;  // when the server's close frame came
  };
  Message next() {
    Message m;
    uint8_t h[2];
    if (!readAll(h, 2)) return m;
    uint64_t len = h[1] & 0x7f;
    if (len == 126) {
      uint8_t x[2];
      if (!readAll(x, 2)) return m;
      len = (uint64_t(x[0]) << 8) | x[1];
    } else if (len == 127) {
      uint8_t x[8];
      if (!readAll(x, 8)) return m;
      len = 0;
      for (auto b : x) len = (len << 8) | b;
    }
    Bytes payload(len);
    if (len && !readAll(payload.data(), len)) return m;
    int opcode = h[0] & 0x0f;
    if (opcode == 8) {
      m.ok = true;
      m.closeCode = payload.size() >= 2 ? (payload[0] << 8) | payload[1] : 1005;
      closed = true;
      return m;
    }
    if (opcode != 2) return next();  // pings and pongs
    Reader r(payload);
    m.value = r.read();
    m.ok = r.ok() && r.done();
    return m;
  }
  // The next message numbered `op`, skipping others; its fields (element 0 is the number).
  Node expect(int op, int maxSkipped = 50) {
    for (int k = 0; k < maxSkipped; ++k) {
      auto m = next();
      if (!m.ok || m.closeCode) break;
      if (m.value.kind == Node::Arr && !m.value.items.empty() && m.value[0].i == op) return m.value;
      skipped.push_back(m.value.items.empty() ? -1 : int(m.value[0].i));
    }
    Node none;
    none.kind = Node::Nil;
    return none;
  }
  // After a Closing: the close code of the close frame that must follow it.
  int closeCodeAfter() {
    for (int k = 0; k < 10; ++k) {
      auto m = next();
      if (!m.ok) return 0;
      if (m.closeCode) return m.closeCode;
    }
    return 0;
  }

  bool upgraded = false;
  bool closed = false;
  std::string upgradeAnswer;
  std::vector<int> skipped;

 private:
  void writeAll(const Bytes& b) {
    size_t at = 0;
    while (at < b.size()) {
      ssize_t n = ::send(fd_, b.data() + at, b.size() - at, MSG_NOSIGNAL);
      if (n <= 0) return;
      at += size_t(n);
    }
  }
  bool readAll(uint8_t* p, size_t n) {
    while (n > 0) {
      ssize_t got = ::read(fd_, p, n);
      if (got <= 0) return false;
      p += got;
      n -= size_t(got);
    }
    return true;
  }
  int fd_ = -1;
};

// ---- the messages of sections 5 and 6, from their tables

inline Bytes hello(const std::string& version = "0.1", const std::string& nickname = "hand", int protocol = 1) {
  return cat({arr(6), integer(1), integer(protocol), str("de.tovar.zarnimix"), str(version), str(""), str(nickname)});
}
// RoomOptions: maxPlayers, visible, open, properties, lobbyProperties, playerTtlMs, emptyRoomTtlMs.
inline Bytes createRoom(const std::string& name, int maxPlayers, const Bytes& properties, const std::vector<std::string>& listed,
                        int playerTtlMs = 0, int emptyRoomTtlMs = 0) {
  Bytes lobby = arr(listed.size());
  for (auto& k : listed) lobby = cat({lobby, str(k)});
  return cat({arr(3), integer(3), str(name),
              cat({arr(7), integer(maxPlayers), boolean(true), boolean(true), properties, lobby, integer(playerTtlMs),
                   integer(emptyRoomTtlMs)})});
}

}  // namespace zx::test::byhand
