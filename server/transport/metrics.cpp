/*
 * Builds the answer to a metrics scrape in the Prometheus text format. Statistics are first added
 * up over the engines given, then written out with the transport's counters, the process's
 * resident memory and the uptime. Nothing is kept between calls, so each scrape formats the
 * current values anew into one string.
 */
#include "server/transport/metrics.h"

#include <unistd.h>

#include <cstdio>
#include <sstream>

namespace zx::server {

// Takes the second figure of /proc/self/statm, which counts pages, not bytes. A file that can't be
// opened or parsed gives 0, so the scrape still gets its answer.
uint64_t residentMemoryBytes() {
  std::FILE* f = std::fopen("/proc/self/statm", "r");
  if (!f) return 0;
  unsigned long long size = 0, resident = 0;
  int n = std::fscanf(f, "%llu %llu", &size, &resident);
  std::fclose(f);
  // Both figures must parse, as the wanted one comes second. 2560 resident pages of 4096 bytes
  // give 10485760.
  return n == 2 ? resident * uint64_t(sysconf(_SC_PAGESIZE)) : 0;
}

std::string prometheusMetrics(const std::vector<const Engine*>& engines, const TransportCounters& transport,
                              double uptimeSeconds) {
  std::ostringstream out;
  // Writes a family with a single unlabelled sample. The value's type is generic, so integer
  // counters are not turned into doubles and print with all their digits.
  auto metric = [&](const char* name, const char* type, const char* help, auto value) {
    out << "# HELP " << name << ' ' << help << "\n# TYPE " << name << ' ' << type << '\n' << name << ' ' << value << '\n';
  };
  EngineStats s;
  size_t connections = 0, players = 0;
  for (auto* e : engines) {
    s += e->stats();
    connections += e->connectionCount();
    players += e->playerCount();
  }
  metric("zarnimix_connections", "gauge", "Open client connections.", connections);
  // Not summed like connections and players: the first engine's count is used alone, and an empty
  // list gives 0.
  metric("zarnimix_rooms", "gauge", "Rooms held.", engines.empty() ? 0 : engines[0]->roomCount());
  metric("zarnimix_players", "gauge", "Players in rooms, inactive ones included.", players);
  metric("zarnimix_pending_handshakes", "gauge", "Connections accepted that have not finished their upgrade.",
         transport.pendingHandshakes);
  metric("zarnimix_memory_accounted_bytes", "gauge", "What rooms and send queues hold against the memory budget.",
         transport.memoryAccounted);
  metric("zarnimix_connections_opened_total", "counter", "Connections accepted since the start.", s.connectionsOpened);
  metric("zarnimix_messages_in_total", "counter", "Messages received from clients.", s.messagesIn);
  metric("zarnimix_messages_out_total", "counter", "Messages sent to clients.", s.messagesOut);
  metric("zarnimix_bytes_in_total", "counter", "Message bytes received from clients.", s.bytesIn);
  metric("zarnimix_bytes_out_total", "counter", "Message bytes sent to clients.", s.bytesOut);
  metric("zarnimix_rooms_created_total", "counter", "Rooms created since the start.", s.roomsCreated);
  metric("zarnimix_events_raised_total", "counter", "Events raised by clients.", s.eventsRaised);
  metric("zarnimix_redirects_total", "counter", "Clients sent to another node of the cluster.", s.redirects);
  // Labelled families don't go through metric(), which would repeat the HELP and TYPE lines for
  // each sample. The header is written once, then one sample per reason; with no refusals it
  // stands alone.
  out << "# HELP zarnimix_refusals_total Connections refused or closed by the server, by reason.\n"
         "# TYPE zarnimix_refusals_total counter\n";
  for (auto& [code, n] : s.refusals) out << "zarnimix_refusals_total{reason=\"" << wire::errorName(code) << "\"} " << n << '\n';
  out << "# HELP zarnimix_operation_failures_total Operations answered with a failure, by reason.\n"
         "# TYPE zarnimix_operation_failures_total counter\n";
  for (auto& [code, n] : s.operationFailures)
    out << "zarnimix_operation_failures_total{reason=\"" << wire::errorName(code) << "\"} " << n << '\n';
  metric("zarnimix_http_requests_total", "counter", "HTTP requests (health, metrics, upgrades).", transport.httpRequests);
  metric("zarnimix_websocket_upgrades_total", "counter", "WebSocket connections accepted.", transport.webSocketUpgrades);
  metric("zarnimix_dropped_unreliable_total", "counter", "Unreliable messages dropped for slow connections.",
         transport.droppedUnreliable);
  metric("process_resident_memory_bytes", "gauge", "Resident memory of the server process.", residentMemoryBytes());
  metric("zarnimix_uptime_seconds", "gauge", "Seconds since the server started.", uptimeSeconds);
  return out.str();
}

}  // namespace zx::server
