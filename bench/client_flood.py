# The app against a room service that floods it: a fake service on loopback welcomes the app and then sends
# Pong messages as fast as loopback carries them, while the app idles under --control stdio (no frames, so
# nothing is dispatched). Prints the app's resident memory each second, how long the next frame takes, and
# the app's log line. Usage: python3 bench/client_flood.py build/bin/zarnimix
import base64, hashlib, json, os, socket, subprocess, sys, tempfile, threading, time

def frame(payload):
    n = len(payload)
    if n < 126: return bytes([0x82, n]) + payload
    return bytes([0x82, 126, n >> 8, n & 255]) + payload

welcome = bytes([0x94, 0x65, 0x00, 0xa1, 0x78, 0x97, 0xce, 0, 1, 0, 0, 0x40, 0xcd, 0x40, 0, 0xcd, 0x10, 0, 0xcd, 0x40, 0, 0x64, 0xcd, 0x01, 0x2c])
pong = frame(bytes([0x93, 0x72, 0x01, 0x02]))
srv = socket.socket(); srv.setsockopt(socket.SOL_SOCKET, socket.SO_REUSEADDR, 1); srv.bind(("127.0.0.1", 0)); srv.listen(1)
port = srv.getsockname()[1]
sent = [0]; done = [False]
def serve():
    c, _ = srv.accept()
    req = b""
    while b"\r\n\r\n" not in req: req += c.recv(4096)
    key = [l.split(b":", 1)[1].strip() for l in req.split(b"\r\n") if l.lower().startswith(b"sec-websocket-key")][0]
    acc = base64.b64encode(hashlib.sha1(key + b"258EAFA5-E914-47DA-95CA-C5AB0DC85B11").digest())
    c.sendall(b"HTTP/1.1 101 Switching Protocols\r\nUpgrade: websocket\r\nConnection: Upgrade\r\nSec-WebSocket-Accept: " + acc + b"\r\n\r\n")
    time.sleep(0.2)
    c.sendall(frame(welcome))
    burst = pong * 2000
    try:
        while not done[0]:
            c.sendall(burst); sent[0] += 2000
    except OSError:
        pass
    done[0] = True
threading.Thread(target=serve, daemon=True).start()
data = tempfile.mkdtemp(prefix="zx-flood-")
app = subprocess.Popen([sys.argv[1], "--headless", "--control", "stdio", "--data-dir", data, "--server", "ws://127.0.0.1:%d/rooms" % port],
                       stdin=subprocess.PIPE, stdout=subprocess.PIPE, stderr=subprocess.DEVNULL, text=True)
def cmd(c):
    app.stdin.write(json.dumps(c) + "\n"); app.stdin.flush(); return json.loads(app.stdout.readline())
cmd({"cmd": "tap", "target": "ClickOnLaterBtn"})
for t in ["SelectYourMood(1)", "OnRPSButtonClicked", "OnClickPlayerWithOnline"]: cmd({"cmd": "tap", "target": t})
def rss(): return int([l for l in open("/proc/%d/status" % app.pid) if l.startswith("VmRSS")][0].split()[1]) // 1024
print("before the flood: %d MB" % rss())
cmd({"cmd": "frames", "count": 5})  # welcomed; from here the app runs no frame
start = time.time()
for i in range(16):
    time.sleep(1)
    print("t=%2ds  rss %d MB  sent %d messages  flood %s" % (i + 1, rss(), sent[0], "ended" if done[0] else "going on"))
t0 = time.time(); cmd({"cmd": "frames", "count": 1}); print("next frame took %.3f s" % (time.time() - t0))
lines = cmd({"cmd": "log", "since": 0})["lines"]
print([l["text"] for l in lines if "disconnected" in l["text"]])
done[0] = True
cmd({"cmd": "quit"})
