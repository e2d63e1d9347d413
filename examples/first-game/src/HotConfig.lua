-- The configuration module: the update server's address parts and the debug switch.
_h_c_ = { h = "127.0.0.1:8080", h_m = "127.0.0.1:8080", d = "first-game" }
_t_s_ = { isDebug = false }
