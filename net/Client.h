#pragma once

#include <asio/ip/tcp.hpp>
#include <atomic>
#include <chrono>
#include <condition_variable>
#include <cstdint>
#include <list>
#include <memory>
#include <mutex>
#include <optional>
#include <string>
#include <system_error>
#include <vector>

#include "net/Event.h"
#include "net/NetHandle.h"
#include "net/Package.h"
#include "net/PackageFactoryEx.h"
#include "net/PacketCutter.h"

namespace Core::Net {

// One TCP connection to a game server. Socket work runs on the network threads
// of IoPool; everything that happens is reported to the handler, never to
// scripts. Always held by shared_ptr (pending completions keep it alive); call
// Close before dropping a connected client.
//
// Locks: receiveLock may be held when sendlock is taken, never the reverse; the
// handler's own lock is taken inside either. socketLock only wraps calls on the
// socket object and takes nothing else.
class Client : public std::enable_shared_from_this<Client> {
 public:
  static constexpr std::uint32_t CLIENT_KEY_MESSAGE_REQUEST_ID = 2;
  static constexpr std::uint32_t CLIENT_KEY_MESSAGE_RESPONSE_ID = 3;
  static constexpr int kReceiveBufferSize = PacketCutter::kBufferSize;

  static std::shared_ptr<Client> Create();
  ~Client();
  Client(const Client&) = delete;
  Client& operator=(const Client&) = delete;

  // Starts connecting; the outcome arrives as CONNECT or ERROR. Closes an
  // existing connection first. Always true.
  bool AsycConnect(const std::string& address, int port);
  // Blocking IPv4 connect without read or write paths and without events.
  bool Connect(const std::string& address, int port);
  // Queues the packet; it goes out once connected. False only for null.
  bool Send(const std::shared_ptr<Package>& packet);
  // Shuts a connected socket, or cancels a connect still in flight, and reports CLOSE
  // with 0. Otherwise does nothing.
  void Close();

  // Main thread (any thread): the handler has room again; reading resumes on a network
  // thread with the bytes already buffered. Does nothing unless reading had stopped.
  void ResumeReceive();
  // The connection attempt under way (or the last one): AsycConnect bumps it.
  std::uint64_t Attempt() const { return generation.load(); }
  // Waits up to `limit` for attempt `attempt` to be over: its CONNECT or ERROR is in the
  // handler, or a later attempt or a Close replaced it. False when it is still connecting.
  bool WaitConnected(std::uint64_t attempt, std::chrono::milliseconds limit);
  // Gives up attempt `attempt` if it is still connecting: its late completion is ignored and
  // ERROR with NETERROR_CONNECTION is reported now.
  void AbandonConnect(std::uint64_t attempt);

  // Whether reading has stopped because the handler was full.
  bool ReceivePaused() const;
  // Neither connected nor connecting: every event of the last connection has been reported.
  bool Idle() const;

  std::shared_ptr<NetHandle> Handle() const;
  void SetHandle(std::shared_ptr<NetHandle> h);
  std::int32_t SocketID() const { return socketID.load(); }
  bool isConnected() const { return connected.load(); }

  std::uint32_t SendSeqId() const { return sendSeqId.load(); }
  std::uint32_t ReceiveSeqId() const;

  // Creates and parses every packet of this client.
  const PackageFactoryEx packageFactoryEx;
  // When set, a completed connect sends the key-exchange request instead of
  // reporting CONNECT.
  std::atomic<bool> IsNeedExchangeKey{false};

 private:
  Client();

  using Socket = asio::ip::tcp::socket;

  void ConnectCallBack(std::uint64_t generation, std::error_code ec);
  void ReceiveCallBack(std::uint64_t generation, std::error_code ec, std::size_t n);
  void SendCallBack(std::uint64_t generation, std::error_code ec, std::size_t n);
  void StartRead();
  // Under receiveLock: cuts what is buffered while the handler accepts, then reads on, or
  // stops reading when the handler is full.
  void CutAndRead(const std::shared_ptr<NetHandle>& h);
  void ResumeCallBack(std::uint64_t generation);
  void ReceiveFailed(const std::exception& e);
  void StartWrite();
  void WriteRest(std::uint64_t generation);
  void Report(Core::Net::Event::Type type, std::int32_t error);
  // Closes the socket descriptor without any report.
  void DropSocket();
  std::shared_ptr<Socket> CurrentSocket();

  mutable std::mutex handleLock;
  std::shared_ptr<NetHandle> handle;

  std::atomic<std::int32_t> socketID{0};
  // Bumped for every connection attempt; completions of an older one are stale.
  std::atomic<std::uint64_t> generation{0};
  std::atomic<bool> connected{false};

  std::mutex socketLock;
  std::shared_ptr<Socket> c;

  std::recursive_mutex sendlock;
  std::list<std::shared_ptr<Package>> sendDataList;
  std::vector<std::uint8_t> sendData;
  std::size_t sendDataPos = 0;
  bool isSend = false;

  mutable std::recursive_mutex receiveLock;
  PacketCutter cutter;
  bool isReceive = false;
  // Reading stopped for back-pressure; ResumeReceive starts it again.
  bool receivePaused = false;
  // AsycConnect has started a connect whose completion has not run yet. Under receiveLock,
  // like the completion itself, so that Close and the completion never interleave.
  bool connecting = false;
  // Signalled, under receiveLock, when a connect completes or is given up.
  std::condition_variable_any connectDone;

  std::atomic<std::uint32_t> sendSeqId{0};
  bool isExchenagedKey = false;
  std::uint32_t packageKey = 0;
};

}  // namespace Core::Net
