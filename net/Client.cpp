#include "net/Client.h"

#include <asio/connect.hpp>
#include <asio/ip/address.hpp>
#include <asio/post.hpp>
#include <exception>
#include <stdexcept>

#include "host/XDebug.h"
#include "net/IoPool.h"
#include "net/NetError.h"
#include "net/NetUtil.h"
#include "util/Utils.h"

namespace Core::Net {

namespace {

// Checks before narrowing, since a cast alone would turn 65536 into port 0. Both connect methods
// catch and log the exception.
unsigned short CheckedPort(int port) {
  if (port < 0 || port > 65535) throw std::invalid_argument("port out of range");
  return static_cast<unsigned short>(port);
}

}  // namespace

// Instances must be owned by shared_ptr, as Report and the asynchronous operations call
// shared_from_this.
std::shared_ptr<Client> Client::Create() { return std::shared_ptr<Client>(new Client()); }

Client::Client() : cutter(packageFactoryEx) {}

// Close cannot be used here: it may call Report, whose shared_from_this throws once the last owner
// is gone.
Client::~Client() { DropSocket(); }

// Returns a copy, so the handle outlives a call on it even if SetHandle replaces it meanwhile.
std::shared_ptr<NetHandle> Client::Handle() const {
  std::lock_guard lock(handleLock);
  return handle;
}

void Client::SetHandle(std::shared_ptr<NetHandle> h) {
  std::lock_guard lock(handleLock);
  handle = std::move(h);
}

std::uint32_t Client::ReceiveSeqId() const {
  std::lock_guard lock(receiveLock);
  return cutter.ReceiveSeqId();
}

void Client::Report(Core::Net::Event::Type type, std::int32_t error) {
  if (auto h = Handle()) h->Event(shared_from_this(), type, error);
}

std::shared_ptr<Client::Socket> Client::CurrentSocket() {
  std::lock_guard lock(socketLock);
  return c;
}

void Client::DropSocket() {
  std::lock_guard lock(socketLock);
  if (c && c->is_open()) {
    std::error_code ignored;
    c->close(ignored);
  }
}

bool Client::AsycConnect(const std::string& address, int port) {
  try {
    if (CurrentSocket()) {
      Close();
      DropSocket();
    }
    std::string ip;
    NetUtil::ADDRESSFAM family = NetUtil::ADDRESSFAM::IPv4;
    NetUtil::getIpAndFamily(address, ip, family);

    const std::uint64_t gen = ++generation;
    auto socket = std::make_shared<Socket>(IoPool::Context());
    socket->open(family == NetUtil::ADDRESSFAM::IPv6 ? asio::ip::tcp::v6() : asio::ip::tcp::v4());
    socketID = Core::Util::Utils::GenID();
    socket->set_option(asio::ip::tcp::no_delay(true));
    const asio::ip::tcp::endpoint target(asio::ip::make_address(ip), CheckedPort(port));
    // With both locks held, Close and ConnectCallBack cannot run between setting the socket and
    // starting its connect.
    std::lock_guard receiving(receiveLock);
    std::lock_guard lock(socketLock);
    c = socket;
    connecting = true;
    c->async_connect(target, [self = shared_from_this(), socket, gen](std::error_code ec) {
      self->ConnectCallBack(gen, ec);
    });
  } catch (const std::exception& e) {
    XDebug::LogError(std::string("[Client AsycConnect] AsycConnectException:") + e.what());
  }
  return true;
}

// Blocks until the connect ends; accepts only an IPv4 literal, as make_address_v4 throws on a host
// name. The result tells the outcome, with no CONNECT event.
bool Client::Connect(const std::string& address, int port) {
  try {
    if (CurrentSocket()) {
      Close();
      DropSocket();
    }
    ++generation;
    auto socket = std::make_shared<Socket>(IoPool::Context());
    socket->open(asio::ip::tcp::v4());
    socketID = Core::Util::Utils::GenID();
    socket->set_option(asio::ip::tcp::no_delay(true));
    const asio::ip::tcp::endpoint target(asio::ip::make_address_v4(address), CheckedPort(port));
    {
      std::lock_guard lock(socketLock);
      c = socket;
    }
    socket->connect(target);
    connected = true;
    return true;
  } catch (const std::exception& e) {
    XDebug::LogError(std::string("[Client Connect] ConnectException:") + e.what());
    return false;
  }
}

void Client::ConnectCallBack(std::uint64_t gen, std::error_code ec) {
  // Held to the end: a Close from the main thread either comes first and makes this
  // completion stale, or comes after CONNECT has been reported and finds the socket connected.
  std::lock_guard receiving(receiveLock);
  if (gen != generation.load()) return;
  connecting = false;
  // A waiter wakes once the lock is free, when whatever this reports is in the handler.
  connectDone.notify_all();
  {
    std::lock_guard sending(sendlock);
    sendData.clear();
    sendDataPos = 0;
    cutter.Reset();
    isSend = false;
    isReceive = false;
    receivePaused = false;
    sendDataList.clear();
  }
  if (ec) {
    XDebug::LogError("[Client ConnectCallBack] ConnectCallBackException:" + ec.message());
    Report(Core::Net::Event::Type::ERROR, NETERROR_CONNECTION);
    Close();
    DropSocket();
    return;
  }
  connected = true;
  StartRead();
  StartWrite();
  if (!IsNeedExchangeKey.load()) {
    Report(Core::Net::Event::Type::CONNECT, 0);
  } else if (!isExchenagedKey) {
    auto request = packageFactoryEx.CreatePackage();
    request->SetMessageID(CLIENT_KEY_MESSAGE_REQUEST_ID);
    request->SetErrorID(0);
    Send(request);
  }
}

bool Client::Send(const std::shared_ptr<Package>& packet) {
  if (!packet) return false;
  try {
    const std::uint32_t seq = ++sendSeqId;
    if (auto* h = packet->Header()) h->SetSeqNum(seq);
    // Compressed here, on the caller's thread, rather than behind sendlock on the write
    // path. Should it fail, the packet stays unencoded and the write path's encode fails
    // again: an error and a close, never the raw body on the wire.
    try {
      packet->SetKey(packageKey);
      packet->encode();
    } catch (const std::exception&) {
    }
    {
      std::lock_guard lock(sendlock);
      sendDataList.push_back(packet);
    }
    StartWrite();
  } catch (const std::exception& e) {
    XDebug::LogError(std::string("SendException:") + e.what());
  }
  return true;
}

void Client::StartWrite() {
  std::unique_lock lock(sendlock);
  if (isSend) return;
  if (sendDataList.empty() || !connected.load()) return;
  const std::uint64_t gen = generation.load();
  try {
    sendData.clear();
    isSend = true;
    auto packet = sendDataList.front();
    sendDataList.pop_front();
    packet->SetKey(packageKey);
    packet->encode();  // done by Send already, unless that failed
    auto bytes = packet->GetBytes();
    if (!bytes) throw std::runtime_error("packet has no header");
    sendData = std::move(*bytes);
    sendDataPos = 0;
    // The send call runs without sendlock, so a Send on another thread only waits for the
    // queue: isSend keeps sendData to this write until its completion.
    lock.unlock();
    WriteRest(gen);
  } catch (const std::exception& e) {
    XDebug::LogError(std::string("[Client StartWrite] 消息发送异常:") + e.what());
    Report(Core::Net::Event::Type::ERROR, NETERROR_SEND);
    if (lock.owns_lock()) lock.unlock();
    Close();
  }
}

// Starts sending what is left of sendData, unless a newer connection has replaced the one the
// write began on (its completion would be stale, and sendData is the new connection's).
void Client::WriteRest(std::uint64_t gen) {
  std::lock_guard lock(socketLock);
  if (gen != generation.load()) return;
  if (!c) throw std::runtime_error("no socket");
  c->async_write_some(asio::buffer(sendData.data() + sendDataPos, sendData.size() - sendDataPos),
                      [self = shared_from_this(), socket = c, gen](
                          std::error_code ec, std::size_t n) { self->SendCallBack(gen, ec, n); });
}

void Client::SendCallBack(std::uint64_t gen, std::error_code ec, std::size_t n) {
  if (gen != generation.load()) return;
  if (!connected.load()) {
    // Our own Close cut the send short; that is not a send failure.
    std::lock_guard lock(sendlock);
    isSend = false;
    sendData.clear();
    return;
  }
  try {
    if (ec) throw std::system_error(ec);
    if (n == 0) {
      XDebug::LogError("[Client SendCallBack] 消息发送异常, bytesSend = 0");
      Report(Core::Net::Event::Type::ERROR, NETERROR_SEND);
      Close();
      return;
    }
    {
      std::lock_guard lock(sendlock);
      // A write may take only part of the buffer: with 1000 bytes and n = 600, the next one starts
      // at 600 and offers the last 400.
      sendDataPos += n;
      if (sendDataPos < sendData.size()) {
        WriteRest(gen);
        return;
      }
      isSend = false;
      sendData.clear();
    }
    StartWrite();
  } catch (const std::exception& e) {
    XDebug::LogError(std::string("[Client SendCallBack] 消息发送异常:") + e.what());
    Report(Core::Net::Event::Type::ERROR, NETERROR_SEND);
    Close();
  }
}

void Client::StartRead() {
  std::lock_guard lock(receiveLock);
  if (isReceive || !connected.load()) return;
  const std::uint64_t gen = generation.load();
  std::lock_guard socketGuard(socketLock);
  if (!c) return;
  isReceive = true;
  // Bytes land straight in the cutter's buffer and ReceiveCallBack commits them; isReceive
  // prevents a second read into the same space.
  c->async_read_some(asio::buffer(cutter.WritePtr(), static_cast<std::size_t>(cutter.FreeSpace())),
                     [self = shared_from_this(), socket = c, gen](
                         std::error_code ec, std::size_t n) { self->ReceiveCallBack(gen, ec, n); });
}

void Client::ReceiveCallBack(std::uint64_t gen, std::error_code ec, std::size_t n) {
  std::lock_guard lock(receiveLock);
  if (gen != generation.load()) return;
  isReceive = false;
  // After our own Close the aborted read ends here, without an error event.
  if (!connected.load()) return;
  try {
    if (ec == asio::error::eof || (!ec && n == 0)) {
      Report(Core::Net::Event::Type::CLOSE, NETERROR_RECEIVE);
      Close();
      return;
    }
    if (ec) throw std::system_error(ec);
    cutter.Commit(static_cast<int>(n));
    CutAndRead(Handle());
  } catch (const std::exception& e) {
    ReceiveFailed(e);
  }
}

// Expects receiveLock to be held. Without a handle, packets are cut and discarded, and reading
// goes on.
void Client::CutAndRead(const std::shared_ptr<NetHandle>& h) {
  const auto self = shared_from_this();
  const bool full = cutter.Cut(
      packageKey,
      [&](const std::shared_ptr<Package>& packet) {
        if (h) h->Packet(self, packet);
      },
      [&] { return !h || h->Accepting(self); });
  if (full) {
    // The handler calls ResumeReceive once the main thread has drained it; until then the
    // socket is not read and the peer's sends back up in TCP.
    receivePaused = true;
    return;
  }
  StartRead();
}

void Client::ResumeReceive() {
  const std::uint64_t gen = generation.load();
  // post never runs the callback inside this call, so the caller neither waits for receiveLock nor
  // gets packets back on its own stack.
  asio::post(IoPool::Context(), [self = shared_from_this(), gen] { self->ResumeCallBack(gen); });
}

void Client::ResumeCallBack(std::uint64_t gen) {
  std::lock_guard lock(receiveLock);
  // A repeated resume finds receivePaused already false, and one meant for an earlier connection
  // fails the generation check; both do nothing.
  if (gen != generation.load() || !receivePaused || !connected.load()) return;
  receivePaused = false;
  try {
    CutAndRead(Handle());
  } catch (const std::exception& e) {
    ReceiveFailed(e);
  }
}

bool Client::WaitConnected(std::uint64_t attempt, std::chrono::milliseconds limit) {
  std::unique_lock lock(receiveLock);
  return connectDone.wait_for(lock, limit,
                              [&] { return attempt != generation.load() || !connecting; });
}

void Client::AbandonConnect(std::uint64_t attempt) {
  {
    std::lock_guard lock(receiveLock);
    if (attempt != generation.load() || !connecting) return;
    ++generation;  // its completion, if it ever comes, is stale
    connecting = false;
    DropSocket();
    XDebug::LogError("[Client ConnectCallBack] ConnectCallBackException:connect timed out");
    Report(Core::Net::Event::Type::ERROR, NETERROR_CONNECTION);
  }
  connectDone.notify_all();
}

bool Client::ReceivePaused() const {
  std::lock_guard lock(receiveLock);
  return receivePaused;
}

// Waits for receiveLock so that it cannot catch ConnectCallBack between clearing connecting and
// setting connected.
bool Client::Idle() const {
  std::lock_guard lock(receiveLock);
  return !connected.load() && !connecting;
}

// Under receiveLock.
void Client::ReceiveFailed(const std::exception& e) {
  XDebug::LogError(std::string("[Client ReceiveCallBack] 消息接收异常:") + e.what() +
                   " 异常 socketID:" + std::to_string(socketID.load()));
  if (Handle()) {
    XDebug::LogError("[Client ReceiveCallBack] ，抛出错误");
    Report(Core::Net::Event::Type::ERROR, NETERROR_RECEIVE);
  }
  Close();
}

void Client::Close() {
  std::lock_guard lock(receiveLock);
  bool closed = false;
  {
    std::lock_guard socketGuard(socketLock);
    if (c && connected.exchange(false)) {
      closed = true;
      std::error_code ignored;
      c->shutdown(Socket::shutdown_both, ignored);
      c->close(ignored);
    } else if (c && connecting) {
      // The connect may already have succeeded on the wire; its completion must not make the
      // socket live again, so it is made stale before the socket goes.
      closed = true;
      ++generation;
      std::error_code ignored;
      c->close(ignored);
    }
    connecting = false;
  }
  connectDone.notify_all();
  if (closed) Report(Core::Net::Event::Type::CLOSE, 0);
}

}  // namespace Core::Net
