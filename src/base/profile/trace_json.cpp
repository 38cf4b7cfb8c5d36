/*
 * Turns thread snapshots into one JSON text. Each thread gets a number from 1 up, a metadata entry
 * with its name, and then its events in recorded order, instants and spans in different forms.
 */
#include "base/profile/trace_json.h"

#include <cinttypes>
#include <string_view>

#include "base/text.h"

namespace ps2host {
namespace {

std::string Escaped(std::string_view text) {
  std::string escaped;
  for (const char c : text) {
    if (c == '\\' || c == '"') escaped += '\\';
    escaped += c;
  }
  return escaped;
}

// Negative for a span that began before the first recorded event.
double Microseconds(u64 from_ns, u64 to_ns) {
  // The unsigned difference wraps and the cast to signed restores its sign: from 3500 to 1000 ns
  // gives -2.5.
  return static_cast<double>(static_cast<i64>(to_ns - from_ns)) / 1000;
}

std::string EventJson(const TraceEvent& event, int tid, u64 origin_ns) {
  const double ts = Microseconds(origin_ns, event.start);
  if (event.IsInstant()) {
    return Format(
        ",\n{\"ph\":\"i\",\"s\":\"t\",\"name\":\"%s\",\"pid\":1,\"tid\":%d,\"ts\":%.3f,"
        "\"args\":{\"value\":%" PRIu64 "}}",
        event.name, tid, ts, event.value);
  }
  return Format(",\n{\"ph\":\"X\",\"name\":\"%s\",\"pid\":1,\"tid\":%d,\"ts\":%.3f,\"dur\":%.3f}",
                event.name, tid, ts, Microseconds(event.start, event.end));
}

}  // namespace

std::string TraceJson(std::span<const TraceSnapshot> traces, u64 origin_ns) {
  std::string json = "{\"displayTimeUnit\":\"ms\",\"traceEvents\":[\n";
  int tid = 0;
  for (const TraceSnapshot& trace : traces) {
    ++tid;
    // This entry comes first for each thread, so events can begin with a comma unconditionally;
    // only the first thread's entry goes without one.
    json += Format(
        "%s{\"ph\":\"M\",\"name\":\"thread_name\",\"pid\":1,\"tid\":%d,\"args\":{\"name\":\"%s\"}}",
        tid == 1 ? "" : ",\n", tid, Escaped(trace.name).c_str());
    for (const TraceEvent& event : trace.events) json += EventJson(event, tid, origin_ns);
  }
  json += "\n]}\n";
  return json;
}

}  // namespace ps2host
