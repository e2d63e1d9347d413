-- A conversation with a local echo server: connect, send a few messages by id, print what
-- comes back, close. run.sh starts the server and signs its port into demo.socket_peer.
local ok, peer = pcall(require, "c347e2f1c99fe32d7eb6c7b4735facd2.demo.socket_peer")
if not ok or type(peer) ~= "table" or not peer.port then
  print("demo: socket: no local peer, skipped")
  return {}
end

local messages = { "hello", "a body long enough to travel gzip-compressed: "
                   .. string.rep("echo ", 30), "goodbye" }
local received = 0
local socket = XSocketWaper.createXSocket()

socket:set_listener(
  function(id)
    print(string.format("demo: socket %d connected to 127.0.0.1:%d", id, peer.port))
    for i, text in ipairs(messages) do socket:send(100 + i, text) end
  end,
  function(id) print(string.format("demo: socket %d closed", id)) end,
  function(id) print(string.format("demo: socket %d failed", id)) end)

socket:set_on_receive(function(msgId, errId, body)
  received = received + 1
  local shown = #body > 40 and (body:sub(1, 37) .. "...") or body
  print(string.format("demo: socket message %d (error id %d, %d bytes): %s", msgId, errId, #body,
                      shown))
  if received == #messages then socket:closeSocket() end
end)

socket:asyc_connection("127.0.0.1", peer.port)
return {}
