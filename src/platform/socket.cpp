// Winsock follows BSD sockets so closely that one file serves both, over the few differences below.
#include "platform/socket.h"

#ifdef _WIN32
#include <winsock2.h>
#include <ws2tcpip.h>
#else
#include <arpa/inet.h>
#include <fcntl.h>
#include <netdb.h>
#include <poll.h>
#include <sys/socket.h>
#include <unistd.h>

#include <cerrno>
#endif

namespace platform {
namespace {

#ifdef _WIN32

constexpr int kSendFlags = 0;
constexpr int kDatagramFlags = 0;
constexpr int kSendDirection = SD_SEND;

bool StartLibrary() {
  WSADATA data;
  return WSAStartup(MAKEWORD(2, 2), &data) == 0;
}

void Close(SOCKET socket) { closesocket(socket); }

void MakeNonBlocking(SOCKET socket) {
  u_long on = 1;
  ioctlsocket(socket, FIONBIO, &on);
}

SocketStatus LastStatus() {
  switch (WSAGetLastError()) {
    case WSAEWOULDBLOCK:
    case WSAEINPROGRESS:
    case WSAEALREADY: return SocketStatus::kWouldBlock;
    case WSAECONNRESET: return SocketStatus::kReset;
    default: return SocketStatus::kFailed;
  }
}

// WSAPoll misses failed connects on older Windows; select does not.
SocketStatus PollWritable(SOCKET socket) {
  // Winsock's fd_set is a count followed by an array of sockets, so the braces fill each set with
  // this one socket.
  fd_set writable{1, {socket}}, failed{1, {socket}};
  timeval no_wait{};
  // Winsock ignores the first argument. The zero time-out makes this a check that returns at once,
  // and a failed connect shows up in the third set.
  if (select(0, nullptr, &writable, &failed, &no_wait) <= 0) return SocketStatus::kWouldBlock;
  return FD_ISSET(socket, &failed) ? SocketStatus::kFailed : SocketStatus::kDone;
}

#else

// Sending to a peer that has gone then fails with an error instead of raising SIGPIPE.
constexpr int kSendFlags = MSG_NOSIGNAL;
constexpr int kDatagramFlags = MSG_TRUNC;  // report a datagram's whole length
constexpr int kSendDirection = SHUT_WR;

bool StartLibrary() { return true; }

void Close(int socket) { close(socket); }

// The present flags are read first so that setting O_NONBLOCK keeps the others.
void MakeNonBlocking(int socket) { fcntl(socket, F_SETFL, fcntl(socket, F_GETFL) | O_NONBLOCK); }

SocketStatus LastStatus() {
  switch (errno) {
    case EWOULDBLOCK:
    case EINPROGRESS:
    case EALREADY:
    // An interrupted call counts as not ready yet, so the caller's usual retry covers it.
    case EINTR: return SocketStatus::kWouldBlock;
    case ECONNRESET: return SocketStatus::kReset;
    default: return SocketStatus::kFailed;
  }
}

SocketStatus PollWritable(int socket) {
  pollfd request{socket, POLLOUT, 0};
  // A time-out of 0 only looks; both "not ready" and a failed poll are reported as kWouldBlock.
  if (poll(&request, 1, 0) <= 0) return SocketStatus::kWouldBlock;
  return request.revents & POLLERR ? SocketStatus::kFailed : SocketStatus::kDone;
}

#endif

// An address in the form that the socket calls take and fill.
class Address {
 public:
  // Endpoints hold host byte order and the socket calls want network order, so the conversion
  // happens here and in ToEndpoint. Port 80 is stored as the bytes 0, 80.
  explicit Address(Endpoint endpoint = {}) {
    native_.sin_family = AF_INET;
    native_.sin_addr.s_addr = htonl(endpoint.address);
    native_.sin_port = htons(endpoint.port);
  }

  sockaddr* Get() { return reinterpret_cast<sockaddr*>(&native_); }
  // A reference, because accept, getsockname and recvfrom read the room available from it and
  // write the length used back.
  socklen_t& Size() { return size_; }
  Endpoint ToEndpoint() const { return {ntohl(native_.sin_addr.s_addr), ntohs(native_.sin_port)}; }

