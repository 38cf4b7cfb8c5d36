// A release service on loopback for the updater's tests: a throwaway certificate authority, HTTPS
// servers that answer from a table of routes, and the packages they serve.
#pragma once

#include <map>
#include <memory>
#include <string>
#include <vector>

#include "platform/process.h"
#include "support/files/scratch.h"
#include "updater/records.h"

namespace test {

struct Certificates {
  explicit Certificates(const ScratchDirectory& scratch);
  std::string authority;               // PEM of the trusted authority
  std::string cert, key;               // signed by it, for 127.0.0.1 and localhost
  std::string stranger, stranger_key;  // self-signed: nobody trusts it
};

struct Request {
  std::string path, host, authorization, accept;
};

class ReleaseServer {
 public:
  ReleaseServer(const ScratchDirectory& scratch, const std::string& name, const std::string& cert,
                const std::string& key);
  ~ReleaseServer();

  int port() const { return port_; }
  std::string Address(const std::string& host = "127.0.0.1") const;  // https://host:port

  // path -> a JSON object (see release_server.py)
  void SetRoutes(const std::map<std::string, std::string>& routes);
  std::vector<Request> Requests() const;

 private:
  std::string routes_, log_;
  std::unique_ptr<platform::Process> process_;
  int port_ = 0;
};

// A zip archive of NAME=FILE entries and link:NAME=TARGET links.
void MakeZip(const std::string& out, const std::vector<std::string>& entries);

std::string JsonText(const std::string& text);  // quoted and escaped
std::string Sha256OfFile(const std::string& path);

// The tools run natively: under Wine they are the host's programs, and a path handed to them must
// be the host's name of the file.
std::string ToolProgram(const std::string& name);
std::string ToolPath(const std::string& path);
// A symbolic link of the host's, made by the host (Wine makes none), and the removal of a link or a
// folder with all in it that follows no link. Each returns once it is done.
void MakeHostLink(const std::string& target, const std::string& path);
void RemoveOnHost(const std::string& path);
// Makes the client trust the authority: returns the file to hand it, or empty where the client
// trusts only the system's store and the authority has been added there.
std::string TrustAuthority(const std::string& authority);

// Every file below a folder with its contents, for comparing an installation before and after.
std::map<std::string, std::string> Snapshot(const std::string& folder);

}  // namespace test
