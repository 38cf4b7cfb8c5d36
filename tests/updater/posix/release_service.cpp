/*
 * Gives the updater tests a release service on the local machine: certificates made with openssl,
 * a Python server run as a child process, and helpers for its packages and files. The server is
 * steered and observed through two files, a route table that the tests replace and a request log
 * that they read back. Certificates must exist before a server starts, since it takes their paths
 * as arguments.
 */
#include "release_service.h"

#include <gtest/gtest.h>

#include <filesystem>
#include <fstream>
#include <stdexcept>

#include "base/sha256.h"
#include "base/text.h"

namespace test {

namespace fs = std::filesystem;

Certificates::Certificates(const ScratchDirectory& scratch) {
  authority = scratch / "authority.pem";
  const std::string authority_key = scratch / "authority.key";
  cert = scratch / "server.pem";
  key = scratch / "server.key";
  stranger = scratch / "stranger.pem";
  stranger_key = scratch / "stranger.key";
  const std::vector<std::string> ec = {"-newkey", "ec", "-pkeyopt", "ec_paramgen_curve:prime256v1",
                                       "-nodes"};
  // Puts the key options straight after the subcommand and the rest at the end: {"req", "-x509"}
  // becomes req, -newkey ec and so on, -x509, then the tail.
  auto with = [&](std::vector<std::string> head, const std::vector<std::string>& tail) {
    head.insert(head.begin() + 1, ec.begin(), ec.end());
    head.insert(head.end(), tail.begin(), tail.end());
    return head;
  };
  RunTool("openssl", with({"req", "-x509"}, {"-keyout", authority_key, "-out", authority, "-days",
                                             "2", "-subj", "/CN=Updater test authority", "-addext",
                                             "basicConstraints=critical,CA:TRUE", "-addext",
                                             "keyUsage=critical,keyCertSign"}));
  const std::string request = scratch / "server.csr", extensions = scratch / "server.ext";
  // The names go in by an extension file at signing, because openssl x509 -req does not by default
  // carry over extensions from a request. Clients match the address they call against these names.
  scratch.Write("server.ext", "subjectAltName=IP:127.0.0.1,DNS:localhost\n");
  RunTool("openssl", with({"req"}, {"-keyout", key, "-out", request, "-subj", "/CN=127.0.0.1"}));
  RunTool("openssl", {"x509", "-req", "-in", request, "-CA", authority, "-CAkey", authority_key,
                      "-CAcreateserial", "-out", cert, "-days", "2", "-extfile", extensions});
  // Self-signed but with the same names as the server's certificate, so a client that refuses it
  // does so for its issuer and not for a wrong host.
  RunTool("openssl", with({"req", "-x509"}, {"-keyout", stranger_key, "-out", stranger, "-days",
                                             "2", "-subj", "/CN=127.0.0.1", "-addext",
                                             "subjectAltName=IP:127.0.0.1,DNS:localhost"}));
}

ReleaseServer::ReleaseServer(const ScratchDirectory& scratch, const std::string& name,
                             const std::string& cert, const std::string& key)
    : routes_(scratch / (name + "-routes.json")), log_(scratch / (name + "-requests.log")) {
  // Both files are in place before the process starts, so the server and Requests() find them from
  // the first moment.
  SetRoutes({});
  scratch.Write(name + "-requests.log", "");
  std::string error;
  process_ =
      platform::Process::Start("python3", {GV2_RELEASE_SERVER, "serve", cert, key, routes_, log_},
                               {platform::ChildOutput::kCapture, ""}, error);
  if (!process_) throw std::runtime_error("the release server did not start: " + error);
  std::string output;
  // The line with the port may come in pieces, so reading goes on until a line end. Each read
  // waits up to ten seconds, and a timeout or an empty piece ends the start with an exception.
  while (output.find('\n') == std::string::npos) {
    const auto piece = process_->Read(10'000'000'000);
    if (!piece || piece->empty()) throw std::runtime_error("no port from the server: " + output);
    output += *piece;
  }
  port_ = std::stoi(output.substr(output.find("port ") + 5));
}

ReleaseServer::~ReleaseServer() {
  process_->Kill();
  process_->Wait();
}

std::string ReleaseServer::Address(const std::string& host) const {
  return "https://" + host + ":" + std::to_string(port_);
}

// Each path is quoted here, but a route is put in as it stands and must already be JSON. An empty
// map gives {}.
void ReleaseServer::SetRoutes(const std::map<std::string, std::string>& routes) {
  std::string text = "{";
  for (const auto& [path, route] : routes) {
    text += (text.size() > 1 ? ",\n" : "") + JsonText(path) + ": " + route;
  }
  const std::string temporary = routes_ + ".new";
  // The temporary stream is closed at the end of this statement, so the text is complete before
  // the rename puts it in place. A server reading at that moment gets the old table or the new
  // one, never half of one.
  std::ofstream(temporary) << text << "}";
  fs::rename(temporary, routes_);
}

std::vector<Request> ReleaseServer::Requests() const {
  std::vector<Request> requests;
  std::ifstream log(log_);
  std::string line;
  // A plain search and no JSON parser: it needs exactly one space after the colon, stops at the
  // next quote and gives an empty string for a field that is absent.
  const auto field = [](const std::string& line, const std::string& name) {
    const std::string key = "\"" + name + "\": \"";
    const std::size_t start = line.find(key);
    if (start == std::string::npos) return std::string();
    const std::size_t from = start + key.size();
    return line.substr(from, line.find('"', from) - from);
  };
  while (std::getline(log, line)) {
    requests.push_back({field(line, "path"), field(line, "host"), field(line, "authorization"),
                        field(line, "accept")});
  }
  return requests;
}

void MakeZip(const std::string& out, const std::vector<std::string>& entries) {
  std::vector<std::string> arguments = {GV2_RELEASE_SERVER, "zip", out};
  arguments.insert(arguments.end(), entries.begin(), entries.end());
  RunTool("python3", arguments);
}

std::string JsonText(const std::string& text) {
  std::string quoted = "\"";
  for (char c : text) {
    if (c == '\n') {
      quoted += "\\n";
      continue;
    }
    if (c == '"' || c == '\\') quoted += '\\';
    quoted += c;
  }
  return quoted + "\"";
}

std::string Sha256OfFile(const std::string& path) {
  const std::vector<u8> bytes = ReadBytes(path);
  return ps2host::Sha256HexDigest(bytes);
}

std::map<std::string, std::string> Snapshot(const std::string& folder) {
  std::map<std::string, std::string> files;
  for (const auto& entry : fs::recursive_directory_iterator(folder)) {
    const std::string relative = entry.path().lexically_relative(folder).generic_string();
    // Links are tested first, because is_regular_file follows them and would record the target's
    // contents. Folders get a final slash, so that an empty one still counts in a comparison.
    if (entry.is_symlink()) {
      files[relative] = "link to " + fs::read_symlink(entry.path()).string();
    } else if (entry.is_regular_file()) {
      files[relative] = ReadText(entry.path().string());
    } else {
      files[relative + "/"] = "";
    }
  }
  return files;
}

}  // namespace test
