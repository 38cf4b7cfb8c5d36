// IPv4 sockets that never block: Winsock on Windows, BSD sockets elsewhere. Addresses and ports
// are plain numbers here (10.0.0.1 is 0x0A000001); network byte order stays inside.
#pragma once

#include <cstddef>
#include <cstdint>
#include <optional>
#include <span>
#include <string>
#include <utility>

namespace platform {

struct Endpoint {
  std::uint32_t address = 0;  // 0 is any
  std::uint16_t port = 0;
};

// Starts the socket library on the first call. Nothing else here works unless it returned true.
bool StartSockets();

std::optional<std::uint32_t> ParseIpv4(const std::string& dotted_quad);

// Asks the system's resolver, and waits for its answer.
std::optional<std::uint32_t> LookUpIpv4(const std::string& name);

enum class SocketStatus {
  kDone,
  kWouldBlock,
  kReset,  // by the peer; on a datagram socket, an earlier datagram was refused
  kFailed,
};

struct Transfer {
  SocketStatus status = SocketStatus::kFailed;
  std::size_t bytes = 0;
};

class Socket {
 public:
  Socket() = default;
  Socket(Socket&& other) noexcept : handle_(std::exchange(other.handle_, kNone)) {}
  Socket& operator=(Socket other) noexcept {
    std::swap(handle_, other.handle_);
    return *this;
  }
  ~Socket();

  static Socket Tcp();
  static Socket Udp();

  // False when the socket could not be made. Every operation on such a socket fails.
  explicit operator bool() const { return handle_ != kNone; }

  void AllowBroadcast();
  void AllowAddressReuse();
  bool Bind(Endpoint local);
  std::optional<Endpoint> LocalEndpoint() const;

  bool Listen(int backlog);
  Socket Accept(Endpoint& peer);

  // After kWouldBlock, ask PollConnect until it says something else.
  SocketStatus Connect(Endpoint remote);
  SocketStatus PollConnect();

  Transfer Send(std::span<const std::uint8_t> data);
  Transfer SendTo(std::span<const std::uint8_t> data, Endpoint destination);
  void FinishSending();

  // kDone with no bytes is the end of the stream.
  Transfer Receive(std::span<std::uint8_t> buffer);
  // A datagram that does not fit is lost, and kFailed.
  Transfer ReceiveFrom(std::span<std::uint8_t> buffer, Endpoint& sender);

 private:
  static constexpr std::intptr_t kNone = -1;

  explicit Socket(std::intptr_t handle);

  std::intptr_t handle_ = kNone;
};

}  // namespace platform