 private:
  sockaddr_in native_{};
  socklen_t size_ = sizeof(sockaddr_in);
};

// The result is dropped, so a refused option shows only in how later calls behave. The cast to
// char pointer is for Winsock's signature.
void TurnOn(std::intptr_t handle, int option) {
  const int on = 1;
  setsockopt(handle, SOL_SOCKET, option, reinterpret_cast<const char*>(&on), sizeof on);
}

// Must be called directly on a call's result, since another system call in between could replace
// the error that LastStatus reads. A result of 0 is a success with no bytes.
Transfer ToTransfer(std::ptrdiff_t result) {
  if (result < 0) return {LastStatus()};
  return {SocketStatus::kDone, static_cast<std::size_t>(result)};
}

const char* Chars(std::span<const std::uint8_t> data) {
  return reinterpret_cast<const char*>(data.data());
}

char* Chars(std::span<std::uint8_t> data) { return reinterpret_cast<char*>(data.data()); }

}  // namespace

bool StartSockets() {
  // Runs once, even with several threads calling; later calls repeat the first answer, a failure
  // included.
  static const bool started = StartLibrary();
  return started;
}

std::optional<std::uint32_t> ParseIpv4(const std::string& dotted_quad) {
  in_addr address{};
  if (inet_pton(AF_INET, dotted_quad.c_str(), &address) != 1) return std::nullopt;
  return ntohl(address.s_addr);
}

std::optional<std::uint32_t> LookUpIpv4(const std::string& name) {
  addrinfo hints{};
  // Restricts the answers to IPv4, which the cast to sockaddr_in below relies on.
  hints.ai_family = AF_INET;
  addrinfo* results = nullptr;
  if (getaddrinfo(name.c_str(), nullptr, &hints, &results) != 0 || !results) return std::nullopt;
  // Copied out before freeaddrinfo releases the list that holds it. The first result is taken, and
  // the call blocks until the lookup ends.
  const in_addr first = reinterpret_cast<const sockaddr_in*>(results->ai_addr)->sin_addr;
  freeaddrinfo(results);
  return ntohl(first.s_addr);
}

// Tcp, Udp and Accept all come through here, so their sockets do not block and the transfers can
// answer kWouldBlock. A failed creation passes an invalid handle, which is left alone.
Socket::Socket(std::intptr_t handle) : handle_(handle) {
  if (*this) MakeNonBlocking(handle_);
}

Socket::~Socket() {
  if (*this) Close(handle_);
}

Socket Socket::Tcp() { return Socket(socket(AF_INET, SOCK_STREAM, IPPROTO_TCP)); }
Socket Socket::Udp() { return Socket(socket(AF_INET, SOCK_DGRAM, IPPROTO_UDP)); }

void Socket::AllowBroadcast() { TurnOn(handle_, SO_BROADCAST); }
void Socket::AllowAddressReuse() { TurnOn(handle_, SO_REUSEADDR); }

bool Socket::Bind(Endpoint local) {
  Address address(local);
  return bind(handle_, address.Get(), address.Size()) == 0;
}

std::optional<Endpoint> Socket::LocalEndpoint() const {
  Address address;
  if (getsockname(handle_, address.Get(), &address.Size()) != 0) return std::nullopt;
  return address.ToEndpoint();
}

bool Socket::Listen(int backlog) { return listen(handle_, backlog) == 0; }

Socket Socket::Accept(Endpoint& peer) {
  Address address;
  // With no connection waiting, accept fails at once; the returned socket is then invalid and
  // `peer` keeps its old value.
  Socket accepted(accept(handle_, address.Get(), &address.Size()));
  if (accepted) peer = address.ToEndpoint();
  return accepted;
}

// A connect on a socket that does not block usually reports kWouldBlock, meaning that it is under
// way; PollConnect then tells how it ends.
SocketStatus Socket::Connect(Endpoint remote) {
  Address address(remote);
  return ToTransfer(connect(handle_, address.Get(), address.Size())).status;
}

SocketStatus Socket::PollConnect() {
  const SocketStatus status = PollWritable(handle_);
  if (status != SocketStatus::kDone) return status;
  // Being writable shows that the attempt is over, not that it succeeded. SO_ERROR holds its
  // outcome, where 0 means connected.
  int error = 0;
  socklen_t size = sizeof error;
  getsockopt(handle_, SOL_SOCKET, SO_ERROR, reinterpret_cast<char*>(&error), &size);
  return error == 0 ? SocketStatus::kDone : SocketStatus::kFailed;
}

// May take only part of the data: the caller continues from the returned byte count.
Transfer Socket::Send(std::span<const std::uint8_t> data) {
  return ToTransfer(send(handle_, Chars(data), data.size(), kSendFlags));
}

Transfer Socket::SendTo(std::span<const std::uint8_t> data, Endpoint destination) {
  Address address(destination);
  return ToTransfer(
      sendto(handle_, Chars(data), data.size(), kSendFlags, address.Get(), address.Size()));
}

// Closes one direction only, so the peer sees the end of the data while this side can still
// receive.
void Socket::FinishSending() { shutdown(handle_, kSendDirection); }

// On a TCP socket, kDone with 0 bytes for a buffer that is not empty means that the peer has
// finished sending.
Transfer Socket::Receive(std::span<std::uint8_t> buffer) {
  return ToTransfer(recv(handle_, Chars(buffer), buffer.size(), 0));
}

Transfer Socket::ReceiveFrom(std::span<std::uint8_t> buffer, Endpoint& sender) {
  Address address;
  const Transfer transfer = ToTransfer(recvfrom(handle_, Chars(buffer), buffer.size(),
                                                kDatagramFlags, address.Get(), &address.Size()));
  // Written whatever the outcome, so it is meaningful only if a datagram arrived.
  sender = address.ToEndpoint();
  // With MSG_TRUNC a datagram of 1500 bytes read into a buffer of 1000 reports 1500, so the cut
  // one is rejected instead of passing as whole. Winsock reports that case as an error, which also
  // becomes kFailed.
  return transfer.bytes > buffer.size() ? Transfer{SocketStatus::kFailed} : transfer;
}

}  // namespace platform
