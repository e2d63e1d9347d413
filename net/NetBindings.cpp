/*
 * Makes the socket class available to scripts through one chain of calls on a class description,
 * each pairing a script name with a C++ member and its help text, plus argument names where there
 * are arguments. It only registers; no socket or manager is created here.
 */
#include "net/NetBindings.h"

#include "net/XSocketManager.h"
#include "net/XSocketWaper.h"
#include "script/Class.h"

void publishNet(script::Runtime& rt) {
  using XSocket::XSocketWaper;
  // The quoted names are what scripts use and are independent of the C++ names, so renaming a
  // member leaves scripts working while changing a string breaks them without a compile error.
  script::Class<XSocketWaper>(rt, "XSocketWaper",
                              "A TCP connection to a game server; callbacks run at the start of "
                              "a frame, received packets before connection events.")
      .function("createXSocket", &XSocketWaper::createXSocket,
                "A socket object with an unconnected client.")
      .method("set_listener", &XSocketWaper::set_listener,
              {"Callbacks taking the socket id: connected, closed, failed.",
               {"on_connection", "on_close", "on_error"}})
      .method("set_on_receive", &XSocketWaper::set_on_receive,
              {"Callback taking message id, error id and body for each received packet.",
               {"on_receive"}})
      .method("asyc_connection", &XSocketWaper::asyc_connection,
              {"Starts connecting; socketID takes the new connection's id.", {"address", "port"}})
      .method("closeSocket", &XSocketWaper::closeSocket,
              "Closes the connection; the object can no longer connect or send.")
      .method("send", &XSocketWaper::send,
              {"Sends a message with error id 0; nil sends an empty body.", {"messageId", "body"}})
      .field("socketID", &XSocketWaper::socketID, "The id of the latest connection attempt.");
}
