#include "net/XSocketWaper.h"

#include <chrono>
#include <utility>
#include <vector>

#include "engine/Application.h"
#include "engine/Engine.h"
#include "engine/LocalCompletion.h"
#include "engine/Time.h"
#include "net/NetManager.h"
#include "net/PackageEx.h"
#include "net/ReceiveLimits.h"
#include "net/XSocketManager.h"

namespace XSocket {

namespace {

XSocketHandle::SocketCallback scriptCallback(script::FunctionRef f) {
  // An empty function, not a lambda around an empty reference, lets the handler's own test skip
  // the call.
  if (f.empty()) return {};
  // A failing callback is logged by the runtime; delivery goes on with the next item.
  return [f = std::move(f)](std::int32_t id) { f.invoke(id); };
}

}  // namespace

std::shared_ptr<XSocketWaper> XSocketWaper::createXSocket() {
  auto socket = std::make_shared<XSocketWaper>();
  socket->handle = std::make_shared<XSocketHandle>();
  const auto limits = Core::Net::ReceiveLimits::fromSettings(engine::Application::settings());
  socket->handle->SetReceiveLimits(limits);
  // Set on the class, not on this socket, so it is not a per-socket limit.
  Core::Net::PackageEx::SetMaxInflatedSize(limits.maxInflatedBytes);
  socket->c = Core::Net::NetManager::GetInstance().CreateClient(socket->handle);
  return socket;
}

XSocketWaper::~XSocketWaper() {
  if (handle) handle->OwnerGone();
}

void XSocketWaper::set_listener(script::FunctionRef on_connection, script::FunctionRef on_close,
                                script::FunctionRef on_error) {
  if (!c) return;
  handle->setSocketCallBack(scriptCallback(std::move(on_connection)),
                            scriptCallback(std::move(on_close)),
                            scriptCallback(std::move(on_error)));
}

void XSocketWaper::set_on_receive(script::FunctionRef callback) {
  if (!c) return;
  on_receive = std::move(callback);
  // The handler holds the callback itself rather than this object: the object holds the
  // client, which holds the handler, and a reference back would keep all three forever.
  handle->setSocketReceive(
      [f = on_receive](const std::shared_ptr<Core::Net::Package>& p) { return Deliver(f, p); });
}

void XSocketWaper::asyc_connection(const std::string& address, int port) {
  if (!c) return;
  c->AsycConnect(address, port);
  socketID = c->SocketID();
  auto& eng = engine::Engine::instance();
  if (eng.deterministic()) {
    // The outcome reaches the script at a set frame: that frame waits for the connect, and
    // gives it up as a connection error when it takes too long.
    const auto attempt = c->Attempt();
    const long long due = engine::Time::frameCount() + engine::LocalCompletion::peerFrames();
    handle->HoldUntil(due);
    eng.atFrameStart(due, [client = c, attempt] {
      if (!client->WaitConnected(attempt, std::chrono::milliseconds(kConnectWaitMs)))
        client->AbandonConnect(attempt);
    });
  }
  XSocketManager::Instance()->addClient(c);
}

void XSocketWaper::closeSocket() {
  if (!c) return;
  c->Close();
  c.reset();
  // Drops only this object's copy. The handler keeps its callbacks, so the CLOSE event can still
  // reach the script.
  on_receive = {};
  handle->OwnerGone();
}

void XSocketWaper::send(std::uint32_t messageId, const std::optional<script::Bytes>& body) {
  if (!c) return;
  auto packet = c->packageFactoryEx.CreatePackage();
  packet->SetMessageID(messageId);
  packet->SetErrorID(0);
  packet->SetData(body ? body->toVector() : std::vector<std::uint8_t>{});
  if (engine::Engine::instance().deterministic()) handle->ExpectReply();
  c->Send(packet);
}

bool XSocketWaper::OnReceive(const std::shared_ptr<Core::Net::Package>& packet) const {
  return Deliver(on_receive, packet);
}

bool XSocketWaper::Deliver(const script::FunctionRef& callback,
                           const std::shared_ptr<Core::Net::Package>& packet) {
  if (callback.empty() || !packet) return true;
  const auto& data = packet->Data();
  script::Bytes body = data ? script::Bytes(*data) : script::Bytes();
  // The ids are passed as signed numbers, so 4294967295 reaches the script as -1.
  callback.invoke(static_cast<std::int32_t>(packet->MessageID()),
                  static_cast<std::int32_t>(packet->ErrorID()), body);
  return true;
}

}  // namespace XSocket
