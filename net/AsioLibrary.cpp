// asio's own implementation, compiled once for the whole host instead of
// inline in every file that uses a socket.
#include <asio/impl/src.hpp>
