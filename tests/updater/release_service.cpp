/*
 * Runs openssl and a Python script as outside programs to give the tests certificates, a live
 * HTTPS server, zip archives and links of the host's. Where a program's end may not be reported,
 * the code polls for a visible effect instead: a file's closing text, a link that appears or goes,
 * a port number. Certificates come first, since a ReleaseServer needs the paths of a certificate
 * and its key. From then on the test and the server process share two files: SetRoutes replaces
 * the table of routes, and Requests reads the log.
 */
#include "updater/release_service.h"

#include <gtest/gtest.h>

#include <chrono>
#include <filesystem>
#include <fstream>
#include <functional>
#include <stdexcept>
#include <thread>

#include "base/files.h"
#include "base/path.h"
#include "base/sha256.h"
#include "base/text.h"
#include "support/files/wall_clock.h"

namespace test {

using ps2host::FileName;
namespace fs = std::filesystem;

namespace {

// A host program started under Wine is not waited for and its exit code does not come back, so
// what it does is what tells that it is done.
void RunUntil(const std::string& program, const std::vector<std::string>& arguments,
              const std::function<bool()>& done, const std::string& what) {
  Run(program, arguments);
  // A key is made in well under a second, but a busy machine may take many times as long.
  const auto give_up =
      std::chrono::steady_clock::now() + test::WallClockLimit(std::chrono::minutes(2));
  while (std::chrono::steady_clock::now() < give_up) {
    if (done()) return;
    std::this_thread::sleep_for(std::chrono::milliseconds(25));
  }
  throw std::runtime_error(program + " did not " + what);
}

// Waits for closing text and not just for the file, which can be seen while it is half written. A
// file that does not open reads as empty, so it counts as not done. The file must not already hold
// the text from an earlier run, or the wait ends at once.
void RunUntilWritten(const std::string& program, const std::vector<std::string>& arguments,
                     const std::string& file, const std::string& last_text) {
  RunUntil(
      program, arguments,
      [&] {
        std::ifstream written(file);
        const std::string text((std::istreambuf_iterator<char>(written)),
                               std::istreambuf_iterator<char>());
        return text.find(last_text) != std::string::npos;
      },
      "write " + file);
}

// Looks at the link itself and not at its target, so a link that leads nowhere still counts as
// present. A failed look counts as absent instead of throwing.
bool Present(const std::string& path) {
  std::error_code failure;
  return fs::exists(fs::symlink_status(ps2host::ToPath(path), failure));
}

}  // namespace

Certificates::Certificates(const ScratchDirectory& scratch) {
  authority = scratch / "authority.pem";
  const std::string authority_key = scratch / "authority.key";
  cert = scratch / "server.pem";
  key = scratch / "server.key";
  stranger = scratch / "stranger.pem";
  stranger_key = scratch / "stranger.key";
  const std::string request = scratch / "server.csr";
  const std::string extensions =
      scratch.Write("server.ext", "subjectAltName=IP:127.0.0.1,DNS:localhost\n");
  const std::string openssl = ToolProgram("openssl");
  const std::vector<std::string> new_key = {"-newkey", "rsa:2048", "-nodes"};
  // Each request makes a fresh, unencrypted key. The wait is for the PEM footer in `out`, so the
  // next command can read a whole file.
  const auto request_with = [&](std::vector<std::string> tail, const std::string& out) {
    std::vector<std::string> arguments = {"req"};
    arguments.insert(arguments.end(), new_key.begin(), new_key.end());
    arguments.insert(arguments.end(), tail.begin(), tail.end());
    RunUntilWritten(openssl, arguments, out, "-----END");
  };
  // The authority must exist before the server's certificate, which its key signs. The scratch
  // folder's name in the subject tells apart authorities made in differently named folders.
  request_with({"-x509", "-keyout", ToolPath(authority_key), "-out", ToolPath(authority), "-days",
                "2", "-subj", "/CN=Updater test authority " + FileName(scratch.path()), "-addext",
                "basicConstraints=critical,CA:TRUE", "-addext", "keyUsage=critical,keyCertSign"},
               authority);
  request_with({"-keyout", ToolPath(key), "-out", ToolPath(request), "-subj", "/CN=localhost"},
               request);
  RunUntilWritten(openssl,
                  {"x509", "-req", "-in", ToolPath(request), "-CA", ToolPath(authority), "-CAkey",
                   ToolPath(authority_key), "-CAcreateserial", "-out", ToolPath(cert), "-days", "2",
                   "-extfile", ToolPath(extensions)},
                  cert, "-----END");
  // It bears the same subject and alternative names as the server's certificate, so a client that
  // refuses it does so for want of trust and not for a wrong host name.
  request_with(
      {"-x509", "-keyout", ToolPath(stranger_key), "-out", ToolPath(stranger), "-days", "2",
       "-subj", "/CN=localhost", "-addext", "subjectAltName=IP:127.0.0.1,DNS:localhost"},
      stranger);
}

ReleaseServer::ReleaseServer(const ScratchDirectory& scratch, const std::string& name,
                             const std::string& cert, const std::string& key)
    : routes_(scratch / (name + "-routes.json")), log_(scratch / (name + "-requests.log")) {
  // The table, "{}" at first, and an empty log are in place before the server starts, so neither
  // side meets a missing file.
  SetRoutes({});
  scratch.Write(name + "-requests.log", "");
  const std::string port_file = scratch / (name + "-port");
  std::string error;
  process_ = platform::Process::Start(ToolProgram("python3"),
                                      {GV2_RELEASE_SERVER, "serve", ToolPath(cert), ToolPath(key),
                                       ToolPath(routes_), ToolPath(log_), ToolPath(port_file)},
                                      {platform::ChildOutput::kDiscard, ""}, error);
  if (!process_) throw std::runtime_error("the release server did not start: " + error);
  // It starts in well under a second, but a busy machine may take many times as long.
  const auto give_up =
      std::chrono::steady_clock::now() + test::WallClockLimit(std::chrono::minutes(2));
  while (port_ == 0 && std::chrono::steady_clock::now() < give_up) {
    std::this_thread::sleep_for(std::chrono::milliseconds(50));
    // While the file is missing or still empty the read fails and port_ stays 0, which keeps the
    // loop going.
    std::ifstream(port_file) >> port_;
  }
  if (port_ == 0) throw std::runtime_error("the release server gave no port");
}

// The constructor throws when there is no process, so process_ is set here. Kill comes before
// Wait, which would otherwise wait on a server that is still serving.
ReleaseServer::~ReleaseServer() {
  process_->Kill();
  process_->Wait();
}

std::string ReleaseServer::Address(const std::string& host) const {
  return "https://" + host + ":" + std::to_string(port_);
}

// Paths are quoted here, but each route is pasted in as it stands and must be valid JSON already:
// "/a" with {} gives {"/a": {}}. The size test leaves the comma out before the first entry, when
// the text is just "{".
void ReleaseServer::SetRoutes(const std::map<std::string, std::string>& routes) {
  std::string text = "{";
  for (const auto& [path, route] : routes) {
    text += (text.size() > 1 ? ",\n" : "") + JsonText(path) + ": " + route;
  }
  const std::string temporary = routes_ + ".new";
  // The stream is a temporary, closed at the end of this statement, so the file is complete before
  // the rename puts it in place of the old table.
  std::ofstream(temporary) << text << "}";
  fs::rename(temporary, routes_);
}

std::vector<Request> ReleaseServer::Requests() const {
  std::vector<Request> requests;
  std::ifstream log(log_);
  std::string line;
  // Finds a value by plain text search, so the log must have exactly one blank after the colon.
  // The value runs to the next quote with no escapes decoded; a missing name, or a value that is
  // not text, gives an empty string.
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

// Only the archive's own path is translated here. The file in a NAME=FILE entry must already be
// named as the host names it.
void MakeZip(const std::string& out, const std::vector<std::string>& entries) {
  std::vector<std::string> arguments = {GV2_RELEASE_SERVER, "zip", ToolPath(out)};
  arguments.insert(arguments.end(), entries.begin(), entries.end());
  RunTool(ToolProgram("python3"), arguments);
}

// The parent folders are made first, as os.symlink makes none. The target is passed on unchanged.
void MakeHostLink(const std::string& target, const std::string& path) {
  fs::create_directories(ps2host::ToPath(path).parent_path());
  RunUntil(
      ToolProgram("python3"),
      {"-c", "import os, sys; os.symlink(sys.argv[1], sys.argv[2])", target, ToolPath(path)},
      [&] { return Present(path); }, "link " + path);
}

void RemoveOnHost(const std::string& path) {
  RunUntil(
      ToolProgram("python3"),
      {"-c",
       "import os, shutil, sys; p = sys.argv[1]; "
       "os.unlink(p) if os.path.islink(p) else shutil.rmtree(p)",
       ToolPath(path)},
      [&] { return !Present(path); }, "remove " + path);
}

// A line break becomes \n, and quotes and backslashes gain a backslash; other bytes are copied as
// they are.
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
    // Links are tested first, because is_regular_file would follow them. The walk does not enter
    // linked folders either, so a link is recorded by its target alone. A folder's key ends in a
    // slash, which lets an empty folder show in a comparison.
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
